// Turns a drawn picture into a palette picture of a given number of colours,
// keeping its transparent colour (the bottom-left pixel's) exact.
#pragma once

#include <QImage>

// Returns an 8-bit indexed picture of at most maxColours colours. Pixels of
// the bottom-left pixel's colour keep that colour exactly, and no other pixel
// is given it, so the picture's transparent area stays what was drawn.
QImage toPaletteImage(const QImage& picture, int maxColours);
