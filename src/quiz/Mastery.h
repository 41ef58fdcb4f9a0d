// The mastery rule: which levels a learner's answers have opened. A level is
// mastered when every scale of its set has been asked at least six times at
// that level or above, and at least five of its last six such questions were
// answered right at the first answer. Level 1 is always open; mastering
// levels 1 to N opens level N + 1.
#pragma once

#include "quiz/Progress.h"
#include "quiz/QuestionOutcome.h"

#include <vector>

namespace quiz {

inline constexpr int MasteryQuestions = 6;
inline constexpr int MasteryRightAnswers = 5;
inline constexpr int HighestLevel = 5;

// Whether level 1..5 is mastered by these questions, in the order they were asked.
bool levelMastered(const std::vector<QuestionOutcome>& questions, int level);

// The levels open by mastery, 1..5: one more than the levels mastered in a
// row from level 1.
int levelsOpenedByMastery(const std::vector<QuestionOutcome>& questions);

// What is open once levels 1..openLevels are: the levels themselves, and
// from level 2 on "Rapide" and "Choix du timbre". Never closes anything earned.
Progress openedBy(const Progress& earned, int openLevels);

} // namespace quiz
