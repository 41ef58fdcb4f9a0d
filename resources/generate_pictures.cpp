// Build tool: draws the window's pictures once and writes them as PNG files,
// palette-exact, for the program's resources; also writes the program icon
// enlarged by nearest-pixel steps for the desktop's icon theme.
// Usage: generate_pictures OUTPUT_DIRECTORY
#include "ui/GlyphDrawing.h"
#include "ui/PictureFiles.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Each pixel of the result takes the colour of the source pixel it falls on,
// so the enlarged icon keeps the icon's palette and crisp edges.
QImage enlargedByNearestPixel(const QImage& picture, int size) {
    QImage result(size, size, picture.format());
    result.setColorTable(picture.colorTable());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            result.setPixel(
                x, y, picture.pixelIndex(x * picture.width() / size, y * picture.height() / size));
    }
    return result;
}

bool write(const QImage& picture, const QDir& directory, const QString& fileName) {
    const QString path = directory.filePath(fileName);
    if (picture.isNull() || !picture.save(path, "PNG")) {
        std::fprintf(stderr, "generate_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // The STOP lettering needs the toolkit's fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_pictures OUTPUT_DIRECTORY\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.mkpath(QStringLiteral(".")))
        return 1;

    const QImage icon = drawProgramIcon();
    bool written = write(drawQuestionMarkGlyph(), directory, pictureFiles::questionMark) &&
                   write(drawStopGlyph(), directory, pictureFiles::stop) &&
                   write(drawLoudspeakerGlyph(), directory, pictureFiles::loudspeaker) &&
                   write(drawExitCrossGlyph(), directory, pictureFiles::exitCross) &&
                   write(icon, directory, pictureFiles::programIcon);
    for (const int size : {48, 64, 128, 256}) {
        written = written && write(enlargedByNearestPixel(icon, size), directory,
                                   QStringLiteral("program-icon-%1.png").arg(size));
    }
    return written ? 0 : 1;
}
