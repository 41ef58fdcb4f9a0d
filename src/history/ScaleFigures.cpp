/*
 * Reads the answer store into count matrices, one set for each period, and derives the figures of
 * each scale from them. readHistory checks the path, opens the file read-only and runs the period
 * queries in one transaction, while readPeriod adds the grouped rows to the matrices. scaleFigures
 * and scalesToPractise then work on those counts alone, without the database, the second by
 * filtering and sorting what the first returns.
 */
#include "history/ScaleFigures.h"

#include "history/AnswerRecord.h"
#include "history/Schema.h"
#include "history/Sqlite.h"
#include "history/StorePlace.h"

#include <algorithm>

namespace history {
namespace {

// Each period's answers grouped by scale asked, answer and first answer;
// the group by follows the index on those columns, so that no answer is
// sorted. The last series is the latest with answers.
constexpr std::array<const char*, PeriodCount> PeriodQueries{
    "SELECT asked, answered, first_answer, COUNT(*), TOTAL(think_seconds) FROM answer "
    "WHERE series_id = (SELECT MAX(series_id) FROM answer) GROUP BY asked, answered, first_answer",
    "SELECT asked, answered, first_answer, COUNT(*), TOTAL(think_seconds) FROM answer "
    "WHERE local_date = ?1 GROUP BY asked, answered, first_answer",
    "SELECT asked, answered, first_answer, COUNT(*), TOTAL(think_seconds) FROM answer "
    "WHERE local_date BETWEEN ?2 AND ?1 GROUP BY asked, answered, first_answer",
    "SELECT asked, answered, first_answer, COUNT(*), TOTAL(think_seconds) FROM answer "
    "GROUP BY asked, answered, first_answer",
};

PeriodCounts readPeriod(Connection& connection, const char* query, const QDate& today) {
    PeriodCounts counts;
    Statement select(connection.handle(), query);
    // ?1 is today, ?2 the first of the last seven days.
    if (select.parameterCount() >= 1) {
        select.bind(1, std::int64_t{localDateNumber(today)});
    }
    if (select.parameterCount() >= 2) {
        // BETWEEN includes both ends, so six days back makes seven days: for the 10th, the 4th to
        // the 10th.
        select.bind(2, std::int64_t{localDateNumber(today.addDays(-6))});
    }
    while (select.step()) {
        const auto asked = select.integer(0);
        // A give-up is stored as NULL and counted in column 0, which no scale type uses.
        const auto answered = select.isNull(1) ? 0 : select.integer(1);
        // Both values index fixed arrays below, so a row outside their range is skipped before it
        // can reach them.
        if (asked < 1 || asked > ScaleCount || answered < 0 || answered > ScaleCount) {
            continue;
        }
        const std::int64_t count = select.integer(3);
        counts.answers[asked][answered] += count;
        if (select.integer(2) != 0) {
            counts.firstAnswers[asked][answered] += count;
        }
        // A wrong answer leaves the question open, so its think time stays out of the average; a
        // right answer or a give-up closes it.
        if (answered == asked || answered == 0) {
            counts.closingThinkSeconds[asked] += select.real(4);
            counts.closingAnswers[asked] += count;
        }
    }
    return counts;
}

} // namespace

std::vector<ScaleFigure> scaleFigures(const PeriodCounts& counts) {
    std::vector<ScaleFigure> figures;
    for (int type = 1; type <= ScaleCount; ++type) {
        ScaleFigure figure;
        figure.type = type;
        // Questions are counted by their first answers, so one that took three tries counts once.
        // With 3 right first answers, 1 wrong and 1 give-up, asked is 5 and the share 0.6.
        for (int answered = 0; answered <= ScaleCount; ++answered) {
            figure.asked += counts.firstAnswers[type][answered];
        }
        // Leaves out scales without questions, and keeps the division below from having a zero
        // divisor.
        if (figure.asked == 0) {
            continue;
        }
        figure.firstRightShare = static_cast<double>(counts.firstAnswers[type][type]) /
                                 static_cast<double>(figure.asked);
        if (counts.closingAnswers[type] > 0) {
            figure.averageThinkSeconds =
                counts.closingThinkSeconds[type] / static_cast<double>(counts.closingAnswers[type]);
        }
        std::int64_t most = 0;
        // Starting at 1 keeps give-ups from counting as a confusion. The strict comparison keeps
        // the lower type on a tie: 2 answers each for types 3 and 5 leave 3.
        for (int answered = 1; answered <= ScaleCount; ++answered) {
            if (answered != type && counts.answers[type][answered] > most) {
                most = counts.answers[type][answered];
                figure.mostOftenTakenFor = answered;
            }
        }
        figures.push_back(figure);
    }
    return figures;
}

std::vector<ScaleFigure> scalesToPractise(const PeriodCounts& counts) {
    std::vector<ScaleFigure> candidates;
    for (const ScaleFigure& figure : scaleFigures(counts)) {
        if (figure.asked >= MinimumAsked) {
            candidates.push_back(figure);
        }
    }
    // The figures arrive in type order, and a stable sort keeps that order among equal shares.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ScaleFigure& a, const ScaleFigure& b) {
                         return a.firstRightShare < b.firstRightShare;
                     });
    // The minimum matters when fewer than three qualify: a plain resize to 3 would add empty
    // figures of type 0.
    candidates.resize(std::min<std::size_t>(candidates.size(), 3));
    return candidates;
}

History readHistory(const QString& path, const QDate& today) {
    // A FIFO or a device would hold the read.
    requireStoreFile(path);
    Connection connection(path, Connection::Access::ReadOnly);
    History history;
    // A file that has never held an answer may not have the tables yet.
    if (schemaVersion(connection) == 0) {
        return history;
    }
    // All four periods read one state of the file.
    connection.execute("BEGIN");
    // The number indexes both the queries and the periods, so PeriodQueries must keep the order of
    // the Period enumerators.
    for (int period = 0; period < PeriodCount; ++period) {
        history.periods[period] = readPeriod(connection, PeriodQueries[period], today);
    }
    connection.execute("COMMIT");
    // The total period takes in every series and date, so its matrix alone gives the count; rows
    // that readPeriod skipped are not in it.
    for (const auto& row : history.periods[int(Period::Total)].answers) {
        for (const std::int64_t count : row) {
            history.answerCount += count;
        }
    }
    return history;
}

} // namespace history
