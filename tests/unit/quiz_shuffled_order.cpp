// The question order's shuffle on a seeded generator: each value once, the
// same order from the same seed.
#include "quiz/ShuffledOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

// Entry 0 is not part of the order: the values fill positions 1 to count, and the positions after
// them must hold Unfilled. Sorting the filled part and comparing it with 1..count catches both a
// missing and a repeated value.
TEST(ShuffledOrder, HoldsEachValueOnceAndLeavesTheRestUnfilled) {
    for (int count : {4, 6, 10, 12, 16}) {
        quiz::SeededRandom random(count);
        const quiz::OrderEntries order = quiz::shuffledOrder(count, random);
        std::vector<int> values(order.begin() + 1, order.begin() + 1 + count);
        std::sort(values.begin(), values.end());
        std::vector<int> expected(count);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(values, expected) << count;
        EXPECT_TRUE(std::all_of(order.begin() + 1 + count, order.end(), [](int entry) {
            return entry == quiz::Unfilled;
        })) << count;
    }
}

// Two generators share seed 9 because a shuffle advances its generator; reusing the first would
// continue its sequence instead of repeating it.
TEST(ShuffledOrder, TheSameSeedGivesTheSameOrder) {
    quiz::SeededRandom first(9), again(9), other(10);
    const quiz::OrderEntries order = quiz::shuffledOrder(16, first);
    EXPECT_EQ(quiz::shuffledOrder(16, again), order);
    EXPECT_NE(quiz::shuffledOrder(16, other), order);
}

} // namespace
