// The questions a targeted series owes after a mistake: the scale the learner
// named, asked next; the scale they missed, asked again as the third question
// after; and once more five questions later if they then got it right. At
// most four questions in any ten are follow-ups.
#pragma once

#include "quiz/DrawReason.h"

#include <deque>
#include <optional>
#include <vector>

namespace quiz {

class FollowUps {
public:
    struct FollowUp {
        int scaleType;
        long long due; // the question's position in the series of all questions
        DrawReason reason;
    };

    // The question at position asked `asked` and was answered `named`.
    void afterMistake(long long position, int asked, int named);
    // The question at position, a recheck of scaleType, was answered right.
    void afterRightRecheck(long long position, int scaleType);

    // The follow-up to ask at position, if one is due there, its scale type is
    // not the one just asked, and fewer than four of the last nine questions
    // were follow-ups; it is counted as asked. A follow-up not asked when due
    // is forgotten.
    std::optional<FollowUp> take(long long position, int justAsked);

    // A follow-up of scaleType is due at position.
    bool isDue(int scaleType, long long position) const;

private:
    std::vector<FollowUp> pending_;
    std::deque<long long> askedAt_; // positions of the follow-ups of the last ten questions
};

} // namespace quiz
