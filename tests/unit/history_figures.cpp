// The per-scale figures read from a store: each period's scales, shares, think
// times and confusions, the confusion matrix, and the scales to practise.
#include "HistoryFixture.h"
#include "history/AnswerDatabase.h"
#include "history/ScaleFigures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using history::Period;
using history::ScaleFigure;

struct Expected {
    int type;
    std::int64_t asked;
    double share;
    double think;
    int takenFor;
};

class HistoryFigures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        writeFixtureStore(path());
        history = history::readHistory(path(), FixtureToday);
    }
    QString path() const { return folder.filePath(QStringLiteral("historique.sqlite")); }
    const history::PeriodCounts& period(Period p) const { return history.periods[int(p)]; }

    QTemporaryDir folder;
    history::History history;
};

void expectFigures(const std::vector<ScaleFigure>& figures, const std::vector<Expected>& expected) {
    ASSERT_EQ(figures.size(), expected.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(expected[i].type);
        EXPECT_EQ(figures[i].type, expected[i].type);
        EXPECT_EQ(figures[i].asked, expected[i].asked);
        EXPECT_DOUBLE_EQ(figures[i].firstRightShare, expected[i].share);
        EXPECT_DOUBLE_EQ(figures[i].averageThinkSeconds, expected[i].think);
        EXPECT_EQ(figures[i].mostOftenTakenFor, expected[i].takenFor);
    }
}

TEST_F(HistoryFigures, EachPeriodCountsItsOwnAnswers) {
    EXPECT_EQ(history.answerCount, 16);
    // The last series and today are the same answers: a give-up (its think
    // time counts, it is nobody's confusion) and a right answer.
    const std::vector<Expected> today{{1, 1, 1.0, 2, 0}, {2, 1, 0.0, 9, 0}};
    expectFigures(history::scaleFigures(period(Period::LastSeries)), today);
    expectFigures(history::scaleFigures(period(Period::Today)), today);
    // Scale 5: right at once one time in six, taken for 6 more than for 7;
    // only the answers that closed a question count for its think time.
    expectFigures(history::scaleFigures(period(Period::LastSevenDays)),
                  {{1, 1, 1.0, 2, 0}, {2, 1, 0.0, 9, 0}, {5, 6, 1.0 / 6, (5 * 5 + 1) / 6.0, 6}});
    expectFigures(history::scaleFigures(period(Period::Total)),
                  {{1, 2, 1.0, 2.5, 0}, {2, 2, 0.0, 8, 3}, {5, 6, 1.0 / 6, (5 * 5 + 1) / 6.0, 6}});
}

TEST_F(HistoryFigures, TheMatrixCountsEveryAnswerByScaleAskedAndAnswer) {
    const auto& total = period(Period::Total).answers;
    EXPECT_EQ(total[2][3], 1);
    EXPECT_EQ(total[2][2], 1);
    EXPECT_EQ(total[2][0], 1); // the give-up column
    EXPECT_EQ(total[5][6], 4);
    EXPECT_EQ(total[5][7], 1);
    EXPECT_EQ(total[5][5], 6);
    EXPECT_EQ(total[1][1], 2);
    std::int64_t cells = 0;
    for (const auto& row : total) {
        for (const std::int64_t count : row) {
            cells += count;
        }
    }
    EXPECT_EQ(cells, 16);
    EXPECT_EQ(period(Period::Today).answers[5][6], 0);
}

TEST_F(HistoryFigures, ToPractiseAreTheWeakestScalesAskedOftenEnough) {
    const auto week = history::scalesToPractise(period(Period::LastSevenDays));
    ASSERT_EQ(week.size(), 1u); // scales 1 and 2 were asked once only
    EXPECT_EQ(week[0].type, 5);
    EXPECT_EQ(week[0].mostOftenTakenFor, 6);

    // Of four scales asked five times, the three lowest shares, lowest first,
    // the lower type first on a tie.
    history::PeriodCounts counts;
    const std::array<std::pair<int, int>, 4> rightAtOnce{{{3, 4}, {8, 1}, {9, 2}, {10, 1}}};
    for (const auto& [type, right] : rightAtOnce) {
        counts.firstAnswers[type][type] = right;
        counts.firstAnswers[type][0] = 5 - right;
    }
    const auto practise = history::scalesToPractise(counts);
    ASSERT_EQ(practise.size(), 3u);
    EXPECT_EQ(practise[0].type, 8);
    EXPECT_EQ(practise[1].type, 10);
    EXPECT_EQ(practise[2].type, 9);
}

TEST(HistoryFiguresOfAnEmptyStore, HoldNothing) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
    { history::AnswerDatabase store(path); }
    const history::History history = history::readHistory(path, FixtureToday);
    EXPECT_EQ(history.answerCount, 0);
    EXPECT_TRUE(history::scaleFigures(history.periods[int(Period::Total)]).empty());
}

} // namespace
