// The four bitmap buttons' glyphs, painted at their design size and then
// brought to their design colour depth.
#include "ui/GlyphDrawing.h"

#include "ui/PaletteImage.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

// One-pixel edge lines around a picture: the top row and left column in one
// colour, the right column and bottom row in another. The bottom-left pixel
// belongs to the left column, so the top-left colour is the transparent one.
void drawEdgeLines(QImage& picture, QColor topLeft, QColor bottomRight) {
    const int right = picture.width() - 1;
    const int bottom = picture.height() - 1;
    for (int x = 0; x < right; ++x) {
        picture.setPixelColor(x, 0, topLeft);
        picture.setPixelColor(x + 1, bottom, bottomRight);
    }
    for (int y = 0; y <= bottom; ++y) {
        picture.setPixelColor(0, y, topLeft);
        picture.setPixelColor(right, y, bottomRight);
    }
}

QPainterPath questionMarkShape() {
    // The centre line of the hook: a bowl over the top that turns down into
    // the stem; stroked thick with round ends, then the dot below.
    const QRectF bowl(18, 7, 28, 24);
    QPainterPath line;
    line.arcMoveTo(bowl, 168);
    line.arcTo(bowl, 168, -228);
    line.quadTo(32, 32, 32, 38);

    QPainterPathStroker stroker;
    stroker.setWidth(10);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath shape = stroker.createStroke(line);
    shape.addEllipse(QPointF(32, 53), 6, 6);
    shape.setFillRule(Qt::WindingFill);
    return shape.simplified();
}

QPainterPath questionMarkHighlight() {
    const QRectF bowl(16.5, 5.5, 28, 24);
    QPainterPath line;
    line.arcMoveTo(bowl, 160);
    line.arcTo(bowl, 160, -190);
    return line;
}

// A sans-serif face of the desktop for the word on the STOP disc.
QFont stopLetteringFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(17);
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

} // namespace

