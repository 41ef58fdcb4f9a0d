// A seedable pseudo-random generator for the quiz's draws: the same seed gives
// the same numbers on every platform, since the engine's sequence is fixed by
// the C++ standard and the mapping onto ranges is our own (the standard
// library's distributions differ between implementations).
#pragma once

#include <cstdint>
#include <random>

namespace quiz {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    // Uniform in 0..n-1, for 1 <= n < 2^32 (multiply-shift: no modulo bias
    // worth speaking of for the small ranges drawn here).
    int below(int n) {
        const std::uint64_t high = engine_() >> 32;
        return static_cast<int>((high * static_cast<std::uint64_t>(n)) >> 32);
    }

    // Uniform in [0, 1), with 53 random bits.
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine_;
};

} // namespace quiz
