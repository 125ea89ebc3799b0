/*
 * Checks the order in which the content folder is chosen, using a small install tree built in the
 * temporary directory and removed at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ContentFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(ContentFolderTest, TheFlagWinsThenTheInstalledCopyThenTheCheckout) {
    // The process id keeps test runs going on at the same time out of each other's tree.
    const fs::path root = fs::temp_directory_path() / ("forecourt-install-" + std::to_string(::getpid()));
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/forecourt/assets/scenes");
    const std::string exe = (root / "usr/bin/forecourt").string();
    const std::string installed = "../share/forecourt/assets";
    const std::string installedAt = (root / "usr/share/forecourt/assets").string();

    // Without its Main scene the folder beside the binary is no content folder.
    EXPECT_EQ(ContentFolder::Find("", exe, installed, "/src/assets"), "/src/assets");
    std::ofstream(root / "usr/share/forecourt/assets/scenes/Main.json") << "{}";
    // The relative path is resolved from the binary's folder: usr/bin plus
    // "../share/forecourt/assets" gives usr/share/forecourt/assets.
    EXPECT_EQ(ContentFolder::Find("", exe, installed, "/src/assets"), installedAt);
    EXPECT_EQ(ContentFolder::Find("mine", exe, installed, "/src/assets"), "mine");
    EXPECT_EQ(ContentFolder::Find("", "", installed, "/src/assets"), "/src/assets") << "binary unknown";
    // Failed EXPECT checks do not end the test, so the tree is still removed.
    fs::remove_all(root);
}

}  // namespace
}  // namespace app
