// The per-scale figures of the answer history: for each period, what was
// asked and answered, and from it each scale's figures, the confusion matrix
// and the scales to practise.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace history {

enum class Period { LastSeries, Today, LastSevenDays, Total };
inline constexpr int PeriodCount = 4;
inline constexpr int ScaleCount = 16;

// Answers of one period. Index 1..16 is a scale type; answered index 0 is a
// give-up (index 0 of asked is unused).
struct PeriodCounts {
    using Matrix = std::array<std::array<std::int64_t, ScaleCount + 1>, ScaleCount + 1>;
    // [asked][answered]: every answer, and the first answer of each question.
    Matrix answers{};
    Matrix firstAnswers{};
    // Think time summed over the answers that closed a question (the right
    // one, or a give-up), and how many there were, by scale asked.
    std::array<double, ScaleCount + 1> closingThinkSeconds{};
    std::array<std::int64_t, ScaleCount + 1> closingAnswers{};
};

struct ScaleFigure {
    int type = 0;
    std::int64_t asked = 0;
    // Share of the questions answered right at once, 0..1.
    double firstRightShare = 0;
    // Average think time of the closed questions; negative when none closed.
    double averageThinkSeconds = -1;
    // The wrong answer given most often for it (the lower type on a tie);
    // 0 when it was never taken for another.
    int mostOftenTakenFor = 0;
};

// The scales asked at least once in the period, in type order.
std::vector<ScaleFigure> scaleFigures(const PeriodCounts& counts);

// At most three scales to practise: the lowest first-answer shares among
// those asked at least MinimumAsked times, lowest first (the lower type on a tie).
inline constexpr std::int64_t MinimumAsked = 5;
std::vector<ScaleFigure> scalesToPractise(const PeriodCounts& counts);

struct History {
    std::array<PeriodCounts, PeriodCount> periods{};
    std::int64_t answerCount = 0;
};

// Reads the store at path, without writing to it, with today as the
// learner's local date. Throws StoreFailure when it cannot be read.
History readHistory(const QString& path, const QDate& today);

} // namespace history
