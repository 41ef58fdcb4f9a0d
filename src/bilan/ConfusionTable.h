// The confusion matrix of one period as a table: scales asked in rows, the
// answers given in columns (and a give-up column), each count on a colour
// that deepens with it, the right answers (the diagonal) in green and bold;
// the headers name the scales.
#pragma once

#include "history/ScaleFigures.h"

class QTableWidget;

namespace bilan {

inline constexpr QStringView GiveUpColumnName = u"Abandon";

// The height of a row of table, in the matrix and the figures alike: a line
// of its text and a margin.
int rowHeightFor(const QTableWidget& table);

// Fills table with the counts of period: a row for each scale asked, a
// column for each scale asked or given as an answer.
void fillConfusionTable(QTableWidget& table, const history::PeriodCounts& period);

} // namespace bilan
