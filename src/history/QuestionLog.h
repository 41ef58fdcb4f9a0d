// Turns what happens to the window's questions into history records: the
// series a question belongs to, whether an answer is the question's first,
// how often it was replayed, and when. Handed to the answer recorder.
#pragma once

#include "history/AnswerRecord.h"

#include <QDateTime>
#include <functional>

namespace history {

class QuestionLog {
public:
    using AnswerSink = std::function<void(const AnswerRecord&)>;
    using SeriesEndSink = std::function<void(const SeriesEnd&)>;

    // Records go to the process-wide answer recorder.
    QuestionLog();
    QuestionLog(AnswerSink answers, SeriesEndSink seriesEnds);

    // A question of scale type asked on tonic was put at level, played with
    // the General MIDI program instrument, in a targeted practice or not, at
    // moment (local time). The first question of a series begins it.
    void questionAsked(int level, int asked, int tonic, int instrument, bool targeted,
                       const QDateTime& moment);
    void replayed();
    // An answer to the open question: a scale type, or GaveUp; thinkSeconds
    // as the score panel counts them.
    void answered(int answered, double thinkSeconds, const QDateTime& moment);
    // The series ends (a level chosen, the score reset, the program closing);
    // logged when its line is in the results log. Nothing is recorded of a
    // series without answers.
    void seriesEnded(bool logged, const QDateTime& moment);

private:
    AnswerSink answers_;
    SeriesEndSink seriesEnds_;
    SeriesNumber series_ = 0;
    bool seriesOpen_ = false;
    bool seriesAnswered_ = false;
    std::int64_t seriesStartedUtcMs_ = 0;
    int level_ = 0;
    int asked_ = 0;
    int tonic_ = 0;
    int instrument_ = 0;
    bool targeted_ = false;
    int answerCount_ = 0;
    int replays_ = 0;
};

} // namespace history
