/*
 * Shows the results log as a chart, or a message in its place, above a status line. Both
 * constructors go through setUp, which stores the chart view or label in picture_; later methods
 * cast that pointer to learn which one it is. For a chart, showTooltips then keeps reference
 * series for coordinate conversion and filters the viewport's mouse moves, which tooltipAt turns
 * into the text of the series under the pointer.
 */
#include "bilan/BilanView.h"

#include "bilan/BilanChart.h"
#include "bilan/CurvePoints.h"

#include <QChartView>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

namespace bilan {
namespace {

const QSize StartSize(1000, 600);

QLabel* messageLabel(const QString& message) {
    auto* label = new QLabel(message);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    return label;
}

// French keeps the singular for 0 as well as 1: "0 ligne ignorée", "1 ligne ignorée", "2 lignes
// ignorées".
QString counted(qsizetype count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count > 1 ? many : one);
}

} // namespace

QWidget* makeBilanPicture(const results::ResultsLog& log) {
    // makeBilanChart needs at least one series, as it reads the fastest and slowest of them, so an
    // empty log must stop here.
    if (log.series.empty()) {
        return messageLabel(
            QStringLiteral("Le fichier des résultats ne contient encore aucune série."));
    }
    // The view takes ownership of the chart and deletes it with itself.
    auto* view = new QChartView(makeBilanChart(log.series));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QString statusText(const results::ResultsLog& log) {
    QString text = counted(static_cast<qsizetype>(log.series.size()), QStringLiteral("série lue"),
                           QStringLiteral("séries lues")) +
                   QStringLiteral(", ") +
                   counted(log.skippedLineCount, QStringLiteral("ligne ignorée"),
                           QStringLiteral("lignes ignorées"));
    const int groupSize = groupSizeFor(log.series.size());
    if (groupSize > 1) {
        text += QStringLiteral(" ; trop de séries pour un point chacune : chaque groupe de %1 "
                               "séries montre sa valeur la plus basse et la plus haute")
                    .arg(groupSize);
    }
    return text;
}

// showTooltips comes last because it looks at the picture_ that setUp stores.
BilanView::BilanView(const results::ResultsLog& log, QWidget* parent)
    : QWidget(parent), series_(log.series) {
    setUp(makeBilanPicture(log), statusText(log));
    showTooltips();
}

BilanView::BilanView(const QString& message, QWidget* parent) : QWidget(parent) {
    setUp(messageLabel(message), QString());
}

void BilanView::setUp(QWidget* picture, const QString& status) {
    setWindowTitle(BilanTitle.toString());
    picture_ = picture;
    status_ = new QLabel(status);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the picture the spare height; the status line keeps its own.
    layout->addWidget(picture_, 1);
    layout->addWidget(status_);
    resize(StartSize);
}

// The mouse over a series' point (its mark or its think time) shows that
// series' date and counts. Points are found from the mouse position rather
// than from each series' own hover signal: the level series lie one above
// the other over the whole plot, and the top one would take every hover.
void BilanView::showTooltips() {
    auto* view = qobject_cast<QChartView*>(picture_);
    // An empty log gave a label instead of a chart: no filter is installed, and tooltipAt is never
    // reached.
    if (view == nullptr) {
        return;
    }
    for (QAbstractSeries* series : view->chart()->series()) {
        // A curve broken into runs has several series of the same name. One is enough, since they
        // share their axes and serve only to convert positions. With no mark in the log,
        // markReference_ stays null.
        if (series->name() == MarkSeriesName && markReference_ == nullptr) {
            markReference_ = series;
        } else if (series->name() == ThinkTimeSeriesName) {
            thinkTimeReference_ = series;
        }
    }
    // Without tracking, moves arrive only while a button is held. The filter sits on the viewport
    // because that is the widget receiving them.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
}

bool BilanView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QString text = tooltipAt(move->position());
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(move->globalPosition().toPoint(), text, picture_);
        }
    }
    // The move is only observed; the chart view still gets it.
    return QWidget::eventFilter(watched, event);
}

QString BilanView::tooltipAt(QPointF viewportPosition) const {
    constexpr double HoverDistance = 6; // pixels from a point's centre
    const auto* view = static_cast<QChartView*>(picture_);
    QChart* shown = view->chart();
    // Goes from viewport pixels through the scene to the chart's own coordinates, those used by
    // plotArea, mapToValue and mapToPosition.
    const QPointF inChart = shown->mapFromScene(view->mapToScene(viewportPosition.toPoint()));
    if (!shown->plotArea().contains(inChart)) {
        return {};
    }
    // Series n stands at x = n, so rounding finds the nearest one: with 10 series, 3.4 gives 3,
    // while 0.4 gives 0 and 10.6 gives 11, both rejected below.
    const qint64 number = qRound64(shown->mapToValue(inChart, thinkTimeReference_).x());
    if (number < 1 || number > static_cast<qint64>(series_.size())) {
        return {};
    }
    const results::SeriesRecord& record = series_[static_cast<std::size_t>(number - 1)];
    // Measures in pixels rather than axis values, so the reach is the same on the mark and think
    // time scales.
    const auto near = [&](QAbstractSeries* reference, double value) {
        return reference != nullptr &&
               QLineF(shown->mapToPosition(QPointF(static_cast<double>(number), value), reference),
                      inChart)
                       .length() <= HoverDistance;
    };
    // The mark is dereferenced only once it is known to exist; a series without one still answers
    // at its think time.
    if (near(thinkTimeReference_, record.averageThinkTime) ||
        (record.mark && near(markReference_, *record.mark))) {
        return seriesTooltip(record, static_cast<int>(number));
    }
    return {};
}

// Null when a message stands in place of the chart; messageText is the counterpart, empty when
// there is a chart.
QChart* BilanView::chart() const {
    const auto* view = qobject_cast<QChartView*>(picture_);
    return view != nullptr ? view->chart() : nullptr;
}

QString BilanView::messageText() const {
    const auto* label = qobject_cast<QLabel*>(picture_);
    return label != nullptr ? label->text() : QString();
}

QString BilanView::statusLineText() const {
    return status_->text();
}

} // namespace bilan
