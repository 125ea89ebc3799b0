#pragma once
#include <functional>
#include <string>

#include "platform/sdk/IAdPresenter.h"

#include "platform/core/Function.h"

namespace engine::Kvel {

enum class ADResult { NotReady = -1, Success = 0, Failed = 1 };

// Extra facts about a finished ad.
class ADParam {
public:
    ADParam() = default;
    explicit ADParam(bool playAgain) : playAgain(playAgain) {}
    // The player watched a second video right after the first.
    bool GetIsPlayAgain() const { return playAgain; }

private:
    bool playAgain = false;
};

using ADCallBack = Function<void(ADResult result, const ADParam& param)>;

// The channel SDK's ads, known by position name. Every answer arrives between frames.
class ADManager {
public:
    // Interstitials and rewarded videos play full screen and answer callBackFun once
    // (NotReady when nothing is loaded or another ad is on screen); "banner" stays up
    // until CloseAd.
    static void OpenAd(const std::string& adName, ADCallBack callBackFun = {},
                       Function<void()> adStartFun = {});
    static bool IsAdReady(const std::string& adName);
    // Channel rule for interstitials per level (SdkConfig::firstLevelForAd).
    static bool IsAdBeOpenInLevel(const std::string& adName, int level);
    // Native block inside rect: only if one is loaded now / as soon as one loads.
    static void OpenYsAd(const AdRect& rect, const std::string& adName);
    static void OpenYsAdWhenReady(const AdRect& rect, const std::string& positionName);
    static void CloseAd(const std::string& adName);

    // Whether a banner or native block was opened and not closed since.
    static bool IsAdOpen(const std::string& adName);
    // How a position plays: "banner"; "mini_video" and "load_msg" are native blocks;
    // names ending in "_mfzs" are rewarded videos; the rest are interstitials.
    static AdKind KindOf(const std::string& adName);
};

}  // namespace engine::Kvel
