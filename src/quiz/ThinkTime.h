// The think time of one question from its two clock stamps.
#pragma once

namespace quiz {

// Whole seconds from start to end, two steady second stamps (see
// platform::steadySecondStamp); the stamps are whole seconds apart but for
// the moment between the two clock readings of each, which rounding removes.
long double thinkTime(long double startStamp, long double endStamp);

} // namespace quiz
