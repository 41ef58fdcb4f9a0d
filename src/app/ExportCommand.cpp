/*
 * Obtains the export function from the history module and hands it the store's path and the
 * destination; without it, the reason goes to stderr with status 1.
 */
#include "app/ExportCommand.h"

#include "history/AnswerRecorder.h"
#include "history/HistoryModule.h"

#include <QTextStream>

namespace app {

int exportHistory(const QString& outPath) {
    QString failure;
    const history::ExportAnswers exportAnswers = history::loadExportAnswers(&failure);
    if (exportAnswers == nullptr) {
        QTextStream(stderr) << QStringLiteral("gammes : %1\n").arg(failure);
        return 1;
    }
    const QString storePath = history::historyPath();
    return exportAnswers(&storePath, &outPath);
}

} // namespace app
