/*
 * Checks that a data folder has one DataDirLock holder at a time, and that the hold ends with the
 * object or with its process. A failed Acquire returns an empty result and puts the reason in
 * error. The killed-holder test needs a real second process, so it forks a child and uses a pipe
 * to learn when the child has the lock.
 */
#include "platform/store/DataDirLock.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace engine {
namespace {

TEST(DataDirLock, OneHolderAtATimeAndReleasedWithIt) {
    test::TempDir tmp;
    std::string error;
    auto first = DataDirLock::Acquire(tmp.root, error);
    ASSERT_TRUE(first) << error;

    EXPECT_FALSE(DataDirLock::Acquire(tmp.root, error));
    EXPECT_EQ(error, "data dir: " + tmp.root + " is in use by another running game (process " + std::to_string(getpid()) + ")");

    first.reset();
    EXPECT_TRUE(DataDirLock::Acquire(tmp.root, error)) << error;
}

// A killed game gets no chance to clean up; the lock must not outlive it.
TEST(DataDirLock, AKilledHolderLeavesNoStaleLock) {
    test::TempDir tmp;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto lock = DataDirLock::Acquire(tmp.root, error);
        const char held = lock ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        pause();  // until the parent kills us
        // Keeps the child from returning into the test runner and running the remaining tests a
        // second time.
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has tried the lock; without this wait the parent could reach Acquire
    // first and take it.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    std::string error;
    EXPECT_FALSE(DataDirLock::Acquire(tmp.root, error));
    EXPECT_NE(error.find("(process " + std::to_string(child) + ")"), std::string::npos) << error;

    kill(child, SIGKILL);
    // Waits until the killed child is gone, since its lock may still be held just after kill
    // returns.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(DataDirLock::Acquire(tmp.root, error)) << error;
}

TEST(DataDirLock, AFolderItCannotWriteIsNamedWithTheReason) {
    test::TempDir tmp;
    const std::string missing = tmp.Path("gone");
    std::string error;
    EXPECT_FALSE(DataDirLock::Acquire(missing, error));
    EXPECT_EQ(error, "data dir: cannot write to " + missing + ": No such file or directory");
}

} // namespace
} // namespace engine
