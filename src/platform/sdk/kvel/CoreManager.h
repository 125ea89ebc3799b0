#pragma once
#include <functional>
#include <string>

namespace engine::Kvel {

// Channel name, remote configuration and the channel's legal pages.
class CoreManager {
public:
    static std::string GetChannel();

    // Starts fetching the remote configuration; when done, the handler in
    // getGameConfigCallFun at that moment gets the success flag (next frame). A fetch
    // started while one is under way joins it: one answer, to the latest handler.
    static void InitGameConfig(bool version);
    static inline std::function<void(bool result)> getGameConfigCallFun;

    // The value as text; "" for a key the configuration lacks or before a fetch succeeded.
    static std::string GetConfigValue(const std::string& key);

    static void OpenUserAgreementByWeb();
    static void OpenPrivacyPolicy();
};

}  // namespace engine::Kvel
