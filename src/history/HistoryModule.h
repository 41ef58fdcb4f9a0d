// Loads the history module (libgammes_history.so), which holds SQLite and the
// answer store, from its place beside the program's other modules.
#pragma once

#include "history/AnswerStore.h"

namespace history {

// The module's entry points; null, with *failure set, when it cannot be loaded.
OpenAnswerStore loadOpenAnswerStore(QString* failure);
ExportAnswers loadExportAnswers(QString* failure);

} // namespace history
