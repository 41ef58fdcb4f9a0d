#include "platform/Random.h"

#include "platform/Clock.h"

namespace platform {
namespace {

// One generator per thread: a shuffle may run on a thread of its own
// (reseeded before every draw, it depends on nothing a thread left behind).
thread_local std::uint64_t state = 0;

// splitmix64: small, well mixed from the very first output, so that seeds
// one millisecond apart give unrelated draws.
std::uint64_t nextValue() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

void Randomize() { RandSeed(static_cast<std::uint32_t>(utcMillisecondsOfDay())); }

void RandSeed(std::uint32_t seed) { state = seed; }

int Random(int n) {
    if (n <= 0) {
        return 0;
    }
    // Multiply-shift maps the top 32 bits onto 0..n-1 without modulo bias
    // worth speaking of for the small n used here.
    const std::uint64_t high = nextValue() >> 32;
    return static_cast<int>((high * static_cast<std::uint64_t>(n)) >> 32);
}

} // namespace platform
