/*
 * Works out how many levels the learner's answers have opened and reports each rise to a callback.
 * The first answer written loads the stored answers, and later first answers are appended in
 * memory. The watch made for the window posts its report to the application object's thread, where
 * Form1 is touched.
 */
#include "ui/ProgressWatch.h"

#include "quiz/Mastery.h"
#include "ui/Unit1c.h"

#include <QCoreApplication>
#include <memory>

namespace ui {

ProgressWatch::ProgressWatch(std::function<void(int)> opened) : opened_(std::move(opened)) {}

void ProgressWatch::answerWritten(history::AnswerStore& store,
                                  const history::AnswerRecord& answer) {
    if (!read_) {
        try {
            // Holds the answer just written too.
            questions_ = store.firstAnswers();
            read_ = true;
        } catch (const history::StoreFailure&) {
            // Tried again at the next answer written.
            return;
        }
    } else if (answer.firstAnswer) {
        questions_.push_back(
            {answer.level, answer.asked, answer.answered, answer.replays, answer.thinkSeconds});
    }
    const int openLevels = quiz::levelsOpenedByMastery(questions_);
    // openLevels_ starts at 1 and only rises, so a jump from 1 to 3 gives a single call with 3.
    if (openLevels > openLevels_) {
        openLevels_ = openLevels;
        opened_(openLevels);
    }
}

std::shared_ptr<ProgressWatch> progressWatchForTheWindow() {
    return std::make_shared<ProgressWatch>([](int openLevels) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [openLevels] {
                if (Form1 != nullptr) {
                    Form1->progressEarned(openLevels);
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace ui
