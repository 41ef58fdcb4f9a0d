// --export FILE: the answer history as CSV, through the history module.
#pragma once

#include <QString>

namespace app {

// Returns the exit status: 0, or 1 with a message on the standard error.
int exportHistory(const QString& outPath);

} // namespace app
