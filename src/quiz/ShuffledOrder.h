// The question order's shuffle: each value 1..count in turn takes a start
// slot drawn at random, other than the previous value's, and then the first
// free slot from there on, wrapping round.
#pragma once

#include "quiz/QuizState.h"
#include "quiz/SeededRandom.h"

#include <array>
#include <functional>

namespace quiz {

using OrderEntries = std::array<int, OrderSize + 1>;

// Entries 1..count hold the values 1..count in shuffled order, the others
// Unfilled. drawStartSlot gives a slot in 1..count; when it repeats the
// previous value's, beforeRedraw runs and it is drawn again.
OrderEntries shuffledOrder(int count, const std::function<int()>& drawStartSlot,
                           const std::function<void()>& beforeRedraw);

// The same shuffle on a seeded generator.
OrderEntries shuffledOrder(int count, SeededRandom& random);

} // namespace quiz
