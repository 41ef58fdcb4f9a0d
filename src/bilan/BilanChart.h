// The progress chart of the results log: the mark of each series (coloured by
// its level, broken where a series has no mark), the trend of the marks, and
// the average think time on a second axis.
#pragma once

#include "results/ResultsLogReader.h"

#include <QString>

class QChart;

namespace bilan {

// Names of the chart's series, as its legend shows them.
inline constexpr QStringView MarkSeriesName = u"Note /20";
inline constexpr QStringView TrendSeriesName = u"Moyenne des 10 dernières séries";
inline constexpr QStringView ThinkTimeSeriesName = u"Réflexion moyenne (s)";
inline constexpr QStringView NoLevelName = u"Sans niveau";

// The legend name of a level's points: "4 gammes" for level 1, NoLevelName for 0.
QString levelName(int level);

// A new chart of series (at least one), series number n (from 1, in file
// order) at x = n. The caller owns it.
QChart* makeBilanChart(const std::vector<results::SeriesRecord>& series);

// What a point's tooltip says of series number (from 1).
QString seriesTooltip(const results::SeriesRecord& series, int number);

} // namespace bilan
