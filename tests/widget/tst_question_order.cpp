// The question order: a shuffle holds each of the sixteen scale types once,
// and a shuffle started ahead of time is what the next shuffle gives, once.
#include "QuizFixture.h"
#include "quiz/QuestionOrder.h"
#include "quiz/QuizState.h"

#include <QTest>
#include <algorithm>
#include <numeric>

namespace {

using OrderEntries = std::array<int, quiz::OrderSize + 1>;

const QDateTime Morning(QDate(2026, 12, 17), QTime(9, 30, 12, 345));

} // namespace

class QuestionOrderTest : public ProgramTest {
    Q_OBJECT

    // The order a shuffle gives when it starts at that moment.
    OrderEntries shuffledAt(const QDateTime& moment) {
        environment->clock.changeWallClock(moment);
        form->permute(16);
        return quiz::Order;
    }

private slots:
    void aShuffleHoldsEachScaleTypeOnce_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 17), QTime(0, 0));
        QTest::newRow("morning") << Morning;
        QTest::newRow("just before midnight")
            << QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59, 995));
    }

    void aShuffleHoldsEachScaleTypeOnce() {
        QFETCH(QDateTime, moment);
        quiz::OrderPos = 9;
        const OrderEntries order = shuffledAt(moment);
        std::vector<int> types(order.begin() + 1, order.begin() + 17);
        std::sort(types.begin(), types.end());
        std::vector<int> expected(16);
        std::iota(expected.begin(), expected.end(), 1);
        QCOMPARE(types, expected);
        QVERIFY(std::all_of(order.begin() + 17, order.end(),
                            [](int entry) { return entry == quiz::Unfilled; }));
        QCOMPARE(quiz::OrderPos, 1);
    }

    void theShuffleStartedAheadIsTakenByTheNextOneOnly() {
        const OrderEntries atMorning = shuffledAt(Morning);
        QVERIFY(shuffledAt(Morning.addMSecs(16)) != atMorning);

        environment->clock.changeWallClock(Morning);
        quiz::shuffleAhead();
        form->permute(16);
        QCOMPARE(quiz::Order, atMorning);

        // The next shuffle is made afresh, from the clock as it then reads.
        const QDateTime next = environment->clock.localNow();
        form->permute(16);
        const OrderEntries fresh = quiz::Order;
        QCOMPARE(shuffledAt(next), fresh);
        QVERIFY(fresh != atMorning);
    }
};

QTEST_MAIN(QuestionOrderTest)
#include "tst_question_order.moc"
