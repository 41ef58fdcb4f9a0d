// What the question log hands over with each answer: the timbre and the
// targeted practice of its own question, not of the series' first.
#include "history/QuestionLog.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(HistoryQuestionLog, EachAnswerCarriesItsQuestionsTimbreAndPractice) {
    std::vector<history::AnswerRecord> answers;
    history::QuestionLog log([&answers](const history::AnswerRecord& a) { answers.push_back(a); },
                             [](const history::SeriesEnd&) {});
    const QDateTime moment(QDate(2026, 12, 17), QTime(10, 0));
    struct Question {
        int instrument;
        bool targeted;
    };
    const Question questions[] = {{0, false}, {41, true}, {73, true}};
    for (const Question& question : questions) {
        log.questionAsked(5, 2, 60, question.instrument, question.targeted, moment);
        log.answered(3, 4, moment);
        log.answered(2, 6, moment);
    }
    ASSERT_EQ(answers.size(), 6u);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i].instrument, questions[i / 2].instrument);
        EXPECT_EQ(answers[i].targeted, questions[i / 2].targeted);
        EXPECT_EQ(answers[i].series, answers[0].series);
    }
}

} // namespace
