// The pseudo-random generator: reseeded from the UTC time of day in
// milliseconds before each draw, so that equal clock readings give equal draws.
#pragma once

#include <cstdint>

namespace platform {

// Seeds the generator with the clock's UTC milliseconds of the day.
void Randomize();
// Seeds the generator with a given value.
void RandSeed(std::uint32_t seed);
// The next integer, uniform in 0..n-1 (0 when n <= 0).
int Random(int n);

} // namespace platform
