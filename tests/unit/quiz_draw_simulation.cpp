// A short run of the simulated learners (the benchmark runs 1,000): the
// targeted draw brings the confused learner to the goal in fewer questions
// than the shuffle and the uniform draw without costing many right answers,
// and is no slower than the uniform draw for the control learner.
#include "DrawTrials.h"

#include <gtest/gtest.h>

namespace {

using simulation::DrawKind;
using simulation::runTrials;

// Enough learners for a median that keeps the draws' order, few enough for
// a unit test (the control learner's goal takes thousands of questions).
constexpr int ConfusedLearners = 100;
constexpr int ControlLearners = 40;

TEST(DrawSimulation, TheTargetedDrawTeachesTheConfusedLearnerFaster) {
    const simulation::LearnerModel model = simulation::confusedLearner();
    const auto shuffle = runTrials(DrawKind::Shuffle, model, ConfusedLearners);
    const auto uniform = runTrials(DrawKind::Uniform, model, ConfusedLearners);
    const auto targeted = runTrials(DrawKind::Targeted, model, ConfusedLearners);
    EXPECT_LT(targeted.medianQuestionsToGoal, uniform.medianQuestionsToGoal);
    EXPECT_LT(targeted.medianQuestionsToGoal, shuffle.medianQuestionsToGoal);
    // The one-point goal is the benchmark's, over 1,000 learners; a short run
    // adds its own spread.
    EXPECT_GT(targeted.accuracyFirst200, uniform.accuracyFirst200 - 0.02);
    EXPECT_GT(targeted.accuracyFirst200, shuffle.accuracyFirst200 - 0.02);
    EXPECT_EQ(targeted.unfinished, 0);
}

TEST(DrawSimulation, TheTargetedDrawIsNoSlowerForTheControlLearner) {
    const simulation::LearnerModel model = simulation::controlLearner();
    const auto uniform = runTrials(DrawKind::Uniform, model, ControlLearners);
    const auto targeted = runTrials(DrawKind::Targeted, model, ControlLearners);
    EXPECT_LE(targeted.medianQuestionsToGoal, uniform.medianQuestionsToGoal);
    EXPECT_EQ(targeted.unfinished, 0);
}

} // namespace
