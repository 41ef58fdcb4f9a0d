// The points drawn for a curve that has at most one value per series (series
// n at x = n): every value while the series are few, and the lowest and
// highest value of each group of series once they outnumber the pixels.
#pragma once

#include <QList>
#include <QPointF>
#include <optional>
#include <vector>

namespace bilan {

// Above this many series, series are grouped so that no curve has more
// groups than this (a little under the width of the chart's image).
inline constexpr std::size_t MaxGroups = 1000;

// How many consecutive series share a group: 1 up to MaxGroups series.
int groupSizeFor(std::size_t seriesCount);

// The runs of points of a curve, one value (or none) per series. With a
// group size of 1 each value is a point and each series without a value ends
// a run. With a larger size each group of that many series gives its lowest
// and its highest value, in file order, so that the line drawn through them
// covers the same pixels as one through every value; a group without any
// value ends a run.
std::vector<QList<QPointF>> curveRuns(const std::vector<std::optional<double>>& values,
                                      int groupSize);

} // namespace bilan
