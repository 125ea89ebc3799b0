// Whole headless runs against a real data folder: what the game does when its store is taken,
// held or read-only, and when it is told to stop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/reflect/Json.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "forecourt-run-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        root = pattern;
        // Only a path so far: the folder is not created here, so a test's first run starts without
        // one.
        data = root + "/data";
    }
    void TearDown() override {
        // Games still listed here belong to a test that stopped early. They are killed and reaped
        // before their folder is removed.
        for (pid_t pid : running) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        // AReadOnlyFolder takes the write permission away from data, and remove_all could not
        // empty a folder without it.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(data)) fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    // Starts the game with args (and `prefix` before it, a command that runs it) with its
    // stderr in a file; autosaves are off unless a test turns them on.
    pid_t Start(std::vector<std::string> args, const std::string& errFile, std::vector<std::string> prefix = {}) {
        // The argument list is built before the fork, so the child only has to collect pointers
        // into its own copy.
        std::vector<std::string> argv = prefix;
        argv.push_back(FORECOURT_BINARY);
        argv.insert(argv.end(), args.begin(), args.end());
        const pid_t pid = fork();
        if (pid == 0) {
            // From here to _exit the code runs in the child. The two dup2 calls send stderr to
            // errFile and stdout to /dev/null, and both survive the exec.
            const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            setenv("FORECOURT_AUTOSAVE_SECONDS", "1000000", 1);
            setenv("FORECOURT_SAVE_TRACE", "1", 1);
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            // execvp needs a null pointer to mark the end of the arguments. It looks the command
            // up in PATH, which lets a prefix be a bare name such as setpriv.
            raw.push_back(nullptr);
            execvp(raw[0], raw.data());
            // Reached only if the exec failed. _exit leaves at once, so the forked copy of the
            // test process neither runs on into the tests nor performs its exit handlers; Wait
            // then returns 127.
            _exit(127);
        }
        running.push_back(pid);
        return pid;
    }
    // Returns the exit code, or 128 plus the signal number as a shell does: a game killed outright
    // by SIGTERM gives 143, not 0. The pid leaves running because once reaped it may be given to
    // another process, which TearDown must not kill.
    int Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        std::erase(running, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    struct Result {
        int code;
        std::string err;
    };
    Result Run(std::vector<std::string> args, std::vector<std::string> prefix = {}) {
        // Each run gets its own file, so a later run does not overwrite an earlier one's errors.
        const std::string errFile = root + "/err" + std::to_string(runs++);
        const int code = Wait(Start(std::move(args), errFile, std::move(prefix)));
        return {code, ReadFile(errFile)};
    }
    // Waits until the game has played a second of Level 1 (its save trace says so).
    void WaitUntilPlaying(const std::string& errFile) {
        // 3000 tries 10 ms apart, so it gives up after at least 30 seconds.
        for (int i = 0; i < 3000; ++i) {
            const std::string err = ReadFile(errFile);
            // The game goes on writing to the file, so the last match is the newest figure. The
            // number follows the 23 characters of the search text.
            const size_t at = err.rfind("save-trace play played ");
            if (at != std::string::npos && std::atof(err.c_str() + at + 23) >= 1.0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Fails the test without ending it; the caller goes on to its next step.
        ADD_FAILURE() << "the game did not start playing: " << ReadFile(errFile);
    }
    // What the store holds, through the game's own report after one frame.
    engine::Json Stored() {
        const std::string out = root + "/report.json";
        const std::string cmd = std::string(FORECOURT_BINARY) + " --headless --frames 1 --report --data-dir '" + data + "' > '" + out + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        // With exceptions turned off, text that is not JSON gives a discarded value, for which
        // is_object() is false; callers check that before reading a field.
        return engine::Json::parse(ReadFile(out), nullptr, false);
    }
    static int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

    std::string root, data;
    std::vector<pid_t> running;
    int runs = 0;
};

TEST_F(StoreRunTest, EachEndSignalSavesTheRun) {
    for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        // Starting each signal without a store means the time found later was played in this run,
        // not left by the previous signal's.
        fs::remove_all(data);
        const std::string errFile = root + "/game" + std::to_string(sig) + ".err";
        const pid_t game = Start({"--headless", "--autoplay", "--seconds", "100000", "--data-dir", data}, errFile);
        WaitUntilPlaying(errFile);
        // The run is asked for 100000 seconds, so the signal is what ends it. Exit code 0 shows
        // that the game handled the signal; a default death would come back as 128 plus its
        // number.
        kill(game, sig);
        EXPECT_EQ(Wait(game), 0) << ReadFile(errFile);
        const engine::Json stored = Stored();
        ASSERT_TRUE(stored.is_object());
        EXPECT_GT(stored["timePlayed"].get<double>(), 1.0) << "the play before the signal is stored";
    }
}

TEST_F(StoreRunTest, ASecondGameOnTheSameFolderIsRefused) {
    const pid_t first = Start({"--headless", "--seconds", "100000", "--data-dir", data}, root + "/first.err");
    WaitUntilPlaying(root + "/first.err");
    const Result second = Run({"--headless", "--frames", "1", "--data-dir", data});
    EXPECT_EQ(second.code, 1);
    // The whole text is compared, process number included. exec keeps the pid that fork returned,
    // so first is the number the game itself reports.
    EXPECT_EQ(second.err, "forecourt: data dir: " + data + " is in use by another running game (process " +
                              std::to_string(first) + ")\n");
    kill(first, SIGTERM);
    // The first game must be gone before the folder is tried again, so it is waited for here.
    EXPECT_EQ(Wait(first), 0);
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", data}).code, 0) << "free again once it ends";
}

// A store another program keeps locked is found at start (after the busy wait), and a lock
// taken during the run makes the quit an error exit rather than a silent loss.
TEST_F(StoreRunTest, AStoreHeldByAnotherProgramIsAnErrorAtStartAndAtQuit) {
    // A plain run first, so that the store file exists for the other connection to lock.
    ASSERT_EQ(Run({"--headless", "--frames", "1", "--data-dir", data}).code, 0);
    const std::string store = data + "/prefs.sqlite3";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first statement
    // that needs it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Result start = Run({"--headless", "--frames", "1", "--data-dir", data});
    EXPECT_EQ(start.code, 1);
    EXPECT_EQ(start.err, "forecourt: prefs: cannot open " + store + ": another program holds the file locked (waited 3000 ms)\n");
    // Releases the lock, or the next game would fail at start like the last one.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);

    const pid_t game = Start({"--headless", "--seconds", "100000", "--data-dir", data}, root + "/game.err");
    WaitUntilPlaying(root + "/game.err");
    // Taken only when the game is already playing, so its start succeeds and the save at the end
    // meets the lock. That this succeeds also shows the game holds no lock on the store while it
    // plays.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    kill(game, SIGTERM);
    EXPECT_EQ(Wait(game), 1);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::string err = ReadFile(root + "/game.err");
    // Picks out the last line, as the save trace writes to the same file before it. Searching from
    // size - 2 skips the final newline: in "a\nb\n" it finds index 1 and leaves "b\n". With a
    // single line, npos + 1 wraps to 0 and the whole text is taken.
    EXPECT_EQ(err.substr(err.rfind('\n', err.size() - 2) + 1), "forecourt: progress could not be saved to " + store + "\n") << err;
}

TEST_F(StoreRunTest, AReadOnlyFolderIsNamedWithTheReason) {
    // Stays empty for an ordinary user, and the game is then run directly.
    std::vector<std::string> asOther;
    if (geteuid() == 0) {
        // Permissions do not bind root; run the game as nobody.
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "running as root without setpriv";
        asOther = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    // Created up front, so that the run fails on writing to the folder and not on making it.
    fs::create_directories(data);
    // mkdtemp makes root accessible to its owner alone. Others need read and execute here, or the
    // game run as another user could not even reach data.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Start opens the error file before it runs setpriv, so messages still arrive although the new
    // user may not write to root.
    const Result r = Run({"--headless", "--frames", "1", "--data-dir", data}, asOther);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "forecourt: data dir: cannot write to " + data + ": Permission denied\n");
    EXPECT_EQ(Lines(r.err), 1);
}

}  // namespace
