// The program icon: nine organ pipes rising to the middle, standing on a
// keyboard under a red rail, in 256 colours with transparent corners.
#include "ui/GlyphDrawing.h"

#include "ui/PaletteImage.h"

#include <QPainter>
#include <cstdlib>

namespace {

constexpr int Size = 32;
constexpr int PipeCount = 9;
constexpr int PipePitch = 3;
constexpr int FirstPipeLeft = 2;
constexpr int RailTop = 20;
constexpr int KeyboardTop = 23;

const QColor darkBlue(0x00, 0x10, 0x70);
const QColor blue(0x10, 0x50, 0xE0);
const QColor lightBlue(0x90, 0xD0, 0xFF);

void drawPipes(QPainter& painter) {
    constexpr int middle = PipeCount / 2;
    for (int pipe = 0; pipe < PipeCount; ++pipe) {
        const int left = FirstPipeLeft + pipe * PipePitch;
        const int top = 2 + std::abs(pipe - middle) * 3;
        // Outline, then a light blue left half and blue right half, and the
        // dark mouth a little above the foot.
        painter.fillRect(left, top, PipePitch + 1, RailTop - top, darkBlue);
        painter.fillRect(left + 1, top + 1, 1, RailTop - top - 1, lightBlue);
        painter.fillRect(left + 2, top + 1, 1, RailTop - top - 1, blue);
        painter.fillRect(left + 1, RailTop - 4, 2, 1, darkBlue);
    }
}

void drawRail(QPainter& painter) {
    painter.fillRect(1, RailTop, Size - 2, 1, QColor(0xFF, 0x70, 0x60));
    painter.fillRect(1, RailTop + 1, Size - 2, 1, QColor(0xE0, 0x10, 0x10));
    painter.fillRect(1, RailTop + 2, Size - 2, 1, QColor(0x80, 0x00, 0x00));
}

void drawKeyboard(QPainter& painter) {
    constexpr int KeyPitch = 4;
    constexpr int WhiteKeys = 7;
    constexpr int left = (Size - WhiteKeys * KeyPitch) / 2;
    constexpr int right = left + WhiteKeys * KeyPitch;
    const QColor outline(0x30, 0x30, 0x30);
    painter.fillRect(left, KeyboardTop, right - left + 1, Size - KeyboardTop, outline);
    for (int key = 0; key < WhiteKeys; ++key) {
        painter.fillRect(left + key * KeyPitch + 1, KeyboardTop, KeyPitch - 1,
                         Size - KeyboardTop - 1, Qt::white);
    }
    // Black keys after the first, second, fourth, fifth and sixth white key,
    // as on a piano from C to B.
    for (int key : {1, 2, 4, 5, 6}) {
        painter.fillRect(left + key * KeyPitch - 1, KeyboardTop, 3, 5, Qt::black);
    }
}

} // namespace

QImage drawProgramIcon() {
    QImage picture(Size, Size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        drawPipes(painter);
        drawRail(painter);
        drawKeyboard(painter);
    }
    return toPaletteImage(picture, 256);
}
