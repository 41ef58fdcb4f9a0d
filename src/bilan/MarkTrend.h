// The trend of the marks: their moving average over the last series.
#pragma once

#include "results/ResultsLogReader.h"

#include <optional>
#include <vector>

namespace bilan {

inline constexpr int TrendSeriesCount = 10;

// For each series, the mean of the marks among it and the series before it,
// TrendSeriesCount in all; series without a mark do not count. Nothing where
// none of them has a mark.
std::vector<std::optional<double>> markTrend(const std::vector<results::SeriesRecord>& series);

} // namespace bilan
