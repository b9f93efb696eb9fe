#pragma once
// The one wall-clock service: the system clock in the game; a virtual clock
// (set and advanced by scripts and tests) headless.
namespace engine {

class Clock {
public:
    static Clock* getInstance();
    // Seconds since the Unix epoch.
    double now() const;
    bool isVirtual() const { return _virtual; }
    void useSystemTime() { _virtual = false; }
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

private:
    Clock() = default;
    bool _virtual = false;
    double _now = 0;
};

}  // namespace engine
