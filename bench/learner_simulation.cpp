// How fast each question draw teaches simulated learners of the sixteen
// scales: the median number of questions until the learner's goal is reached
// and the share of right answers over the first 200 questions, for the
// shuffle, a uniform draw and the targeted draw, on the confused learner and
// on the control learner. Prints a markdown table.
#include "DrawTrials.h"

#include <cstdio>

namespace {

constexpr int Learners = 1000;

using simulation::DrawKind;

struct LearnerRows {
    const char* name;
    simulation::LearnerModel model;
};

void printRows(const LearnerRows& learner) {
    const simulation::TrialFigures shuffle =
        simulation::runTrials(DrawKind::Shuffle, learner.model, Learners);
    const simulation::TrialFigures uniform =
        simulation::runTrials(DrawKind::Uniform, learner.model, Learners);
    const simulation::TrialFigures targeted =
        simulation::runTrials(DrawKind::Targeted, learner.model, Learners);
    for (const auto& [kind, figures] :
         {std::pair{DrawKind::Shuffle, shuffle}, std::pair{DrawKind::Uniform, uniform},
          std::pair{DrawKind::Targeted, targeted}}) {
        std::printf("| %s, %s draw: questions to the goal (median of %d learners); right "
                    "answers over the first 200 questions | %.0f questions",
                    learner.name, simulation::drawName(kind), Learners,
                    figures.medianQuestionsToGoal);
        if (figures.unfinished > 0) {
            std::printf(" (%d learners short of it at the last question)", figures.unfinished);
        }
        if (kind == DrawKind::Targeted) {
            std::printf(" = %.2f x uniform, %.2f x shuffle",
                        figures.medianQuestionsToGoal / uniform.medianQuestionsToGoal,
                        figures.medianQuestionsToGoal / shuffle.medianQuestionsToGoal);
        }
        std::printf("; %.2f %%", 100 * figures.accuracyFirst200);
        if (kind == DrawKind::Targeted) {
            std::printf(" (%+.2f points from uniform, %+.2f from shuffle)",
                        100 * (figures.accuracyFirst200 - uniform.accuracyFirst200),
                        100 * (figures.accuracyFirst200 - shuffle.accuracyFirst200));
        }
        std::printf(" |");
        if (kind != DrawKind::Targeted) {
            std::printf(" – |\n");
        } else if (learner.model.comparisonEffect) {
            std::printf(" at most 0.70 x uniform and 0.80 x shuffle; right answers at least "
                        "theirs minus 1 point |\n");
        } else {
            std::printf(" no more questions than uniform |\n");
        }
    }
}

} // namespace

int main() {
    std::printf("| Measure | Result | Goal |\n|---|---|---|\n");
    printRows({"simulated learner (4 hard pairs)", simulation::confusedLearner()});
    printRows(
        {"control learner (all pairs alike, no comparison effect)", simulation::controlLearner()});
    return 0;
}
