#pragma once
// A piece of play in a forked child process, which the parent may kill
// (SIGKILL) at a chosen instant, as the system may kill the game: what the
// child writes to its pipe comes back to the parent, and so does how it ended.
//
//   // kills the child 50 ms after its first line; out holds its last lines
//   const childrun::Result played =
//       childrun::run([&](int fd) { playAndReport(dir, fd); }, {.killAfter = std::chrono::milliseconds(50)});
//   // waits for the child to exit
//   const std::string verdict = childrun::run([&](int fd) { startAndCheck(dir, fd); }).out;
//
// The child starts with the parent's memory as it stands at the fork: a child
// that launches the game calls gamefixture::launchAsNewProcess first.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "GameFixture.h"

namespace childrun {

struct Options {
    // When to kill the child; none: wait until it exits.
    std::optional<std::chrono::microseconds> killAfter;
    // The kill is timed from the child's first line, since a launch takes its
    // own time (longer under sanitizers); false: from the fork.
    bool afterFirstLine = true;
    // All the child wrote; otherwise only the tail, where its last lines are.
    bool keepAll = false;
};

struct Result {
    std::string out;  // what the child wrote
    int status = 0;   // as waitpid() gives it
    bool killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    // The exit status, or -1 when it did not exit.
    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Runs child(fd) in a forked process (it exits with 0 when child returns);
// fd is the write end of the pipe to the parent.
template <class Fn>
Result run(Fn child, Options options = {}) {
    Result result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::atomic<bool> reported{false};
    std::thread reader([&] {
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
            result.out.append(buffer, size_t(n));
            reported = true;
            if (!options.keepAll && result.out.size() > (1u << 20)) result.out.erase(0, result.out.size() - 4096);
        }
    });
    if (options.killAfter) {
        if (options.afterFirstLine)
            for (int waited = 0; !reported && waited < 30000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(*options.killAfter);
        ::kill(pid, SIGKILL);
    }
    ::waitpid(pid, &result.status, 0);
    reader.join();
    ::close(fds[0]);
    return result;
}

// One line to the parent.
inline void writeLine(int fd, const std::string& line) {
    const std::string out = line + "\n";
    ssize_t ignored = ::write(fd, out.data(), out.size());
    (void)ignored;
}

// The last line that ends with a newline ("" when there is none): a kill may
// cut the line after it short.
inline std::string lastWholeLine(const std::string& out) {
    const size_t end = out.rfind('\n');
    if (end == std::string::npos) return "";
    const size_t before = end == 0 ? std::string::npos : out.rfind('\n', end - 1);
    const size_t start = before == std::string::npos ? 0 : before + 1;
    return out.substr(start, end - start);
}

// Launches the game in this (child) process and runs frames until the fight
// is on the running scene; false when it is not after three seconds of frames.
inline bool launchAndStartFight(const std::string& dataDir) {
    if (!gamefixture::launchAsNewProcess(dataDir)) return false;
    for (int i = 0; i < 180; ++i) {
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        if (gamefixture::fightOnScreen()) return true;
    }
    return false;
}

// A test whose children play in folders below root, a fresh temporary folder
// removed at the end.
template <class Base = ::testing::Test>
class KillTest : public Base {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tapbattle-kill-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // A folder of that name below root, made now; the path ends in '/'.
    std::string folder(const std::string& name) const {
        const std::string dir = root + "/" + name + "/";
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::string root;
};

}  // namespace childrun
