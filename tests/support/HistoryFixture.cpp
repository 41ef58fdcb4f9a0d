#include "HistoryFixture.h"

#include "history/AnswerDatabase.h"

#include <QDateTime>
#include <QTimeZone>

history::AnswerRecord fixtureAnswer(history::SeriesNumber series, const QDate& day, int second,
                                    int asked, int answered, bool first, double thinkSeconds) {
    history::AnswerRecord answer;
    answer.series = series;
    const QDateTime start(day, QTime(10, 0), QTimeZone::utc());
    answer.seriesStartedUtcMs = start.toMSecsSinceEpoch();
    answer.answeredUtcMs = start.addSecs(second).toMSecsSinceEpoch();
    answer.localDate = history::localDateNumber(day);
    answer.level = 5;
    answer.asked = asked;
    answer.tonic = 60;
    answer.answered = answered;
    answer.firstAnswer = first;
    answer.thinkSeconds = thinkSeconds;
    return answer;
}

void writeFixtureStore(const QString& path) {
    history::AnswerDatabase store(path);
    const QDate tenDaysAgo = FixtureToday.addDays(-10);
    const QDate threeDaysAgo = FixtureToday.addDays(-3);
    store.record(fixtureAnswer(1, tenDaysAgo, 10, 1, 1, true, 3));
    store.record(fixtureAnswer(1, tenDaysAgo, 20, 2, 3, true, 4));
    store.record(fixtureAnswer(1, tenDaysAgo, 30, 2, 2, false, 7));
    store.endSeries({1, tenDaysAgo.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch(), true});
    int second = 0;
    for (const int wrong : {6, 6, 7, 6, 6}) {
        store.record(fixtureAnswer(2, threeDaysAgo, ++second, 5, wrong, true));
        store.record(fixtureAnswer(2, threeDaysAgo, ++second, 5, 5, false, 5));
    }
    store.record(fixtureAnswer(2, threeDaysAgo, ++second, 5, 5, true, 1));
    store.record(fixtureAnswer(3, FixtureToday, 10, 2, history::GaveUp, true, 9));
    store.record(fixtureAnswer(3, FixtureToday, 20, 1, 1, true, 2));
}
