/*
 * Applies the mastery rule to a learner's past questions and turns the result into open levels and
 * options. levelsOpenedByMastery asks levelMastered about one level after another, and openedBy
 * merges a level count into what was earned before. The count is worked out afresh from the
 * questions, so later mistakes can lower it; the maximum taken in openedBy is what keeps earned
 * levels open.
 */
#include "quiz/Mastery.h"

#include "quiz/ScaleTypes.h"

#include <algorithm>
#include <array>

namespace quiz {

bool levelMastered(const std::vector<QuestionOutcome>& questions, int level) {
    if (level < 1 || level > HighestLevel) {
        return false;
    }
    const int scales = ScalesPerLevel[level];
    // The last six questions of each scale of the set, read from the newest
    // back; the scan stops once every scale has its six.
    std::array<int, ScaleTypeCount + 1> seen{};
    std::array<int, ScaleTypeCount + 1> right{};
    int complete = 0;
    for (auto question = questions.rbegin(); question != questions.rend() && complete < scales;
         ++question) {
        // A question asked at level 3 also counts for levels 1 and 2. The range test on asked must
        // stay before the lookup in seen, as it keeps the index valid.
        if (question->level < level || question->asked < 1 || question->asked > scales ||
            seen[question->asked] == MasteryQuestions) {
            continue;
        }
        ++seen[question->asked];
        right[question->asked] += question->right() ? 1 : 0;
        complete += seen[question->asked] == MasteryQuestions ? 1 : 0;
    }
    if (complete < scales) {
        return false;
    }
    for (int type = 1; type <= scales; ++type) {
        if (right[type] < MasteryRightAnswers) {
            return false;
        }
    }
    return true;
}

int levelsOpenedByMastery(const std::vector<QuestionOutcome>& questions) {
    int open = 1;
    while (open < HighestLevel && levelMastered(questions, open)) {
        ++open;
    }
    return open;
}

Progress openedBy(const Progress& earned, int openLevels) {
    Progress opened = earned;
    opened.openLevels = std::max(earned.openLevels, openLevels);
    if (openLevels >= 2) {
        opened.fast = true;
        opened.timbre = true;
    }
    return opened;
}

} // namespace quiz
