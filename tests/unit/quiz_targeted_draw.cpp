// The targeted draw's rules, on a seeded generator and made-up histories: the
// shares of a draw by weight and their bounds, the follow-ups of a mistake and
// their limit, the longest wait, and the same questions from the same seed.
#include "quiz/TargetedDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using quiz::DrawReason;
using quiz::QuestionOutcome;
using quiz::SeededRandom;
using quiz::TargetedDraw;

// The level is fixed at 5 since these tests vary only the scales. An answered value of 0 stands
// for a give-up, and 3 seconds is the ordinary thinking time against which slow answers stand out.
QuestionOutcome outcome(int asked, int answered, int replays = 0, double thinkSeconds = 3) {
    return {5, asked, answered, replays, thinkSeconds};
}

// Rounds of questions of every scale 1..scaleCount, each answered by answer.
template <typename Answer>
std::vector<QuestionOutcome> rounds(int scaleCount, int count, Answer answer) {
    std::vector<QuestionOutcome> history;
    for (int round = 0; round < count; ++round) {
        for (int s = 1; s <= scaleCount; ++s) {
            history.push_back(answer(s));
        }
    }
    return history;
}

// Draws without reporting any answer, so no mistake occurs and no follow-up is owed; what shows is
// the weighting and the limit on waiting. The draw is taken by reference and keeps its state for
// later calls.
std::vector<int> draws(TargetedDraw& draw, int count) {
    std::vector<int> asked(count);
    std::generate(asked.begin(), asked.end(), [&draw] { return draw.next(); });
    return asked;
}

// The list must not be empty, as its size is the divisor.
double shareOf(const std::vector<int>& asked, int scaleType) {
    return double(std::count(asked.begin(), asked.end(), scaleType)) / double(asked.size());
}

// Every run of 2n questions asks each of the n scales.
void expectEveryScaleWithinTwiceTheSetSize(const std::vector<int>& asked, int scaleCount) {
    // The window slides one question at a time, so for 6 scales every stretch of 12 is searched,
    // not only the blocks that start at a multiple of 12.
    const std::size_t window = 2 * scaleCount;
    for (std::size_t start = 0; start + window <= asked.size(); ++start) {
        for (int s = 1; s <= scaleCount; ++s) {
            ASSERT_NE(std::find(asked.begin() + start, asked.begin() + start + window, s),
                      asked.begin() + start + window)
                << "scale " << s << " missing from questions " << start << ".."
                << start + window - 1;
        }
    }
}

TEST(TargetedDraw, WithoutHistoryDrawsEveryScaleAlikeAndNeverTheSameTwice) {
    for (int scaleCount : {4, 6, 16}) {
        TargetedDraw draw(scaleCount, {}, SeededRandom(11));
        // The number of draws grows with the set so that each scale is expected 4000 times
        // whatever its size; the tolerance below then means 200 draws either way.
        const std::vector<int> asked = draws(draw, 4000 * scaleCount);
        for (int s = 1; s <= scaleCount; ++s) {
            EXPECT_NEAR(shareOf(asked, s), 1.0 / scaleCount, 0.05 / scaleCount)
                << "scale " << s << " of " << scaleCount;
        }
        // adjacent_find returns the end only when no two neighbouring questions are equal.
        EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end());
        expectEveryScaleWithinTwiceTheSetSize(asked, scaleCount);
    }
}

// Scale 3 is always answered as scale 1 in the history. Its share must exceed an equal share by 30
// percent, about 0.217 for 6 scales and 0.081 for 16. The ceiling of 0.31 is the 0.30 bound plus
// room for the spread of 20000 random draws.
TEST(TargetedDraw, AlwaysMissedScaleIsAskedMoreUpToItsBoundAndNoneWaitsLong) {
    for (int scaleCount : {6, 16}) {
        const int missed = 3;
        TargetedDraw draw(
            scaleCount,
            rounds(scaleCount, 30, [missed](int s) { return outcome(s, s == missed ? 1 : s); }),
            SeededRandom(5));
        const std::vector<int> asked = draws(draw, 20000);
        EXPECT_GT(shareOf(asked, missed), 1.3 / scaleCount) << scaleCount << " scales";
        EXPECT_LE(shareOf(asked, missed), 0.31) << scaleCount << " scales";
        expectEveryScaleWithinTwiceTheSetSize(asked, scaleCount);
    }
}

// Scales 1..8 answered right in a second, 9..16 missed after twenty.
QuestionOutcome halfQuickHalfSlow(int s) {
    return s <= 8 ? outcome(s, s, 0, 1) : outcome(s, 1, 0, 20);
}

struct WeightCase {
    const char* name;
    int scaleCount;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    QuestionOutcome (*answer)(int scaleType);
    int heavier; // the scale whose share should be larger
    int lighter;
};

