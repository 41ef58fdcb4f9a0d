#include "bilan/RotatedHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace bilan {

RotatedHeader::RotatedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

// As wide as a line of text, as high as the label is long.
QSize RotatedHeader::sectionSizeFromContents(int logicalIndex) const {
    const QString text = model()->headerData(logicalIndex, orientation()).toString();
    return {fontMetrics().height() + 2 * TextMargin,
            fontMetrics().horizontalAdvance(text) + 2 * TextMargin};
}

// The section's frame as the style draws it, then its label turned a quarter
// to the left, starting from the bottom.
void RotatedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    option.text.clear();
    // Inside save and restore: the style leaves the painter clipped so that
    // nothing drawn after it would show.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    const QString text = model()->headerData(logicalIndex, orientation()).toString();
    painter->save();
    painter->translate(rect.left(), rect.bottom() + 1);
    painter->rotate(-90);
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(QRect(TextMargin, 0, rect.height() - 2 * TextMargin, rect.width()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

} // namespace bilan
