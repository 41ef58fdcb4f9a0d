// A one-line label whose size follows its text: left and top stay, width and
// height grow or shrink with each new text.
#pragma once

#include <QLabel>

class AutoSizeLabel : public QLabel {
    Q_OBJECT

public:
    explicit AutoSizeLabel(QWidget* parent);
    // Sets the text and resizes the label to it.
    void setText(const QString& text);
};
