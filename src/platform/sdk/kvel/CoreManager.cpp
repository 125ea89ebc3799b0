/*
 * Serves the channel's settings from SdkConfig and opens its legal pages. InitGameConfig queues an
 * answer that marks the session as fetched, and GetConfigValue gives out values only after that
 * mark.
 */
#include "platform/sdk/kvel/CoreManager.h"

#include "platform/sdk/Sdk.h"

namespace engine::Kvel {

std::string CoreManager::GetChannel() { return Sdk::config().channel; }

void CoreManager::InitGameConfig(bool /*version*/) {
    SdkSession& s = Sdk::session();
    if (s.configFetchInFlight) return;
    s.configFetchInFlight = true;
    Sdk::Answer([] {
        const SdkConfig& config = Sdk::config();
        const bool success = !config.remoteConfigOffline && !config.remoteConfig.empty();
        SdkSession& session = Sdk::session();
        session.configFetchInFlight = false;
        // Once a fetch has succeeded, a later failed one does not take the values away.
        session.configFetched = session.configFetched || success;
        // Calls a copy, so the handler may replace getGameConfigCallFun while it runs.
        if (auto handler = getGameConfigCallFun) handler(success);
    });
}

std::string CoreManager::GetConfigValue(const std::string& key) {
    if (!Sdk::session().configFetched) return "";
    const auto& values = Sdk::config().remoteConfig;
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

void CoreManager::OpenUserAgreementByWeb() { Sdk::presenter().OpenPage(SdkPage::UserAgreement, {}); }

void CoreManager::OpenPrivacyPolicy() { Sdk::presenter().OpenPage(SdkPage::PrivacyPolicy, {}); }

}  // namespace engine::Kvel
