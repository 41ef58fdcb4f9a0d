/*
 * Holds the state of the open series and its current question, and copies it into a record for
 * each answer before handing that to a sink. A question opens a series when none is open, and
 * answers arriving outside a series are dropped. Ending the series closes it, so that the next
 * question opens another.
 */
#include "history/QuestionLog.h"

#include "history/AnswerRecorder.h"

namespace history {

QuestionLog::QuestionLog()
    : QuestionLog([](const AnswerRecord& answer) { answerRecorder().record(answer); },
                  [](const SeriesEnd& end) { answerRecorder().endSeries(end); }) {}

QuestionLog::QuestionLog(AnswerSink answers, SeriesEndSink seriesEnds)
    : answers_(std::move(answers)), seriesEnds_(std::move(seriesEnds)) {}

void QuestionLog::questionAsked(int level, int asked, int tonic, int instrument, bool targeted,
                                const QDateTime& moment) {
    // Later questions of the series keep its number and start time; series_ starts at 0, so the
    // first series is number 1.
    if (!seriesOpen_) {
        seriesOpen_ = true;
        seriesAnswered_ = false;
        ++series_;
        seriesStartedUtcMs_ = moment.toMSecsSinceEpoch();
    }
    level_ = level;
    asked_ = asked;
    tonic_ = tonic;
    instrument_ = instrument;
    targeted_ = targeted;
    // Both counts belong to one question; without this reset, the next question's opening answer
    // would not be marked as first.
    answerCount_ = 0;
    replays_ = 0;
}

void QuestionLog::replayed() {
    ++replays_;
}

void QuestionLog::answered(int answered, double thinkSeconds, const QDateTime& moment) {
    if (!seriesOpen_) {
        return;
    }
    AnswerRecord record;
    record.series = series_;
    record.seriesStartedUtcMs = seriesStartedUtcMs_;
    record.answeredUtcMs = moment.toMSecsSinceEpoch();
    record.localDate = localDateNumber(moment.date());
    record.level = level_;
    record.asked = asked_;
    record.tonic = tonic_;
    record.answered = answered;
    // Read before the increment below: two answers to one question give true, then false.
    record.firstAnswer = answerCount_ == 0;
    record.thinkSeconds = thinkSeconds;
    record.replays = replays_;
    record.instrument = instrument_;
    record.targeted = targeted_;
    ++answerCount_;
    seriesAnswered_ = true;
    answers_(record);
}

void QuestionLog::seriesEnded(bool logged, const QDateTime& moment) {
    // A series closed without answers sends no end, but its number stays used.
    if (seriesOpen_ && seriesAnswered_) {
        seriesEnds_({series_, moment.toMSecsSinceEpoch(), logged});
    }
    seriesOpen_ = false;
}

} // namespace history