// Only the computed shares are compared and nothing is drawn, so the outcome does not depend on
// chance. Each case names two scales of one history whose order must hold.
TEST(TargetedDraw, SharesGrowWithMissesAndSlowAnswersWithinTheirBounds) {
    const std::vector<WeightCase> cases{
        {"a missed scale over right ones", 6, [](int s) { return outcome(s, s == 2 ? 0 : s); }, 2,
         1},
        {"a right answer after two replays counts half a miss", 6,
         [](int s) { return outcome(s, s == 1 ? 2 : s, s == 4 ? 2 : 0); }, 1, 4},
        {"a right answer after two replays against one after one", 6,
         [](int s) {
             return outcome(s, s, s == 4 ? 2 : s == 5 ? 1 : 0);
         },
         4, 5},
        {"a slow scale over scales answered at the learner's median", 6,
         [](int s) { return outcome(s, s, 0, s == 6 ? 9 : 3); }, 6, 1},
        {"half the scales quick and right, half slow and missed", 16, halfQuickHalfSlow, 9, 1},
        {"four scales, one always missed, held at the highest share", 4,
         [](int s) { return outcome(s, s == 4 ? 1 : s); }, 4, 1},
    };
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetedDraw draw(c.scaleCount, rounds(c.scaleCount, 30, c.answer), SeededRandom(1));
        double total = 0;
        for (int s = 1; s <= c.scaleCount; ++s) {
            // The small margins here and below absorb floating-point rounding in shares that sit
            // exactly on a bound.
            EXPECT_GE(draw.weightedShare(s), 0.01 - 1e-9) << "scale " << s;
            EXPECT_LE(draw.weightedShare(s), 0.30 + 1e-9) << "scale " << s;
            total += draw.weightedShare(s);
        }
        // Holding shares within their bounds must not lose or add probability: what one scale
        // gives up goes to the others.
        EXPECT_NEAR(total, 1, 1e-9);
        EXPECT_GT(draw.weightedShare(c.heavier), draw.weightedShare(c.lighter));
    }
}

// Here the bounds are actually reached, not just respected. With one of four scales at 0.30, the
// other three divide 0.70. That ceiling needs at least four scales, since three at 0.30 would add
// up to only 0.90.
TEST(TargetedDraw, TheBoundsHoldTheExtremes) {
    const TargetedDraw halfQuick(16, rounds(16, 30, halfQuickHalfSlow), SeededRandom(1));
    EXPECT_NEAR(halfQuick.weightedShare(1), 0.01, 1e-9);
    const TargetedDraw oneMissedOfFour(
        4, rounds(4, 30, [](int s) { return outcome(s, s == 4 ? 1 : s); }), SeededRandom(1));
    EXPECT_NEAR(oneMissedOfFour.weightedShare(4), 0.30, 1e-9);
}

// Answers every question right but the first, which names `named` in place
// of the scale asked; returns the questions and why each was asked.
struct Asked {
    std::vector<int> scales;
    // Runs parallel to scales: entry i tells why question i was asked.
    std::vector<DrawReason> reasons;
};

// Plays a session in the order the draw expects: next, then lastReason for that question, then
// answered. With recheckMissed, question 3, where the recheck falls, is missed as well.
Asked afterOneMistake(std::uint64_t seed, int named, int questions, bool recheckMissed) {
    TargetedDraw draw(16, {}, SeededRandom(seed));
    Asked asked;
    for (int i = 0; i < questions; ++i) {
        const int s = draw.next();
        asked.scales.push_back(s);
        asked.reasons.push_back(draw.lastReason());
        int answer = s;
        if (i == 0 || (recheckMissed && i == 3)) {
            // Naming the scale that was asked would be a right answer, so in that case the next
            // scale up is named instead, with 16 wrapping round to 1.
            answer = s == named ? named % 16 + 1 : named;
        }
        // Reported before the following draw, because the question straight after a mistake
        // already depends on it.
        draw.answered(outcome(s, answer));
    }
    return asked;
}

// Counting from 0, the mistake is question 0, the named scale comes at 1, the missed one at 3 and
// its confirmation at 8. Several seeds are tried because the first scale, and so the one missed,
// is random.
TEST(TargetedDraw, AfterAMistakeTheScaleNamedComesNextAndTheMissedOneThird) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const int named = 9;
        const Asked asked = afterOneMistake(seed, named, 12, false);
        const int missed = asked.scales[0];
        // Repeats the fallback of afterOneMistake for the case where the first scale drawn is 9
        // itself; the scale named is then 10.
        const int expectedNamed = missed == named ? named % 16 + 1 : named;
        EXPECT_EQ(asked.scales[1], expectedNamed);
        EXPECT_EQ(asked.reasons[1], DrawReason::Named);
        EXPECT_EQ(asked.scales[3], missed);
        EXPECT_EQ(asked.reasons[3], DrawReason::Recheck);
        // Right then: once more five questions later, and no other follow-up.
        EXPECT_EQ(asked.scales[8], missed);
        EXPECT_EQ(asked.reasons[8], DrawReason::Confirm);
        // The remaining positions must be ordinary draws, which shows that one mistake causes
        // exactly three follow-ups.
        for (int i : {2, 4, 5, 6, 7, 9, 10, 11}) {
            EXPECT_EQ(asked.reasons[i], DrawReason::Weighted) << "question " << i;
        }
    }
}

