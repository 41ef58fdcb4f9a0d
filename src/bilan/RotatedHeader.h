// A horizontal table header whose labels read upwards, so that a column as
// narrow as a number can still carry a name of a few words.
#pragma once

#include <QHeaderView>

namespace bilan {

class RotatedHeader : public QHeaderView {
public:
    explicit RotatedHeader(QWidget* parent = nullptr);

    // Space left on each side of a label.
    static constexpr int TextMargin = 4;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace bilan
