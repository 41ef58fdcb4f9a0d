// Loads the pictures that the build drew into the program's resources, so
// that start-up does not draw them or reduce their colours.
#include "ui/Glyphs.h"

#include "ui/PictureFiles.h"

#include <QImageReader>

namespace {

QImage loadPicture(const char* fileName) {
    // The pictures are PNG files: reading them as such, without guessing the
    // format, spares start-up the loading of every image format plugin.
    QImageReader reader(QStringLiteral(":/pictures/") + QLatin1String(fileName), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage questionMarkGlyph() {
    return loadPicture(pictureFiles::questionMark);
}

QImage stopGlyph() {
    return loadPicture(pictureFiles::stop);
}

QImage loudspeakerGlyph() {
    return loadPicture(pictureFiles::loudspeaker);
}

QImage exitCrossGlyph() {
    return loadPicture(pictureFiles::exitCross);
}

QImage programIcon() {
    return loadPicture(pictureFiles::programIcon);
}
