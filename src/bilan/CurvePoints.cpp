/*
 * Reduces a long curve to a bounded number of points while keeping its peaks and its gaps. The
 * group size computed from the number of series is meant to be passed to the function that builds
 * the runs.
 */
#include "bilan/CurvePoints.h"

namespace bilan {

int groupSizeFor(std::size_t seriesCount) {
    // Rounds up: 1000 series give 1, 1001 give 2. The floor of 1 covers zero series, since
    // curveRuns needs a positive step to advance.
    return static_cast<int>(std::max<std::size_t>(1, (seriesCount + MaxGroups - 1) / MaxGroups));
}

std::vector<QList<QPointF>> curveRuns(const std::vector<std::optional<double>>& values,
                                      int groupSize) {
    std::vector<QList<QPointF>> runs(1);
    const auto point = [](std::size_t index, double value) {
        return QPointF(static_cast<double>(index + 1), value);
    };
    const std::size_t size = static_cast<std::size_t>(groupSize);
    for (std::size_t first = 0; first < values.size(); first += size) {
        const std::size_t end = std::min(values.size(), first + size);
        std::optional<std::size_t> lowest;
        std::optional<std::size_t> highest;
        for (std::size_t i = first; i < end; ++i) {
            if (!values[i]) {
                continue;
            }
            if (!lowest || *values[i] < *values[*lowest]) {
                lowest = i;
            }
            if (!highest || *values[i] > *values[*highest]) {
                highest = i;
            }
        }
        // A new run starts only after one that has points, so gaps in a row leave no empty runs.
        if (!lowest) {
            if (!runs.back().isEmpty()) {
                runs.emplace_back();
            }
            continue;
        }
        // Values 5, 9, 2 in one group give the 9, then the 2; equal values give a single point.
        const std::size_t earlier = std::min(*lowest, *highest);
        const std::size_t later = std::max(*lowest, *highest);
        runs.back().append(point(earlier, *values[earlier]));
        if (later != earlier) {
            runs.back().append(point(later, *values[later]));
        }
    }
    if (runs.back().isEmpty()) {
        runs.pop_back();
    }
    return runs;
}

} // namespace bilan
