// One question as the learner first answered it: what the mastery rule and
// the targeted draw learn from. The history reads these back in the order
// the questions were asked.
#pragma once

namespace quiz {

struct QuestionOutcome {
    int level = 0;    // the level the question was asked at, 1..5
    int asked = 0;    // scale type 1..16
    int answered = 0; // the first answer: a scale type, or 0 for a give-up
    int replays = 0;  // times the question was played again before that answer
    double thinkSeconds = 0;

    bool right() const { return answered == asked; }
    bool operator==(const QuestionOutcome&) const = default;
};

} // namespace quiz
