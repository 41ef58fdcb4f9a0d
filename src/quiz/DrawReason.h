// Why the targeted draw asked a question's scale type: what a targeted
// session can show or log beside each question.
#pragma once

namespace quiz {

enum class DrawReason {
    Named,          // the learner named it instead of the scale asked: heard next
    Recheck,        // missed three questions before: asked again
    Confirm,        // missed, then right when asked again: asked once more
    LongestWaiting, // it would otherwise wait more than twice the set's size
    Weighted,       // drawn by its weight
};

} // namespace quiz
