// The "Par gamme" view of the bilan: for the chosen period, each scale's
// figures (times asked, share right at once, think time, the scale it is most
// often taken for), the confusion matrix, and the scales to practise; or a
// plain message when nothing was recorded.
#pragma once

#include "history/ScaleFigures.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;

namespace bilan {

inline constexpr QStringView PerScaleTabName = u"Par gamme";

class ScaleView : public QWidget {
    Q_OBJECT
public:
    // The figures of history, on the last seven days at first (on the whole
    // history when nothing was answered in them).
    explicit ScaleView(const history::History& history, QWidget* parent = nullptr);
    // A message alone: nothing recorded yet, or a history that cannot be read.
    explicit ScaleView(const QString& message, QWidget* parent = nullptr);

    void showPeriod(history::Period period);

    QComboBox* periodChoice() const { return periodChoice_; }
    QTableWidget* figuresTable() const { return figures_; }
    QTableWidget* confusionTable() const { return confusions_; }
    QString practiseText() const;
    QString messageText() const;
    QString statusLineText() const;

private:
    history::History history_;
    QComboBox* periodChoice_ = nullptr;
    QTableWidget* figures_ = nullptr;
    QTableWidget* confusions_ = nullptr;
    QLabel* matrixTitle_ = nullptr;
    QLabel* practise_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* status_ = nullptr;
};

// The names of the periods, in the order of history::Period.
QStringList periodNames();

} // namespace bilan
