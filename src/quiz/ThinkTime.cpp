#include "quiz/ThinkTime.h"

namespace quiz {

long double thinkTime(long double startSeconds, long double endSeconds) {
    constexpr long double SecondsPerDay = 86400;
    const long double time = endSeconds - startSeconds;
    return time < 0 ? time + SecondsPerDay : time;
}

} // namespace quiz
