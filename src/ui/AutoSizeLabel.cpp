/*
 * Fits the label to its text on each setText called through AutoSizeLabel, not QLabel.
 */
#include "ui/AutoSizeLabel.h"

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
}

void AutoSizeLabel::setText(const QString& text) {
    QLabel::setText(text);
    adjustSize();
}
