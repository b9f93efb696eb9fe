#include "engine/Clock.h"

#include <chrono>

namespace engine {

Clock* Clock::getInstance() {
    static Clock clock;
    return &clock;
}

double Clock::systemNow() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

double Clock::now() const { return _virtual ? _now : systemNow(); }

}  // namespace engine
