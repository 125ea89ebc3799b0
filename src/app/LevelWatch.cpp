/*
 * Reloads the open level when its files change, by comparing a text signature of the scene and
 * prefab folders. Poll drives everything: it first finishes putting the player back from an
 * earlier reload, then looks at the files if the interval has passed. Reload checks the content,
 * remembers the player's pose and requests the same scene; later polls apply that pose.
 */
#include "app/LevelWatch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "player/Player.h"

namespace app {

namespace fs = std::filesystem;

LevelWatch::LevelWatch(std::string root, Report report) : root_(std::move(root)), report_(std::move(report)) {
    signature_ = Signature();
}

std::string LevelWatch::Signature() const {
    std::vector<std::string> entries;
    for (const char* sub : {"scenes", "prefabs"}) {
        std::error_code ec;
        fs::recursive_directory_iterator it(fs::path(root_) / sub, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            const auto size = it->file_size(fileEc);
            const auto time = it->last_write_time(fileEc).time_since_epoch().count();
            entries.push_back(it->path().string() + ":" + std::to_string(size) + ":" + std::to_string(time));
        }
    }
    // Directory order is unspecified, so without sorting an unchanged folder could look changed.
    std::sort(entries.begin(), entries.end());
    std::string s;
    for (const std::string& e : entries) s += e + "\n";
    return s;
}

void LevelWatch::Poll(double now) {
    if (placing_ != Placing::None) {
        game::Player* p = game::Player::singleton.get();
        // Waits until the old player is gone and a new one exists. The first such poll only moves
        // to the next stage and the second sets the pose, so it comes after the new level's own
        // placement.
        if (p && !oldPlayer_) {
            if (placing_ == Placing::WaitForPlayer) {
                placing_ = Placing::AfterFirstFrame;
            } else {
                p->transform().SetPositionAndRotation(at_, facing_);
                placing_ = Placing::None;
            }
        }
    }
    if (now < nextLook_) return;
    nextLook_ = now + interval;
    std::string signature = Signature();
    if (signature == signature_) return;
    // Stored before the reload, so a faulty file is reported once and not again until something
    // changes.
    signature_ = std::move(signature);
    Reload();
}

void LevelWatch::Reload() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return;
    std::vector<std::string> problems;
    if (!engine::ContentCheck::Run(root_, problems)) {
        std::string line = problems.empty() ? "the content folder has a problem" : problems.front();
        if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more)";
        report_("watch: " + line + "; the level stays as it was");
        return;
    }
    game::Player* p = game::Player::singleton.get();
    oldPlayer_ = p;
    if (p) {
        at_ = p->transform().position();
        facing_ = p->transform().rotation();
    }
    placing_ = p ? Placing::WaitForPlayer : Placing::None;
    engine::SceneManager::LoadScene(scene->name);
    ++reloads_;
    report_("watch: " + scene->name + " loaded again");
}

}  // namespace app
