#include "bilan/MarkTrend.h"

namespace bilan {

std::vector<std::optional<double>> markTrend(const std::vector<results::SeriesRecord>& series) {
    std::vector<std::optional<double>> trend;
    trend.reserve(series.size());
    // A running sum over the window, so that each series costs the same.
    double sum = 0;
    int marked = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (series[i].mark) {
            sum += *series[i].mark;
            ++marked;
        }
        if (i >= TrendSeriesCount && series[i - TrendSeriesCount].mark) {
            sum -= *series[i - TrendSeriesCount].mark;
            --marked;
        }
        if (marked == 0) {
            sum = 0; // no rounding left over from marks that left the window
        }
        trend.push_back(marked > 0 ? std::optional<double>(sum / marked) : std::nullopt);
    }
    return trend;
}

} // namespace bilan
