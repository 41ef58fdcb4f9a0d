// The "Bilan" window: the progress chart of the results file (or a plain
// message when there is nothing to chart) above a status line.
#pragma once

#include "results/ResultsLogReader.h"

#include <QWidget>
#include <memory>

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

private:
    void setUp(QWidget* picture, const QString& status);
    void showTooltips();

    std::vector<results::SeriesRecord> series_;
    QWidget* picture_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace bilan
