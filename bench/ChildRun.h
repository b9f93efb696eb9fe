#pragma once
// Runs a piece of a benchmark in a forked child, a fresh process, so that one
// game's process-wide state never meets another's, and hands the child's
// plain result back through a pipe.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace benchchild {

// False when the child could not run or sent nothing whole. peakRssKiB, when
// given, receives the child's peak resident size.
template <class Result, class Play>
bool run(Result& out, Play play, long* peakRssKiB = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const Result result = play();
        ssize_t written = write(fds[1], &result, sizeof result);
        (void)written;
        _exit(0);
    }
    close(fds[1]);
    const ssize_t got = read(fds[0], &out, sizeof out);
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (peakRssKiB) *peakRssKiB = usage.ru_maxrss;
    return got == ssize_t(sizeof out);
}

}  // namespace benchchild
