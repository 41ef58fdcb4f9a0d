// The think time of one question from its two clock stamps (seconds of day).
#pragma once

namespace quiz {

// end - start; a question left open across midnight ends on a smaller
// stamp and counts modulo one day, so that a think time is never negative.
long double thinkTime(long double startSeconds, long double endSeconds);

} // namespace quiz
