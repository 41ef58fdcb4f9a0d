// One scale type's last thirty first answers, as the targeted draw weighs
// them: how often it was missed and how long the learner thought about it.
#pragma once

#include "quiz/QuestionOutcome.h"

#include <array>
#include <vector>

namespace quiz {

class RecentAnswers {
public:
    static constexpr int Length = 30;

    // Keeps a first answer to a question of this scale type, forgetting the
    // oldest once thirty are kept.
    void add(const QuestionOutcome& outcome);

    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    // The share of missed answers: a wrong answer or a give-up counts 1, a
    // right answer after two or more replays 1/2, others 0 (0 when empty).
    double missShare() const;
    // The median think time of the kept answers (give-ups have none); 0 when
    // there is none.
    double medianThinkSeconds() const;
    // Adds the kept think times to times.
    void appendThinkSeconds(std::vector<double>& times) const;

private:
    struct Answer {
        float miss;
        float thinkSeconds; // negative for a give-up
    };
    std::array<Answer, Length> answers_{};
    int count_ = 0;
    int next_ = 0; // where the next answer goes, over the oldest once full
};

// The median of values (0 when empty); reorders them.
double medianOf(std::vector<double>& values);

} // namespace quiz
