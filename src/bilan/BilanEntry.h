// The entry point of the progress chart's library. The program loads that
// library only for --bilan, so that its start-up never loads the chart toolkit.
#pragma once

class QString;

// pngPath null: shows the window and returns when it closes. Otherwise writes
// the chart (perScale: the per-scale view) to that PNG file without showing
// anything. Returns the exit
// status (1, with a message on the standard error, when the results file
// cannot be read or the image cannot be written). The application object
// must exist.
extern "C" int runBilan(const QString* pngPath, bool perScale);

namespace bilan {
using RunBilan = decltype(&runBilan);
inline constexpr char RunBilanSymbol[] = "runBilan";
} // namespace bilan
