#include "engine/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

Clock* Clock::getInstance() {
    static Clock clock;
    return &clock;
}

double Clock::systemNow() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::toSeconds(double t) {
    if (std::isnan(t)) return 0;
    // 2^63 is exact as a double; anything at or past it would not convert.
    if (t >= 9223372036854775808.0) return INT64_MAX;
    if (t < -9223372036854775808.0) return INT64_MIN;
    return int64_t(std::floor(t));
}

double Clock::now() const { return _virtual ? _now : systemNow() + _offset; }

}  // namespace engine
