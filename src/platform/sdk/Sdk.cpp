#include "platform/sdk/Sdk.h"

#include <memory>

#include "platform/core/Time.h"
#include "platform/sdk/ScriptedAdPresenter.h"
#include "platform/sdk/SdkCallbacks.h"
#include "platform/sdk/kvel/CoreManager.h"

namespace engine {

namespace {
struct Backend {
    SdkConfig config;
    ScriptedAdPresenter builtIn;
    IAdPresenter* presenter = nullptr;
    AnalyticsLog analytics;
    SdkSession session;
    std::function<double()> clock;
    // Kept outside the session, which is replaced as a whole, so that the number keeps growing and
    // an old callback can't match a new session.
    uint64_t generations = 0;
    uint64_t playsStarted = 0;   // full-screen ads handed to a presenter
    uint64_t playsAnswered = 0;  // the last of them whose answer counted
};

Backend& B() {
    static Backend backend;
    return backend;
}

void FreshSession() {
    Backend& b = B();
    b.session = SdkSession{};
    b.session.generation = ++b.generations;
}
}  // namespace

bool Sdk::Configure(const SdkConfig& config, std::string& error) {
    Backend& b = B();
    b.config = config;
    b.builtIn = ScriptedAdPresenter{};
    b.builtIn.keepPlayed = false;
    b.builtIn.allReady = config.adAnswer != AdAnswer::None;
    // Watch keeps the default result. None needs no result either: with allReady off,
    // PlayFullScreen never reaches Play on this presenter.
    switch (config.adAnswer) {
        case AdAnswer::Twice: b.builtIn.defaultResult = AdShowResult::WatchedTwice(); break;
        case AdAnswer::Fail: b.builtIn.defaultResult = AdShowResult::Failed(); break;
        case AdAnswer::Close: b.builtIn.defaultResult = AdShowResult::ClosedEarly(); break;
        default: break;
    }
    // Comes before the file is opened, so the new session is in place even when opening fails.
    FreshSession();
    return b.analytics.Open(config.analyticsPath, error);
}

const SdkConfig& Sdk::config() { return B().config; }

void Sdk::Reset() {
    Backend& b = B();
    b.config = SdkConfig{};
    b.builtIn = ScriptedAdPresenter{};
    b.builtIn.keepPlayed = false;
    b.presenter = nullptr;
    b.analytics.Close();
    std::string ignored;
    b.analytics.Open("", ignored);
    b.analytics.clock = nullptr;
    b.clock = nullptr;
    FreshSession();
    // Empties only the queue used without a World. Answers already posted to a World are stopped
    // by the generation check in Answer.
    SdkCallbacks::Clear();
    Kvel::CoreManager::getGameConfigCallFun = nullptr;
}

void Sdk::SetPresenter(IAdPresenter* presenter) { B().presenter = presenter; }

IAdPresenter& Sdk::presenter() {
    Backend& b = B();
    return b.presenter ? *b.presenter : b.builtIn;
}

AnalyticsLog& Sdk::analytics() { return B().analytics; }

SdkSession& Sdk::session() { return B().session; }

double Sdk::Now() {
    Backend& b = B();
    return b.clock ? b.clock() : Time::unscaledTimeAsDouble;
}

void Sdk::SetClock(std::function<double()> clock) { B().clock = std::move(clock); }

void Sdk::Answer(Function<void()> fn) {
    if (!fn) return;
    const uint64_t generation = session().generation;
    SdkCallbacks::Post([fn = std::move(fn), generation] {
        if (session().generation == generation) fn();
    });
}

void Sdk::PlayFullScreen(const AdRequest& ad, Function<void(bool, AdShowResult)> answer) {
    SdkSession& s = session();
    // A refused ad still gets an answer, with shown false, and never touches the busy flag of the
    // ad on screen.
    if (s.fullScreenBusy || !presenter().IsReady(ad)) {
        Answer([answer = std::move(answer)] { if (answer) answer(false, AdShowResult::Failed()); });
        return;
    }
    // Set before Play, because a presenter may answer inside that call; set afterwards, the flag
    // would stay on with no answer left to clear it.
    s.fullScreenBusy = true;
    const uint64_t generation = s.generation;
    const uint64_t play = ++B().playsStarted;
    const bool video = ad.kind == AdKind::RewardedVideo;
    presenter().Play(ad, [answer = std::move(answer), generation, play, video](AdShowResult result) {
        // A presenter calling twice, or answering after a reset, changes nothing. One ad is
        // on screen at a time, so a later play's answer always finds the earlier answered.
        if (B().playsAnswered >= play || session().generation != generation) return;
        // Play 1 passes the check while playsAnswered is 0 and raises it to 1, so a second call
        // for play 1 returns early.
        B().playsAnswered = play;
        // The screen is free from here on, before the queued callback runs.
        session().fullScreenBusy = false;
        // A video followed by a second one counts as two; interstitials count nothing.
        if (video && result.outcome == AdOutcome::Success) session().videosWatched += result.playedAgain ? 2 : 1;
        Answer([answer, result] { if (answer) answer(true, result); });
    });
}

}  // namespace engine
