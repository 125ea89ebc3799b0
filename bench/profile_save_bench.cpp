// A profile save (text made from the live profile, then stored) against the bare SQLite write
// of the same bytes: one INSERT OR REPLACE through a prepared statement into a table of the
// same shape, WAL and synchronous=FULL like the game's store. Prints the medians and ratio.
//
//   profile_save_bench [repetitions] [saves] [folder]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/Profile.h"
#include "SideBySide.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqlitePrefsBackend.h"

using namespace game;

namespace {

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetEcho(false);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int saves = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    // On disk by default: a RAM folder would hide the sync both sides pay.
    const std::filesystem::path dir = argc > 3 ? argv[3] : std::filesystem::current_path() / "profile_save_bench.tmp";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    std::string error;
    engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error);
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
    engine::Random::InitState(5);
    int status = 0;
    {
        // A profile as a played first level leaves it: the scene's entities in the cache.
        engine::World world;
        engine::SceneManager::LoadSceneImmediate("Main");
        world.RunFrames(600);
        Profile& profile = Profile::instance();

        auto store = engine::SqlitePrefsBackend::Open((dir / "game.sqlite3").string(), error);
        if (!store) {
            std::fprintf(stderr, "profile_save_bench: %s\n", error.c_str());
            return 1;
        }
        engine::PlayerPrefs::SetBackend(std::move(store));

        sqlite3* raw = nullptr;
        sqlite3_stmt* upsert = nullptr;
        const std::string key = Profile::GetProfileKey();
        const std::string bytes = profile.GetJson();
        if (sqlite3_open((dir / "raw.sqlite3").string().c_str(), &raw) != SQLITE_OK || !Exec(raw, "PRAGMA journal_mode=WAL") ||
            !Exec(raw, "PRAGMA synchronous=FULL") || !Exec(raw, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)") ||
            sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "profile_save_bench: cannot set up the raw database in %s\n", dir.c_str());
            return 1;
        }
        bool ok = true;
        auto rawWrite = [&] {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
            ok = sqlite3_step(upsert) == SQLITE_DONE && ok;
            sqlite3_reset(upsert);
        };
        std::vector<double> game, bare;
        for (int r = 0; r < repetitions; ++r) {
            game.push_back(bench::MicrosPerCall([&] { ok = profile.Save() && ok; }, saves));
            bare.push_back(bench::MicrosPerCall(rawWrite, saves));
        }
        sqlite3_finalize(upsert);
        sqlite3_close(raw);
        const double g = bench::Median(game), b = bench::Median(bare);
        std::printf("profile bytes %zu, %d saves x %d runs in %s\n", bytes.size(), saves, repetitions, dir.c_str());
        std::printf("profile save %.1f us, raw sqlite write %.1f us, ratio %.2fx (at most 1.2 wanted)\n", g, b, g / b);
        if (!ok) {
            std::fprintf(stderr, "profile_save_bench: a write failed\n");
            status = 1;
        }
    }
    engine::PlayerPrefs::SetBackend(nullptr);
    std::filesystem::remove_all(dir);
    return status;
}
