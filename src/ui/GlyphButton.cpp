// A push button that shows a glyph and no text.
#include "ui/GlyphButton.h"

#include <QIcon>
#include <QPixmap>

GlyphButton::GlyphButton(QWidget* parent) : QPushButton(parent) {}

void GlyphButton::setGlyph(const QImage& glyph, int imageCount) {
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
    QImage masked = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        for (int x = 0; x < masked.width(); ++x) {
            if (masked.pixel(x, y) == transparent) {
                masked.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }

    const QSize imageSize(masked.width() / imageCount, masked.height());
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(masked.copy(QRect(QPoint(0, 0), imageSize))), QIcon::Normal);
    // A second image is the glyph's own greyed look; with one image the
    // style greys the first.
    if (imageCount > 1) {
        icon.addPixmap(
            QPixmap::fromImage(masked.copy(QRect(QPoint(imageSize.width(), 0), imageSize))),
            QIcon::Disabled);
    }
    setIcon(icon);
    setIconSize(imageSize);
}
