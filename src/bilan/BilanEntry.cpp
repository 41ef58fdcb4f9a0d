/*
 * Builds the progress display either as a window with two tabs or as a PNG image. Both ways read
 * the same results log and answer history but treat failures differently. The window turns a
 * missing or unreadable file into a message inside its tab, so the other tab stays usable. The
 * image way lets the failure travel up as an exception, prints it and returns 1 without touching
 * the target file.
 */
#include "bilan/BilanEntry.h"

#include "bilan/BilanView.h"
#include "bilan/ScaleView.h"
#include "history/AnswerRecorder.h"
#include "history/StorePlace.h"
#include "platform/files/TextFile.h"
#include "results/ResultsFile.h"

#include <QApplication>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextStream>
#include <memory>

namespace bilan {
namespace {

const QSize ImageSize(1200, 600);

QString resultsPath() {
    return results::resultsFilePath(results::resultsDirectory());
}

BilanView* makeSeriesView() {
    const QString path = resultsPath();
    if (!platform::FileExists(path)) {
        return new BilanView(
            QStringLiteral("Aucun résultat pour l'instant : le fichier %1 n'existe pas encore. "
                           "Il est créé à la fin de la première série.")
                .arg(path));
    }
    // The file exists but reading it can still fail; the error text then takes the chart's place
    // in the tab.
    try {
        return new BilanView(results::readResultsLog(path));
    } catch (const platform::FileError& error) {
        return new BilanView(QString::fromUtf8(error.what()));
    }
}

// The per-scale view of the answer history; throws StoreFailure when the
// history cannot be read, or is not a regular file (looked at before it is
// opened: a FIFO would hold the read).
ScaleView* makeScaleView(const QString& path) {
    if (history::storePlace(path) == history::StorePlace::Missing) {
        return new ScaleView(
            QStringLiteral("Aucune réponse enregistrée pour l'instant : le fichier "
                           "%1 n'existe pas encore. Il est créé à la première "
                           "réponse donnée.")
                .arg(path));
    }
    return new ScaleView(history::readHistory(path, QDate::currentDate()));
}

ScaleView* makeScaleViewOrMessage() {
    const QString path = history::historyPath();
    try {
        return makeScaleView(path);
    } catch (const history::StoreFailure& error) {
        return new ScaleView(QStringLiteral("L'historique %1 ne peut être lu : %2")
                                 .arg(path, QString::fromUtf8(error.what())));
    }
}

// The per-scale view for an image: a missing or unreadable history is a
// failure (StoreFailure) whose text names the store and the reason.
ScaleView* makeScaleViewForImage(const QString& path) {
    try {
        // Checked here although makeScaleView looks again: for a missing store that function
        // returns a widget with a message, which would otherwise be saved as a picture with status
        // 0.
        if (history::storePlace(path) == history::StorePlace::RegularFile) {
            return makeScaleView(path);
        }
    } catch (const history::StoreFailure& error) {
        throw history::StoreFailure(QStringLiteral("L'historique %1 ne peut être lu : %2")
                                        .arg(path, QString::fromUtf8(error.what()))
                                        .toStdString());
    }
    // Thrown outside the try block, so that the handler above does not wrap it in a second "ne
    // peut être lu" text.
    throw history::StoreFailure(
        QStringLiteral("aucune réponse enregistrée : le fichier %1 n'existe pas")
            .arg(path)
            .toStdString());
}

int showWindow(bool perScale) {
    // Lives on the stack until the event loop returns; addTab hands it both views, which are
    // destroyed with it.
    QTabWidget window;
    window.setWindowTitle(BilanTitle.toString());
    window.addTab(makeSeriesView(), QStringLiteral("Séries"));
    window.addTab(makeScaleViewOrMessage(), PerScaleTabName.toString());
    // The indexes follow the order of the addTab calls above: 0 for the series, 1 for the scales.
    window.setCurrentIndex(perScale ? 1 : 0);
    window.resize(1200, 600);
    window.show();
    return QApplication::exec();
}

int writeImage(const QString& pngPath, bool perScale) {
    QTextStream err(stderr);
    std::unique_ptr<QWidget> picture;
    try {
        if (perScale) {
            const QString path = history::historyPath();
            picture.reset(makeScaleViewForImage(path));
        } else {
            // A log that is read but holds no series is no failure: the image then shows the
            // message of makeBilanPicture.
            picture.reset(makeBilanPicture(results::readResultsLog(resultsPath())));
        }
    } catch (const std::runtime_error& error) {
        err << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
    // The widget is never shown, so nothing else gives it a size; grab renders it at the size set
    // here.
    picture->resize(ImageSize);
    const QImage image = picture->grab().toImage();
    // Written whole or not at all: a failed write leaves no half image.
    QSaveFile file(pngPath);
    // The order matters: commit runs only after the PNG was encoded in full, and a file left
    // uncommitted is discarded, which keeps an earlier image at that path.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        err << QStringLiteral("Ne peut écrire l'image %1").arg(pngPath) << '\n';
        return 1;
    }
    return 0;
}

} // namespace
} // namespace bilan

// Defined outside the namespace with the C linkage of its declaration, so that its symbol is the
// plain name held in RunBilanSymbol.
int runBilan(const QString* pngPath, bool perScale) {
    return pngPath == nullptr ? bilan::showWindow(perScale) : bilan::writeImage(*pngPath, perScale);
}
