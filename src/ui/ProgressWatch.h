// Watches the answers as the history writes them, on the history's own
// thread, and tells the window when the learner's answers open more levels.
// The history is read once, at the first answer written; later answers are
// added as they are written, so each check is quick.
#pragma once

#include "history/AnswerRecord.h"
#include "history/AnswerStore.h"
#include "quiz/QuestionOutcome.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ProgressWatch {
public:
    // opened is called, on the history's thread, with the number of levels
    // open by mastery each time it grows.
    explicit ProgressWatch(std::function<void(int openLevels)> opened);

    void answerWritten(history::AnswerStore& store, const history::AnswerRecord& answer);

private:
    std::function<void(int)> opened_;
    std::vector<quiz::QuestionOutcome> questions_;
    bool read_ = false;
    int openLevels_ = 1;
};

// A watch that tells the main window (Form1), on the window's thread, of
// the levels the answers open; the window may be gone by then.
std::shared_ptr<ProgressWatch> progressWatchForTheWindow();

} // namespace ui
