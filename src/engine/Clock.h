#pragma once
// The one wall-clock service: the system clock in the game; a virtual clock
// (set and advanced by scripts and tests) headless.
#include <cstdint>

namespace engine {

class Clock {
public:
    static Clock* getInstance();
    // Seconds since the Unix epoch.
    double now() const;
    // Whole seconds since the Unix epoch, rounded down, in 64 bits: stamps
    // kept as integers stay right past 2038.
    int64_t seconds() const { return toSeconds(now()); }
    bool isVirtual() const { return _virtual; }
    void useSystemTime() { _virtual = false; }
    // The system clock moved by a fixed amount (a test of the browser build
    // reopens its page "an hour later" this way); 0 is the system time itself.
    void setSystemOffset(double seconds) { _offset = seconds; }
    // Switches to a virtual clock that stands at `epochSeconds`.
    void useVirtualTime(double epochSeconds) {
        _virtual = true;
        _now = epochSeconds;
    }
    // Virtual clock only; ignored on the system clock.
    void set(double epochSeconds) {
        if (_virtual) _now = epochSeconds;
    }
    void advance(double seconds) {
        if (_virtual) _now += seconds;
    }
    static double systemNow();
    static int64_t systemSeconds() { return toSeconds(systemNow()); }
    // Rounds down; a time beyond the 64-bit range (or not a number) is held at its edge.
    static int64_t toSeconds(double epochSeconds);

private:
    Clock() = default;
    bool _virtual = false;
    double _now = 0;
    double _offset = 0;
};

}  // namespace engine
