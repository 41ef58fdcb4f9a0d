// Loads the pictures that the build drew into the program's resources, so
// that start-up does not draw them or reduce their colours.
#include "ui/Glyphs.h"

#include "ui/PictureFiles.h"

namespace {

QImage loadPicture(const char* fileName) {
    return QImage(QStringLiteral(":/pictures/") + QLatin1String(fileName));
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
