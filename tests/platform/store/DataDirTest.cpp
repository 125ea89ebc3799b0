/*
 * Checks how the data folder is chosen from an explicit override, XDG_DATA_HOME and HOME, and how
 * it is created on disk. Resolve depends on the process environment, so its cases run inside
 * ScopedEnv objects that put the old values back. Ensure is tried on real paths in a temporary
 * folder.
 */
#include "platform/store/DataDir.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace engine {
namespace {

// Sets or clears an environment variable for the scope and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied because the pointer from getenv may stop being valid once setenv
        // or unsetenv runs.
        if (const char* old = std::getenv(name)) saved = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved) setenv(name, saved->c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

TEST(DataDir, ResolveOrder) {
    struct Case {
        const char* overrideDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty override, and an XDG_DATA_HOME that is unset, empty or relative, each fall through
    // to the next choice; with HOME unset as well, the relative name "forecourt" is left.
    const Case cases[] = {
        {"/custom", "/xdg", "/home/u", "/custom"},
        {"", "/xdg", "/home/u", "/xdg/forecourt"},
        {"", "", "/home/u", "/home/u/.local/share/forecourt"},
        {"", nullptr, "/home/u", "/home/u/.local/share/forecourt"},
        {"", "relative/xdg", "/home/u", "/home/u/.local/share/forecourt"},
        {"", nullptr, nullptr, "forecourt"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataDir::Resolve(c.overrideDir), c.expected)
            << "xdg=" << (c.xdg ? c.xdg : "(unset)") << " home=" << (c.home ? c.home : "(unset)");
    }
}

TEST(DataDir, EnsureCreatesParentsAndIsRepeatable) {
    test::TempDir tmp;
    std::string dir = tmp.Path("a/b/forecourt");
    // Starts non-empty so that the check below proves a successful Ensure clears it.
    std::string error = "stale";
    ASSERT_TRUE(DataDir::Ensure(dir, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(DataDir::Ensure(dir, error)) << error;
}

TEST(DataDir, EnsureReportsPathsThatCannotBeFolders) {
    test::TempDir tmp;
    std::string file = tmp.WriteFile("plain", "x");
    // First the file itself, then a path that uses it as a parent.
    for (const std::string& dir : {file, file + "/below"}) {
        std::string error;
        EXPECT_FALSE(DataDir::Ensure(dir, error)) << dir;
        EXPECT_EQ(error.rfind("data dir: cannot create " + dir + ": ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace engine
