/*
 * Produces repeatable pseudo-random numbers from a shared generator, seeded from the clocks until
 * a caller sets a seed. Integer and floating-point draws advance the same state, so adding one
 * changes the results that follow.
 */
#include "engine/Random.h"

#include <chrono>

namespace engine {

// PCG32: small, fast, and the same sequence for a seed on every machine.
Random::Random() {
    seed(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count() ^
                  std::chrono::system_clock::now().time_since_epoch().count()));
}

Random* Random::getInstance() {
    static Random r;
    return &r;
}

void Random::seed(uint32_t s) {
    _state = 0;
    _inc = (uint64_t(s) << 1u) | 1u;
    next();
    _state += 0x853c49e6748fea9bULL + s;
    next();
}

uint32_t Random::next() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Random::nextInt(int lo, int hi) {
    if (hi <= lo) return lo;
    // Both bounds are included; 64 bits hold the full int range's span of 2^32.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    return int(int64_t(lo) + int64_t(next() % span));
}

double Random::nextDouble() { return next() / 4294967296.0; }

}  // namespace engine
