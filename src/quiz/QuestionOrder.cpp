// The shuffled question order and the question draw.
#include "platform/Random.h"
#include "quiz/QuizState.h"
#include "quiz/ScaleTypes.h"
#include "ui/Unit1c.h"

using namespace quiz;

namespace {

constexpr int ShuffledEntries = 16;

// A start slot in 1..count from a freshly reseeded generator.
int drawStartSlot(int count) {
    platform::Randomize();
    return platform::Random(count) + 1;
}

} // namespace

void TForm1::permute(int count) {
    for (int slot = 1; slot <= OrderSize; ++slot) {
        Order[slot] = Unfilled;
    }
    int previousStart = 0;
    for (int value = 1; value <= count; ++value) {
        // Each value takes a start slot other than the previous value's; as
        // draws repeat while the clock reading stays the same, this waits
        // for the clock to move on.
        int start = drawStartSlot(count);
        while (value > 1 && start == previousStart) {
            start = drawStartSlot(count);
        }
        previousStart = start;
        int slot = start;
        while (Order[slot] != Unfilled) {
            slot = slot == count ? 1 : slot + 1;
        }
        Order[slot] = value;
    }
    OrderPos = 1;
}

void TForm1::drawScaleType() {
    // Only the types of the first level are asked, whatever the level; the
    // others are skipped, and a used-up order is reshuffled.
    do {
        ScaleType = Order[OrderPos];
        ++OrderPos;
        if (OrderPos == ShuffledEntries + 1) {
            permute(ShuffledEntries);
        }
    } while (ScaleType > ScalesPerLevel[1]);
}
