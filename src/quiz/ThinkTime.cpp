/*
 * Gives the whole seconds between two stamps, never less than zero.
 */
#include "quiz/ThinkTime.h"

#include <algorithm>
#include <cmath>

namespace quiz {

long double thinkTime(long double startStamp, long double endStamp) {
    return std::max(0.0L, std::round(endStamp - startStamp));
}

} // namespace quiz
