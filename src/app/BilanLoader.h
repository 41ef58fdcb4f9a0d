// Starts the progress chart: loads its module, kept beside the program, only
// when asked for, and runs it.
#pragma once

#include <QString>
#include <optional>

namespace app {

// Shows the chart window until it closes, or writes the chart to pngPath;
// perScale: the per-scale view rather than the series chart.
// Returns the exit status; 1, with a message on the standard error, when the
// module cannot be loaded. The application object must exist.
int startBilan(const std::optional<QString>& pngPath, bool perScale);

} // namespace app
