// What the history keeps of one answer and of one series: plain data that
// the window hands over and the answer store writes.
#pragma once

#include <QDate>
#include <cstdint>

namespace history {

// Numbers a series within one run of the program; the store gives it a
// number of its own in the file.
using SeriesNumber = std::int64_t;

// One answer to a question: a wrong one (the question stays open), the right
// one, or a give-up.
struct AnswerRecord {
    SeriesNumber series = 0;
    // When the series began: the moment its first question was asked.
    std::int64_t seriesStartedUtcMs = 0;
    // When the answer was given, and the learner's local date then (yyyymmdd).
    std::int64_t answeredUtcMs = 0;
    std::int32_t localDate = 0;
    std::int32_t level = 0;
    std::int32_t asked = 0; // scale type 1..16
    std::int32_t tonic = 0; // MIDI note
    // The scale type answered, 1..16; GaveUp for a give-up.
    std::int32_t answered = 0;
    bool firstAnswer = false;
    // Seconds from the question to this answer, as the score panel counts them.
    double thinkSeconds = 0;
    // How many times the question was played again before this answer.
    std::int32_t replays = 0;
    // The General MIDI program of the timbre the scale was played with; 0 is
    // the piano.
    std::int32_t instrument = 0;
    // The answer's series is a targeted practice.
    bool targeted = false;

    bool operator==(const AnswerRecord&) const = default;
};

inline constexpr std::int32_t GaveUp = 0;

// A date as the store keeps it: yyyymmdd.
inline std::int32_t localDateNumber(const QDate& date) {
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// The end of a series that holds answers, and whether its line reached the results log.
struct SeriesEnd {
    SeriesNumber series = 0;
    std::int64_t endedUtcMs = 0;
    bool logged = false;

    bool operator==(const SeriesEnd&) const = default;
};

} // namespace history
