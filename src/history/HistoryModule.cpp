#include "history/HistoryModule.h"

#include <QFileInfo>
#include <QLibrary>

namespace history {
namespace {

QFunctionPointer resolve(const char* symbol, QString* failure) {
    // The module's place is relative to the program's, as installed and in
    // the build tree. It stays loaded: the store's code lives in it.
    const QString programDirectory =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    QLibrary module(programDirectory + QStringLiteral("/" HISTORY_MODULE_FROM_PROGRAM));
    const QFunctionPointer function = module.resolve(symbol);
    if (function == nullptr) {
        *failure = QStringLiteral("le module de l'historique ne se charge pas (%1)")
                       .arg(module.errorString());
    }
    return function;
}

} // namespace

OpenAnswerStore loadOpenAnswerStore(QString* failure) {
    return reinterpret_cast<OpenAnswerStore>(resolve(OpenAnswerStoreSymbol, failure));
}

ExportAnswers loadExportAnswers(QString* failure) {
    return reinterpret_cast<ExportAnswers>(resolve(ExportAnswersSymbol, failure));
}

} // namespace history
