#include "quiz/Real48.h"

#include <cmath>

namespace quiz {

long double roundTo40Bits(long double x) {
    if (x == 0 || !std::isfinite(x)) {
        return x;
    }
    int exponent = 0;
    const long double mantissa = std::frexp(x, &exponent); // 0.5 <= |mantissa| < 1
    // The 64-bit mantissa scaled to 40 integer bits; std::round takes halves
    // away from zero.
    return std::ldexp(std::round(std::ldexp(mantissa, 40)), exponent - 40);
}

} // namespace quiz
