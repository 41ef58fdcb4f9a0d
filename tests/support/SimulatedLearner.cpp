/*
 * Simulates learners whose mistakes fade as they are asked questions. Two factories build models:
 * a table of confusion chances and the pairs that form the goal. A SimulatedLearner combines a
 * model with its own table of learned pairs, and one seeded generator drives its answers, think
 * times and learning. Each answer() draws in that order, so adding, dropping or moving a draw
 * changes everything that follows for the same seed.
 */
#include "SimulatedLearner.h"

#include <algorithm>
#include <cmath>

namespace simulation {
namespace {

constexpr double HardConfusion = 0.30;
constexpr double CloseConfusion = 0.10;
constexpr double FaintConfusion = 0.005;
constexpr double LearnedConfusion = 0.01;
constexpr double LearnChance = 0.04;
constexpr double LearnChanceCompared = 0.10;
constexpr double BaseThinkSeconds = 1.5;
constexpr double ThinkSecondsPerUnlearnedPair = 0.7;
// The spread of think times around their median (the log's standard
// deviation): about a third above or below it is common.
constexpr double ThinkSpread = 0.35;

// Scale types, by their place in the catalogue.
constexpr int Major = 1, HarmonicMinor = 2, MelodicAscending = 3, MelodicDescending = 4,
              ModeOfG = 7, ModeOfF = 8, ModeOfD = 9, ModeOfE = 10, HarmonicMajor = 11;

// The table is ordered by scale asked, then scale named, so a mutual confusion takes two entries.
// Later calls overwrite the faint value set first.
void bothWays(PairTable& table, int a, int b, double confusion) {
    table[a][b] = confusion;
    table[b][a] = confusion;
}

} // namespace

LearnerModel confusedLearner() {
    LearnerModel model;
    for (int s = 1; s <= Scales; ++s) {
        for (int b = 1; b <= Scales; ++b) {
            model.confusion[s][b] = s == b ? 0 : FaintConfusion;
        }
    }
    bothWays(model.confusion, Major, MelodicAscending, HardConfusion);
    bothWays(model.confusion, MelodicDescending, ModeOfD, HardConfusion);
    bothWays(model.confusion, Major, ModeOfG, CloseConfusion);
    bothWays(model.confusion, Major, ModeOfF, CloseConfusion);
    bothWays(model.confusion, HarmonicMinor, HarmonicMajor, CloseConfusion);
    bothWays(model.confusion, MelodicDescending, ModeOfE, CloseConfusion);
    model.goalPairs = {{Major, MelodicAscending},
                       {MelodicAscending, Major},
                       {MelodicDescending, ModeOfD},
                       {ModeOfD, MelodicDescending}};
    return model;
}

LearnerModel controlLearner() {
    const LearnerModel confused = confusedLearner();
    double total = 0;
    for (int s = 1; s <= Scales; ++s) {
        for (int b = 1; b <= Scales; ++b) {
            total += confused.confusion[s][b];
        }
    }
    // Averages over the 240 ordered pairs of different scales. The confused learner's total is 4 x
    // 0.30 + 8 x 0.10 + 228 x 0.005 = 3.14, so each pair gets about 0.0131.
    const double each = total / (Scales * (Scales - 1));
    LearnerModel model;
    model.comparisonEffect = false;
    for (int s = 1; s <= Scales; ++s) {
        for (int b = 1; b <= Scales; ++b) {
            if (s != b) {
                model.confusion[s][b] = each;
                model.goalPairs.emplace_back(s, b);
            }
        }
    }
    return model;
}

// Keeps a reference to the model and no copy, so the model must outlive the learner.
SimulatedLearner::SimulatedLearner(const LearnerModel& model, std::uint64_t seed)
    : model_(model), random_(seed) {}

double SimulatedLearner::confusionNow(int asked, int named) const {
    const double initial = model_.confusion[asked][named];
    // The minimum keeps learning from making a faint pair worse: 0.005 stays 0.005, while 0.30
    // drops to 0.01.
    return learned_[asked][named] ? std::min(initial, LearnedConfusion) : initial;
}

int SimulatedLearner::unlearnedPairs(int asked) const {
    int count = 0;
    for (int b = 1; b <= Scales; ++b) {
        count += b != asked && !learned_[asked][b];
    }
    return count;
}

double SimulatedLearner::thinkSeconds(int asked) {
    // With all 15 pairs unlearned the median is 1.5 + 0.7 x 15 = 12 s; with none left it is 1.5 s.
    const double median = BaseThinkSeconds + ThinkSecondsPerUnlearnedPair * unlearnedPairs(asked);
    // Box-Muller, from the learner's own generator so that a seed fixes all.
    const double u = 1 - random_.unit();
    const double v = random_.unit();
    const double normal = std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
    return median * std::exp(ThinkSpread * normal);
}

quiz::QuestionOutcome SimulatedLearner::answer(int asked) {
    quiz::QuestionOutcome outcome;
    outcome.level = 5;
    outcome.asked = asked;
    outcome.answered = asked;
    // One random point is spent along the row of confusions, and the scale where it falls below
    // zero is named; what is left over means a right answer. For a new confused learner asked
    // scale 1, a point of 0.2 loses 0.005 for scale 2, then 0.30 for scale 3, and so names 3. That
    // row adds up to 0.56, so a point of 0.8 is answered right.
    double point = random_.unit();
    for (int b = 1; b <= Scales; ++b) {
        if (b == asked) {
            continue;
        }
        point -= confusionNow(asked, b);
        if (point < 0) {
            outcome.answered = b;
            break;
        }
    }
    // Comes before learn() so that the time reflects the pairs unlearned when the question was
    // heard.
    outcome.thinkSeconds = thinkSeconds(asked);
    learn(asked);
    // Updated after learn(), so the comparison there sees only the two earlier questions. The
    // newest pair goes in front, the previous one moves back and the oldest drops out.
    recentlyHeard_ = {asked, outcome.answered, recentlyHeard_[0], recentlyHeard_[1]};
    return outcome;
}

void SimulatedLearner::learn(int asked) {
    for (int b = 1; b <= Scales; ++b) {
        if (b == asked || learned_[asked][b]) {
            continue;
        }
        // The zeros that fill recentlyHeard_ at the start match nothing, since b begins at 1.
        const bool compared =
            model_.comparisonEffect &&
            std::find(recentlyHeard_.begin(), recentlyHeard_.end(), b) != recentlyHeard_.end();
        if (random_.unit() < (compared ? LearnChanceCompared : LearnChance)) {
            learned_[asked][b] = true;
        }
    }
}

// Learned pairs are never unlearned, so once true this stays true. An empty goal counts as reached
// from the start.
bool SimulatedLearner::reachedGoal() const {
    for (const auto& [s, b] : model_.goalPairs) {
        if (!learned_[s][b]) {
            return false;
        }
    }
    return true;
}

} // namespace simulation
