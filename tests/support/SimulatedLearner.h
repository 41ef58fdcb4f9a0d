// A simulated learner of the sixteen scales, to compare question draws by how
// fast they teach. Each ordered pair of scales (s, b) has a confusion
// probability: while the pair is unlearned, a question of s is answered b with
// its initial probability; once learned, with at most 0.01. After each
// question, every unlearned pair of the scale asked is learned with
// probability 0.04, or 0.10 when b was asked or answered in one of the two
// questions before (the comparison effect). The think time is lognormal, with
// a median of 1.5 s plus 0.7 s per unlearned pair of the scale asked.
#pragma once

#include "quiz/QuestionOutcome.h"
#include "quiz/SeededRandom.h"

#include <array>
#include <utility>
#include <vector>

namespace simulation {

inline constexpr int Scales = 16;

using PairTable = std::array<std::array<double, Scales + 1>, Scales + 1>;

struct LearnerModel {
    PairTable confusion{}; // [s][b]: initial chance of answering b when s is played
    bool comparisonEffect = true;
    // The pairs the goal asks the learner to have learned.
    std::vector<std::pair<int, int>> goalPairs;
};

// Four hard pairs at 0.30 (the major and ascending melodic minor scales, the
// descending melodic minor scale and the mode of D, both ways), eight pairs
// at 0.10 (scales a degree apart: major with the modes of G and F, harmonic
// minor with harmonic major, descending melodic minor with the mode of E,
// both ways), every other pair 0.005. The goal: the four hard pairs learned,
// which is when each is answered right at 90 % or more (0.30 before, 0.01
// after).
LearnerModel confusedLearner();

// Every pair equally hard, at the confused learner's mean initial confusion,
// and no comparison effect. The goal: every pair learned.
LearnerModel controlLearner();

class SimulatedLearner {
public:
    SimulatedLearner(const LearnerModel& model, std::uint64_t seed);

    // Hears a question of scale type asked (1..16), answers it, then learns.
    quiz::QuestionOutcome answer(int asked);

    // Every goal pair is learned.
    bool reachedGoal() const;

private:
    double confusionNow(int asked, int named) const;
    int unlearnedPairs(int asked) const;
    double thinkSeconds(int asked);
    void learn(int asked);

    const LearnerModel& model_;
    quiz::SeededRandom random_;
    std::array<std::array<bool, Scales + 1>, Scales + 1> learned_{};
    // The scales asked and answered in the two questions before the current
    // one; 0 for none.
    std::array<int, 4> recentlyHeard_{};
};

} // namespace simulation