// The second mistake at question 3 starts the sequence anew from there: named scale at 4, recheck
// at 6. Question 8, where a right recheck would have led to the confirmation, must not be one.
TEST(TargetedDraw, AMissedRecheckStartsAgainInsteadOfTheConfirmation) {
    const Asked asked = afterOneMistake(7, 9, 12, true);
    const int missed = asked.scales[0];
    EXPECT_EQ(asked.scales[3], missed);
    EXPECT_EQ(asked.reasons[4], DrawReason::Named);
    EXPECT_EQ(asked.scales[6], missed);
    EXPECT_EQ(asked.reasons[6], DrawReason::Recheck);
    EXPECT_NE(asked.reasons[8], DrawReason::Confirm);
}

// Each mistake asks for more follow-ups than the limit lets through, so the limit is under
// constant pressure for 2000 questions.
TEST(TargetedDraw, FollowUpsAreAtMostFourInAnyTenQuestions) {
    TargetedDraw draw(16, {}, SeededRandom(3));
    std::vector<bool> followUp;
    std::vector<int> asked;
    int followUps = 0;
    for (int i = 0; i < 2000; ++i) {
        const int s = draw.next();
        const DrawReason reason = draw.lastReason();
        // Weighted and LongestWaiting draws do not count towards the limit.
        const bool isFollowUp = reason == DrawReason::Named || reason == DrawReason::Recheck ||
                                reason == DrawReason::Confirm;
        followUp.push_back(isFollowUp);
        followUps += isFollowUp;
        asked.push_back(s);
        // Every answer names the next scale up: every question owes follow-ups.
        draw.answered(outcome(s, s % 16 + 1));
    }
    // Every stretch of ten is checked, including those that straddle two tens.
    for (std::size_t start = 0; start + 10 <= followUp.size(); ++start) {
        ASSERT_LE(std::count(followUp.begin() + start, followUp.begin() + start + 10, true), 4)
            << "questions " << start << ".." << start + 9;
    }
    // The limit alone could be met by asking hardly any follow-ups; more than 600 of 2000 shows
    // that they are still asked when owed.
    EXPECT_GT(followUps, 2000 * 3 / 10);
    // Follow-ups must not starve the other scales either: each of the 16 still appears in any 32
    // questions.
    expectEveryScaleWithinTwiceTheSetSize(asked, 16);
}

TEST(TargetedDraw, WaitsCountFromTheHistoryAndTheLongestWaitingComesFirst) {
    // Scales 1..5 and a scale above the set's asked over and over; 6 never.
    std::vector<QuestionOutcome> history;
    // Gives 200 outcomes, 20 for each of scales 1 to 5 and 100 for scale 12, which a set of 6 does
    // not contain and which must not disturb the draw.
    for (int i = 0; i < 100; ++i) {
        history.push_back(outcome(i % 5 + 1, i % 5 + 1));
        history.push_back(outcome(12, 12));
    }
    TargetedDraw draw(6, history, SeededRandom(2));
    EXPECT_EQ(draw.next(), 6);
    // The reason matters as much as the scale, since a weighted draw could also land on 6 by luck.
    EXPECT_EQ(draw.lastReason(), DrawReason::LongestWaiting);
}

TEST(TargetedDraw, TheSameSeedAndHistoryGiveTheSameQuestions) {
    // The history mixes misses (every multiple of 3 is answered one scale up), replays on odd
    // scales and thinking times that grow with the scale, so all the inputs to the weights take
    // part.
    const std::vector<QuestionOutcome> history =
        rounds(10, 8, [](int s) { return outcome(s, s % 3 == 0 ? s + 1 : s, s % 2, s); });
    // Builds a new draw for each call, so two sessions share nothing but the history and, where
    // equal, the seed.
    const auto session = [&history](std::uint64_t seed) {
        TargetedDraw draw(10, history, SeededRandom(seed));
        std::vector<int> asked;
        for (int i = 0; i < 200; ++i) {
            asked.push_back(draw.next());
            // A learner who misses every seventh question.
            draw.answered(outcome(asked.back(), i % 7 == 0 ? asked.back() % 10 + 1 : asked.back()));
        }
        return asked;
    };
    // The answers depend only on the questions and their position, so equal questions also bring
    // equal follow-ups.
    EXPECT_EQ(session(42), session(42));
    EXPECT_NE(session(42), session(43));
}

} // namespace
