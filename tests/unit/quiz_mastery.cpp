// The mastery rule over small histories: which levels a learner's first
// answers open, and what opening them brings.
#include "quiz/Mastery.h"
#include "quiz/ScaleTypes.h"

#include <gtest/gtest.h>

namespace {

using quiz::QuestionOutcome;
using History = std::vector<QuestionOutcome>;

// The answered type that records a give-up. Scale types count from 1, so 0 matches no scale and
// can never equal the one asked.
constexpr int GaveUp = 0;

// Asked and answered types are the same, which is what makes an outcome right; the replays are
// recorded but do not change that.
QuestionOutcome right(int level, int type, int replays = 0) {
    return {level, type, type, replays, 3.0};
}
// The answer only has to differ from the type asked: type 1 is answered with 2, every other type
// with 1.
QuestionOutcome wrong(int level, int type) {
    return {level, type, type == 1 ? 2 : 1, 0, 3.0};
}
QuestionOutcome givenUp(int level, int type) {
    return {level, type, GaveUp, 0, 3.0};
}

// Every scale of level's set asked `rounds` times at askedAt, all right.
History rounds(int level, int askedAt, int count) {
    // The level picks the scales and askedAt is only what gets recorded, so rounds(1, 3, 6) asks
    // level 1's scales six times as questions of level 3. One round ends before the next begins,
    // oldest answer first.
    History history;
    for (int round = 0; round < count; ++round) {
        for (int type = 1; type <= quiz::ScalesPerLevel[level]; ++type) {
            history.push_back(right(askedAt, type));
        }
    }
    return history;
}

// Joins in time order, the older answers on the left. The rule looks at the latest answers, so
// swapping the operands changes the result.
History operator+(History first, const History& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct Case {
    const char* name;
    History history;
    // The highest level open afterwards; it is 1 even with no history, since the first level needs
    // no mastery.
    int openLevels;
};

// The cases fix the threshold at five right among a scale's last six answers. One error after five
// right rounds leaves 5 of 6 and opens level 2; two errors after four rounds leave 4 of 6 and do
// not. Three errors followed by six right answers no longer count, because the window has moved
// past them.
TEST(Mastery, OpensTheLevelsMasteredInARow) {
    const History levelOne = rounds(1, 1, 6);
    const std::vector<Case> cases{
        {"nothing asked", {}, 1},
        {"five of each scale, all right", rounds(1, 1, 5), 1},
        {"six of each scale, all right", levelOne, 2},
        {"one wrong in the last six",
         rounds(1, 1, 5) + History{wrong(1, 1), right(1, 2), right(1, 3), right(1, 4)}, 2},
        {"two wrong in the last six",
         rounds(1, 1, 4) + History{wrong(1, 1), right(1, 2), right(1, 3), right(1, 4)} +
             History{wrong(1, 1), right(1, 2), right(1, 3), right(1, 4)},
         1},
        {"a give-up counts as wrong",
         rounds(1, 1, 4) + History{givenUp(1, 3), right(1, 1), right(1, 2), right(1, 4)} +
             History{givenUp(1, 3), right(1, 1), right(1, 2), right(1, 4)},
         1},
        {"old errors fall out of the last six",
         History{wrong(1, 1), wrong(1, 1), wrong(1, 1)} + rounds(1, 1, 6), 2},
        {"a right answer after replays is right",
         rounds(1, 1, 5) + History{right(1, 1, 4), right(1, 2, 2), right(1, 3, 1), right(1, 4, 3)},
         2},
        {"answers at a higher level count for a lower one", rounds(1, 3, 6), 2},
        {"answers at a lower level do not count for a higher one", levelOne + rounds(2, 1, 6), 2},
        {"level two mastered at its own level", levelOne + rounds(2, 2, 6), 3},
        {"level five mastered opens nothing above it", rounds(5, 5, 6), 5},
        {"a level opens only when every level below it is mastered",
         rounds(2, 2, 6) + History{wrong(1, 1), wrong(1, 1)}, 1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(quiz::levelsOpenedByMastery(test.history), test.openLevels) << test.name;
    }
}

// Mastery is counted per scale, not over the total: 36 right answers on types 1 to 3 are not
// enough while type 4 is unasked. Five right answers for it still fall short, and the sixth
// completes the set.
TEST(Mastery, NeedsEveryScaleOfTheSet) {
    History history;
    for (int count = 0; count < 12; ++count) {
        for (int type = 1; type <= 3; ++type) {
            history.push_back(right(1, type));
        }
    }
    EXPECT_FALSE(quiz::levelMastered(history, 1));
    for (int count = 0; count < 5; ++count) {
        history.push_back(right(1, 4));
    }
    EXPECT_FALSE(quiz::levelMastered(history, 1));
    history.push_back(right(1, 4));
    EXPECT_TRUE(quiz::levelMastered(history, 1));
}

// The result keeps the higher of the stored and the newly earned level: 3 with 2 stays 3, 3 with 4
// becomes 4. The two flags are only ever switched on, and an earned level of 1 switches on
// neither.
TEST(Mastery, OpeningIsForGood) {
    const quiz::Progress earned{3, true, true};
    // A later bad day closes nothing.
    EXPECT_EQ(quiz::openedBy(earned, 1), earned);
    EXPECT_EQ(quiz::openedBy(earned, 2), earned);
    EXPECT_EQ(quiz::openedBy(earned, 4), (quiz::Progress{4, true, true}));
    // The first mastery brings the fast speed and the choice of timbre.
    EXPECT_EQ(quiz::openedBy(quiz::Progress{}, 1), quiz::Progress{});
    EXPECT_EQ(quiz::openedBy(quiz::Progress{}, 2), (quiz::Progress{2, true, true}));
    // What a teacher opened in the file stays open.
    EXPECT_EQ(quiz::openedBy(quiz::Progress{5, false, false}, 2), (quiz::Progress{5, true, true}));
}

} // namespace
