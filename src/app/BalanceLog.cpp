#include "app/BalanceLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "persistence/Profile.h"
#include "platform/sdk/Sdk.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace app {

BalanceLog::~BalanceLog() {
    if (file_) std::fclose(file_);
}

bool BalanceLog::Open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the balance file " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(file_, "second,level,dollars");
    for (const char* name : game::kIncomeSourceNames) std::fprintf(file_, ",%s", name);
    std::fprintf(file_, ",upgrades,hired,videos\n");
    return true;
}

void BalanceLog::Sample(double gameSecond) {
    if (!file_ || !game::Profile::HasInstance()) return;
    // The scene tells the level being played: the profile's number moves on at a victory.
    int level = 0;
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene(); scene && scene->name.rfind("Level ", 0) == 0)
        level = std::atoi(scene->name.c_str() + 6);
    std::fprintf(file_, "%.1f,%d,%d", gameSecond, level, game::Profile::instance().dollars);
    for (long long earned : game::Profile::earnedBySource) std::fprintf(file_, ",%lld", earned);
    // Upgrades and hires are purchases too: the report finds the gaps between purchases in them.
    int upgrades = 0, hired = 0;
    if (game::LevelCache* cache = level ? game::Profile::instance().levelCache() : nullptr) {
        upgrades = cache->statistics.totalUpgrades;
        hired = static_cast<int>(cache->peopleList.size());
    }
    std::fprintf(file_, ",%d,%d,%d\n", upgrades, hired, engine::Sdk::session().videosWatched);
}

}  // namespace app
