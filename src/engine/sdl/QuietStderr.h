#pragma once
// Silences the process's stderr for a scope. Opening a sound device or a
// window walks through several system libraries (ALSA, PulseAudio, PipeWire,
// Wayland, Mesa) that print their own diagnostics straight to stderr; those
// lines say nothing a player can act on, and they bury the one message the
// game prints itself when a device is missing. Only for short, single-threaded
// steps: everything written to stderr meanwhile is dropped.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || ::dup2(null, STDERR_FILENO) < 0) restore();
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() { restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
};

}  // namespace engine
