#include "construction/FinishBuildArea.h"

#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/QuarnKit.h"
#include "ui/UIVictoryWindow.h"

namespace game {

void FinishBuildArea::OnBuild() {
    Profile& profile = Profile::instance();
    LevelCache* cache = profile.levelCache();
    if (cache && cache->isCompleted) return;
    // A finished level restored from the save is not won a second time.
    if (IsRestoring()) return;
    if (GameManager* gm = GameManager::singleton.get()) gm->SetState(EGameState::Victory);
    if (Profile::LevelCount() == profile.level) {
        // The last level: nothing more is kept, and the next start begins the game anew.
        profile.canSaveToCache = false;
        profile.shouldFlushProfile = true;
    }
    engine::QuarnKit::OnGameFinished(true, profile.dollars, std::to_string(profile.level));
    engine::QuarnKit::HideBanner();
    const int wonLevel = profile.level;
    profile.IncrementLevel();
    StoreArrowTarget(engine::Vector3::zero);
    UIVictoryWindow::Open();
    if (onVictory) onVictory(wonLevel);
}

FORECOURT_TYPE(FinishBuildArea, BaseBuildArea) { t.Method("OnBuild", &FinishBuildArea::OnBuild); }

}  // namespace game
