#pragma once
// The platform's 32-bit random numbers: one seedable generator.
#include <cstdint>

namespace engine {

class Random {
public:
    static Random* getInstance();
    void seed(uint32_t s);
    uint32_t next();
    // Uniform in [lo, hi] (inclusive); lo when hi < lo.
    int nextInt(int lo, int hi);
    // Uniform in [0, 1).
    double nextDouble();

private:
    Random();
    uint64_t _state = 0, _inc = 0;
};

}  // namespace engine
