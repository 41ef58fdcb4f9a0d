// Simulated learners taught by a question draw: how many questions each needs
// to reach its goal, and how many of its first 200 answers are right. The
// learners and the draws take their random numbers from fixed seeds, so a
// trial gives the same figures on every run.
#pragma once

#include "SimulatedLearner.h"

namespace simulation {

enum class DrawKind {
    Shuffle,  // the program's default order: a shuffle of the sixteen, round after round
    Uniform,  // each question any of the sixteen, equally likely
    Targeted, // the targeted draw, with no history at the start
};

const char* drawName(DrawKind kind);

struct TrialFigures {
    double medianQuestionsToGoal = 0;
    double accuracyFirst200 = 0; // the share of right first answers, 0..1
    int unfinished = 0;          // learners still short of the goal after the last question
};

// Teaches `learners` learners of the model with the draw; learner k has the
// same seed whatever the draw, so the draws teach the same learners.
TrialFigures runTrials(DrawKind kind, const LearnerModel& model, int learners);

} // namespace simulation
