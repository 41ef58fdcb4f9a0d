// A button that shows a picture (glyph) centred on its face and no text. The
// glyph holds one image, or two side by side: normal, then greyed. Its pixels
// of the bottom-left pixel's colour are not drawn: the face shows through.
#pragma once

#include <QPushButton>

class GlyphButton : public QPushButton {
    Q_OBJECT

public:
    explicit GlyphButton(QWidget* parent);
    void setGlyph(const QImage& glyph, int imageCount);
};