QImage drawQuestionMarkGlyph() {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(0xAD, 0xE3, 0x74));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = questionMarkShape();

        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 80, 20, 70));
        painter.drawPath(shape.translated(2.5, 2.5));

        QLinearGradient body(QPointF(14, 4), QPointF(46, 60));
        body.setColorAt(0.0, QColor(0xF2, 0x86, 0x28));
        body.setColorAt(0.4, QColor(0xC0, 0x46, 0x1A));
        body.setColorAt(1.0, QColor(0x70, 0x1E, 0x0C));
        painter.setBrush(body);
        painter.drawPath(shape);

        // The gloss: yellow to orange streaks along the upper-left side of
        // the hook and on the dot, kept inside the mark.
        painter.save();
        painter.setClipPath(shape);
        QLinearGradient gloss(QPointF(16, 4), QPointF(44, 26));
        gloss.setColorAt(0.0, QColor(0xFF, 0xF4, 0x70));
        gloss.setColorAt(1.0, QColor(0xFF, 0xA8, 0x30, 0));
        painter.setPen(QPen(QBrush(gloss), 4.5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(questionMarkHighlight());
        QRadialGradient dotGloss(QPointF(30, 50.5), 4.5);
        dotGloss.setColorAt(0.0, QColor(0xFF, 0xF4, 0x70));
        dotGloss.setColorAt(1.0, QColor(0xFF, 0xA8, 0x30, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotGloss);
        painter.drawEllipse(QPointF(30, 50.5), 4.5, 4.5);
        painter.restore();

        painter.setPen(QPen(QColor(0x4A, 0x12, 0x06), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    drawEdgeLines(picture, QColor(0x28, 0x3E, 0xFF), QColor(0x57, 0x73, 0x3A));
    return picture;
}

QImage drawStopGlyph() {
    QImage picture(64, 61, QImage::Format_RGB32);
    picture.fill(QColor(0xFF, 0xFF, 0x99));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(32, 30.5);

        painter.setPen(QPen(QColor(0xA8, 0x22, 0x00), 1.5));
        painter.setBrush(QColor(0xFF, 0x33, 0x00));
        painter.drawEllipse(centre, 27, 27);

        QPainterPath word;
        const QFont font = stopLetteringFont();
        word.addText(0, 0, font, QStringLiteral("STOP"));
        const QRectF bounds = word.boundingRect();
        word.translate(centre - bounds.center());

        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xA0, 0x78, 0xD2));
        painter.drawPath(word.translated(1.2, 1.6));
        QLinearGradient letters(QPointF(0, centre.y() - 7), QPointF(0, centre.y() + 7));
        letters.setColorAt(0.0, Qt::white);
        letters.setColorAt(0.55, Qt::white);
        letters.setColorAt(1.0, QColor(0xDD, 0xC8, 0xF4));
        painter.setBrush(letters);
        painter.drawPath(word);
    }
    drawEdgeLines(picture, QColor(153, 0, 0), QColor(0x33, 0xFF, 0x33));
    return toPaletteImage(picture, 256);
}

QImage drawLoudspeakerGlyph() {
    const QColor edgeGrey(0xA0, 0xA0, 0xA0);
    const QColor darkGrey(0x40, 0x40, 0x40);
    const QColor shadowGrey(0x80, 0x80, 0x80);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(0xC8, 0xC8, 0xC8));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn along the speaker's axis: x across the opening, y from the
        // opening toward the magnet at the lower left.
        painter.translate(38, 27);
        painter.rotate(45);

        QLinearGradient brass(QPointF(-9, 0), QPointF(9, 0));
        brass.setColorAt(0.0, QColor(0xE8, 0xBE, 0x5A));
        brass.setColorAt(0.5, QColor(0xB8, 0x86, 0x2B));
        brass.setColorAt(1.0, QColor(0x6B, 0x4A, 0x12));
        QPainterPath magnet;
        magnet.addRect(QRectF(-9, 20, 18, 11));
        magnet.addEllipse(QPointF(0, 31), 9, 4.5);
        magnet.setFillRule(Qt::WindingFill);
        painter.setPen(QPen(QColor(0x4A, 0x33, 0x0A), 1));
        painter.setBrush(brass);
        painter.drawPath(magnet.simplified());
        painter.setBrush(QColor(0xF0, 0xD0, 0x78));
        painter.drawEllipse(QPointF(0, 20), 9, 4.5);

        QLinearGradient side(QPointF(-19, 0), QPointF(19, 0));
        side.setColorAt(0.0, QColor(0xDC, 0xDC, 0xDC));
        side.setColorAt(0.5, QColor(0x9C, 0x9C, 0x9C));
        side.setColorAt(1.0, QColor(0x50, 0x50, 0x50));
        QPainterPath cone;
        cone.moveTo(-19, 0);
        cone.lineTo(-6, 20);
        cone.lineTo(6, 20);
        cone.lineTo(19, 0);
        cone.closeSubpath();
        cone.addEllipse(QPointF(0, 20), 6, 3);
        cone.setFillRule(Qt::WindingFill);
        painter.setPen(QPen(QColor(0x48, 0x48, 0x48), 1));
        painter.setBrush(side);
        painter.drawPath(cone.simplified());

        QRadialGradient inside(QPointF(-4, 3), 20);
        inside.setColorAt(0.0, QColor(0x8A, 0x8A, 0x8A));
        inside.setColorAt(0.6, QColor(0xB4, 0xB4, 0xB4));
        inside.setColorAt(1.0, QColor(0xE4, 0xE4, 0xE4));
        painter.setBrush(inside);
        painter.setPen(QPen(QColor(0x34, 0x34, 0x34), 2.6));
        painter.drawEllipse(QPointF(0, 0), 19, 9);

        QRadialGradient cap(QPointF(-2, 1), 7);
        cap.setColorAt(0.0, QColor(0x9C, 0x8C, 0xFF));
        cap.setColorAt(1.0, QColor(0x40, 0x30, 0xA8));
        painter.setPen(QPen(QColor(0x2C, 0x22, 0x70), 0.8));
        painter.setBrush(cap);
        painter.drawEllipse(QPointF(0, 2.5), 6.5, 3.2);

        // White glints on the rim and the cap: drawn without smoothing so
        // that they are pure white, the glyph's transparent colour.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(-17.5, -8, 35, 16), 105 * 16, 50 * 16);
        painter.drawPoint(QPointF(-2.5, 1.5));
    }
    // The raised panel: grey top and left edges with a white line under the
    // top edge, dark grey right and bottom edges; its bottom-left corner is
    // white, the glyph's transparent colour.
    const int last = picture.width() - 1;
    for (int i = 0; i <= last; ++i) {
        picture.setPixelColor(i, 0, edgeGrey);
        picture.setPixelColor(0, i, edgeGrey);
        picture.setPixelColor(last - 1, i, shadowGrey);
        picture.setPixelColor(i, last - 1, shadowGrey);
        picture.setPixelColor(last, i, darkGrey);
        picture.setPixelColor(i, last, darkGrey);
    }
    for (int x = 1; x < last - 1; ++x) {
        picture.setPixelColor(x, 1, Qt::white);
    }
    picture.setPixelColor(0, last, Qt::white);
    return toPaletteImage(picture, 256);
}

