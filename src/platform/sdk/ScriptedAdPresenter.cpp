/*
 * Keeps the script and the record of an ad presenter in plain containers, drawing nothing.
 * Full-screen ads take their answer from the queue or the default, while banners and native blocks
 * move between the showing and waiting sets as readiness changes.
 */
#include "platform/sdk/ScriptedAdPresenter.h"

namespace engine {

bool ScriptedAdPresenter::ReadyAt(const std::string& position) const {
    auto it = readiness.find(position);
    return it == readiness.end() ? allReady : it->second;
}

void ScriptedAdPresenter::SetReady(const std::string& position, bool ready) {
    readiness[position] = ready;
    // Only a position that was waiting starts to show. Turning one unready doesn't take down what
    // already shows.
    if (ready && waiting.erase(position)) showing.insert(position);
}

bool ScriptedAdPresenter::IsReady(const AdRequest& ad) { return ReadyAt(ad.position); }

void ScriptedAdPresenter::Play(const AdRequest& ad, Function<void(AdShowResult)> done) {
    if (keepPlayed) played.push_back(ad);
    AdShowResult result = defaultResult;
    if (!queued.empty()) {
        result = queued.front();
        queued.pop_front();
    }
    if (holdResults) {
        held.emplace_back(result, std::move(done));
        return;
    }
    done(result);
}

size_t ScriptedAdPresenter::FinishHeld() {
    // Emptied before the callbacks run: one that plays another ad adds to the new list, not the
    // one being looped over, and that ad waits for the next FinishHeld.
    auto ending = std::move(held);
    held.clear();
    for (auto& [result, done] : ending) done(result);
    return ending.size();
}

void ScriptedAdPresenter::Show(const AdRequest& ad, const AdRect&) {
    if (ReadyAt(ad.position)) {
        showing.insert(ad.position);
        waiting.erase(ad.position);
    } else if (ad.waitUntilReady) {
        waiting.insert(ad.position);
    }
}

void ScriptedAdPresenter::Hide(const std::string& position) {
    showing.erase(position);
    waiting.erase(position);
}

void ScriptedAdPresenter::OpenPage(SdkPage page, std::function<void(bool accepted)> closed) {
    pages.push_back(page);
    if (closed) closed(pageAnswer);
}

}  // namespace engine
