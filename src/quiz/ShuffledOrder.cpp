/*
 * Builds a shuffled order by giving each value a drawn start slot and moving on to the next free
 * one.
 */
#include "quiz/ShuffledOrder.h"

#include <algorithm>

namespace quiz {

OrderEntries shuffledOrder(int count, const std::function<int()>& drawStartSlot,
                           const std::function<void()>& beforeRedraw) {
    OrderEntries order{};
    std::fill(order.begin() + 1, order.end(), Unfilled);
    int previousStart = 0;
    for (int value = 1; value <= count; ++value) {
        int start = drawStartSlot();
        while (value > 1 && start == previousStart) {
            beforeRedraw();
            start = drawStartSlot();
        }
        previousStart = start;
        int slot = start;
        // Past the last slot the search wraps to 1. With count 4 and starts 2, 4, 2, 4, the slots
        // end as 4, 1, 3, 2. A free slot always remains, as only value - 1 are taken.
        while (order[slot] != Unfilled) {
            slot = slot == count ? 1 : slot + 1;
        }
        order[slot] = value;
    }
    return order;
}

OrderEntries shuffledOrder(int count, SeededRandom& random) {
    return shuffledOrder(
        count, [&random, count] { return random.below(count) + 1; }, [] {});
}

} // namespace quiz