QImage drawExitCrossGlyph() {
    constexpr int Side = 18;
    const QRgb olive = qRgb(128, 128, 0);
    const QRgb darkRed = qRgb(128, 0, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb white = qRgb(255, 255, 255);

    // The cross's two bars as line segments, their tops leaning right.
    const auto distanceToBar = [](double x, double y, QPointF from, QPointF to) {
        const QPointF along = to - from;
        const QPointF point = QPointF(x, y) - from;
        double t = QPointF::dotProduct(point, along) / QPointF::dotProduct(along, along);
        t = std::clamp(t, 0.0, 1.0);
        const QPointF gap = point - along * t;
        return std::hypot(gap.x(), gap.y());
    };
    const auto inCross = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= Side || y >= Side) {
            return false;
        }
        const double cx = x + 0.5;
        const double cy = y + 0.5;
        return distanceToBar(cx, cy, {6.5, 3.5}, {12.5, 14.5}) < 1.45 ||
               distanceToBar(cx, cy, {14.5, 3.5}, {4.5, 14.5}) < 1.45;
    };

    // The sixteen colours of the standard 16-colour palette.
    const QList<QRgb> palette{qRgb(0, 0, 0),
                              darkRed,
                              qRgb(0, 128, 0),
                              olive,
                              qRgb(0, 0, 128),
                              qRgb(128, 0, 128),
                              qRgb(0, 128, 128),
                              qRgb(192, 192, 192),
                              grey,
                              red,
                              qRgb(0, 255, 0),
                              qRgb(255, 255, 0),
                              qRgb(0, 0, 255),
                              qRgb(255, 0, 255),
                              qRgb(0, 255, 255),
                              white};
    QImage picture(2 * Side, Side, QImage::Format_Indexed8);
    picture.setColorTable(palette);
    const auto put = [&](int x, int y, QRgb colour) {
        picture.setPixel(x, y, uint(palette.indexOf(colour)));
    };
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const bool bar = inCross(x, y);
            const bool castsShadow = inCross(x - 1, y - 1);
            const bool litEdge = !inCross(x - 1, y - 1) || !inCross(x, y - 1);
            const bool outline = !inCross(x - 1, y) || !inCross(x + 1, y) || !inCross(x, y - 1) ||
                                 !inCross(x, y + 1);

            // Normal state: dark red bars lit on their upper-left edges,
            // with a grey shadow to the lower right.
            put(x, y, bar ? (litEdge ? red : darkRed) : (castsShadow ? grey : olive));
            // Greyed state: only the bars' outline, grey, embossed in white.
            put(Side + x, y, bar ? (outline ? grey : olive) : (castsShadow ? white : olive));
        }
    }
    return picture;
}
