// The "Bilan" window: the progress chart of the results file (or a plain
// message when there is nothing to chart) above a status line.
#pragma once

#include "results/ResultsLogReader.h"

#include <QWidget>
#include <memory>

class QAbstractSeries;
class QChart;
class QChartView;
class QLabel;

namespace bilan {

inline constexpr QStringView BilanTitle = u"Bilan — Reconnaissance auditive de gammes";

// What the window and the image show of log: its chart, or a message when it
// holds no series. The caller owns it.
QWidget* makeBilanPicture(const results::ResultsLog& log);

// The status line: how many series were read and how many lines skipped.
QString statusText(const results::ResultsLog& log);

class BilanView : public QWidget {
    Q_OBJECT
public:
    // The chart of log, or a message when it holds no series; the status line below.
    explicit BilanView(const results::ResultsLog& log, QWidget* parent = nullptr);
    // A message alone, for a results file that is missing or cannot be read.
    explicit BilanView(const QString& message, QWidget* parent = nullptr);

    // The chart shown, or nullptr when the view shows a message.
    QChart* chart() const;
    QString messageText() const;
    QString statusLineText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp(QWidget* picture, const QString& status);
    void showTooltips();
    // The tooltip of the series whose point lies under a place of the chart
    // view's viewport; empty when no point is there.
    QString tooltipAt(QPointF viewportPosition) const;

    std::vector<results::SeriesRecord> series_;
    // Series drawn against the mark axis and the think-time axis, to map
    // between values and places; nullptr when there is none.
    QAbstractSeries* markReference_ = nullptr;
    QAbstractSeries* thinkTimeReference_ = nullptr;
    QWidget* picture_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace bilan
