// The shuffled question order and the question draw.
#include "quiz/QuestionOrder.h"

#include "platform/Random.h"
#include "quiz/QuizState.h"
#include "quiz/ScaleTypes.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

using namespace quiz;

namespace {

using OrderEntries = std::array<int, OrderSize + 1>;

constexpr int ShuffledEntries = 16;
// A tenth of the clock's step: a draw after the clock moved on comes soon.
constexpr auto RedrawPause = std::chrono::microseconds(100);

// The shuffle of the sixteen scale types started by shuffleAhead, if any.
std::future<OrderEntries> shuffledAhead;

// A start slot in 1..count from a freshly reseeded generator.
int drawStartSlot(int count) {
    platform::Randomize();
    return platform::Random(count) + 1;
}

// Entries 1..count hold the values 1..count in shuffled order, the others Unfilled.
OrderEntries shuffled(int count) {
    OrderEntries order{};
    std::fill(order.begin() + 1, order.end(), Unfilled);
    int previousStart = 0;
    for (int value = 1; value <= count; ++value) {
        // Each value takes a start slot other than the previous value's; as
        // draws repeat while the clock reading stays the same, this waits
        // for the clock to move on. Between draws the processor is left to
        // others (the window being built, when this runs at start-up).
        int start = drawStartSlot(count);
        while (value > 1 && start == previousStart) {
            std::this_thread::sleep_for(RedrawPause);
            start = drawStartSlot(count);
        }
        previousStart = start;
        int slot = start;
        while (order[slot] != Unfilled) {
            slot = slot == count ? 1 : slot + 1;
        }
        order[slot] = value;
    }
    return order;
}

} // namespace

void quiz::shuffleAhead() {
    shuffledAhead = std::async(std::launch::async, shuffled, ShuffledEntries);
}

void quiz::permuteOrder(int count) {
    Order =
        count == ShuffledEntries && shuffledAhead.valid() ? shuffledAhead.get() : shuffled(count);
    OrderPos = 1;
}

int quiz::askedScaleCount() {
    return ScalesPerLevel[std::clamp(std::min<int>(Level, OpenLevels), 1, 5)];
}

void quiz::drawScaleType() {
    // Only the types of the level's set are asked, and only of open levels;
    // the others are skipped, and a used-up order is reshuffled.
    const int asked = askedScaleCount();
    do {
        ScaleType = Order[OrderPos];
        ++OrderPos;
        if (OrderPos == ShuffledEntries + 1) {
            permuteOrder(ShuffledEntries);
        }
    } while (ScaleType > asked);
}
