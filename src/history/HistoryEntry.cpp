// The entry points of the history module: the answer store for the program's
// recorder, and the CSV export of --export.
#include "history/AnswerDatabase.h"
#include "history/AnswerStore.h"
#include "history/CsvExport.h"
#include "history/StorePlace.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

history::AnswerStore* openAnswerStore(const QString* path, QString* failure) {
    try {
        return new history::AnswerDatabase(*path);
    } catch (const history::StoreFailure& error) {
        *failure = QString::fromUtf8(error.what());
        return nullptr;
    }
}

int exportAnswers(const QString* storePath, const QString* outPath) {
    QTextStream err(stderr);
    try {
        // Looked at before anything is opened: a FIFO would hold the read,
        // and nothing is written for a store that cannot be read.
        if (history::storePlace(*storePath) == history::StorePlace::Missing) {
            err << QStringLiteral(
                       "gammes : aucune réponse enregistrée : le fichier %1 n'existe pas.\n")
                       .arg(*storePath);
            return 1;
        }
        if (*outPath == QStringLiteral("-")) {
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly)) {
                throw std::runtime_error(out.errorString().toStdString());
            }
            history::writeAnswersCsv(*storePath, out);
            if (!out.flush()) {
                throw std::runtime_error(out.errorString().toStdString());
            }
            return 0;
        }
        // Written whole or not at all.
        QSaveFile out(*outPath);
        if (!out.open(QIODevice::WriteOnly)) {
            throw std::runtime_error(out.errorString().toStdString());
        }
        history::writeAnswersCsv(*storePath, out);
        if (!out.commit()) {
            throw std::runtime_error(out.errorString().toStdString());
        }
        return 0;
    } catch (const history::StoreFailure& error) {
        err << QStringLiteral("gammes : l'historique %1 ne peut être lu : %2\n")
                   .arg(*storePath, QString::fromUtf8(error.what()));
    } catch (const std::runtime_error& error) {
        err << QStringLiteral("gammes : ne peut écrire %1 : %2\n")
                   .arg(*outPath, QString::fromUtf8(error.what()));
    }
    return 1;
}
