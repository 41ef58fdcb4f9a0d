#include "bilan/BilanEntry.h"

#include "bilan/BilanView.h"
#include "platform/files/TextFile.h"
#include "results/ResultsFile.h"

#include <QApplication>
#include <QSaveFile>
#include <QTextStream>
#include <memory>

namespace bilan {
namespace {

const QSize ImageSize(1200, 600);

QString resultsPath() {
    return results::resultsFilePath(results::resultsDirectory());
}

int showWindow() {
    const QString path = resultsPath();
    std::unique_ptr<BilanView> view;
    if (!platform::FileExists(path)) {
        view = std::make_unique<BilanView>(
            QStringLiteral("Aucun résultat pour l'instant : le fichier %1 n'existe pas encore. "
                           "Il est créé à la fin de la première série.")
                .arg(path));
    } else {
        try {
            view = std::make_unique<BilanView>(results::readResultsLog(path));
        } catch (const platform::FileError& error) {
            view = std::make_unique<BilanView>(QString::fromUtf8(error.what()));
        }
    }
    view->show();
    return QApplication::exec();
}

int writeImage(const QString& pngPath) {
    QTextStream err(stderr);
    results::ResultsLog log;
    try {
        log = results::readResultsLog(resultsPath());
    } catch (const platform::FileError& error) {
        err << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
    std::unique_ptr<QWidget> picture(makeBilanPicture(log));
    picture->resize(ImageSize);
    const QImage image = picture->grab().toImage();
    // Written whole or not at all: a failed write leaves no half image.
    QSaveFile file(pngPath);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        err << QStringLiteral("Ne peut écrire l'image %1").arg(pngPath) << '\n';
        return 1;
    }
    return 0;
}

} // namespace
} // namespace bilan

int runBilan(const QString* pngPath) {
    return pngPath == nullptr ? bilan::showWindow() : bilan::writeImage(*pngPath);
}
