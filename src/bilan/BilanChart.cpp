#include "bilan/BilanChart.h"

#include "bilan/CurvePoints.h"
#include "bilan/MarkTrend.h"
#include "results/ResultsLineFields.h"

#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <array>

namespace bilan {
namespace {

constexpr double HighestMark = 20;
constexpr int MarkerDiameter = 9;

// Level 0 (none) then levels 1 to 5.
const std::array<QColor, results::HighestLevel + 1> LevelColours = {
    QColor(0x7f, 0x7f, 0x7f), QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c),
    QColor(0xff, 0x7f, 0x0e), QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd)};
const QColor MarkLineColour(0x50, 0x50, 0x50);
const QColor TrendColour(0x00, 0x00, 0x00);
const QColor ThinkTimeColour(0x17, 0xbe, 0xcf);

// A round marker painted straight onto the chart: far cheaper than one
// graphics item per point when the log holds thousands of series.
QImage roundMarker(const QColor& colour) {
    QImage marker(MarkerDiameter, MarkerDiameter, QImage::Format_ARGB32_Premultiplied);
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(130), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, MarkerDiameter - 1, MarkerDiameter - 1));
    return marker;
}

QValueAxis* makeAxis(const QString& title, double low, double high) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(low, high);
    return axis;
}

// A step of 1, 2 or 5 times a power of ten that cuts span into about
// MaxSeriesTicks parts or fewer.
double seriesTickStep(double span) {
    constexpr double MaxSeriesTicks = 10;
    double step = 1;
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (span / (step * factor) <= MaxSeriesTicks) {
                return step * factor;
            }
        }
        step *= 10;
    }
}

// Thin lines (one device pixel) go through the painter's fast path, which
// matters when a curve holds thousands of points.
QPen thinPen(const QColor& colour) {
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    return pen;
}

void hideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series)) {
        marker->setVisible(false);
    }
}

// A curve as lines broken where it has no value: one line per run, only the
// first of them named in the legend.
void addLines(QChart* chart, const QString& name, const QPen& pen,
              const std::vector<QList<QPointF>>& runs, const QList<QAbstractAxis*>& axes) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        auto* line = new QLineSeries;
        line->setName(name);
        line->setPen(pen);
        line->replace(runs[i]);
        chart->addSeries(line);
        for (QAbstractAxis* axis : axes) {
            line->attachAxis(axis);
        }
        if (i > 0) {
            hideFromLegend(chart, line);
        }
    }
}

// One value per series, taken from each series record where it has one.
template <typename Value>
std::vector<std::optional<double>> valuesOf(const std::vector<results::SeriesRecord>& series,
                                            Value value) {
    std::vector<std::optional<double>> values;
    values.reserve(series.size());
    for (const results::SeriesRecord& record : series) {
        values.push_back(value(record));
    }
    return values;
}

} // namespace

QString levelName(int level) {
    const QStringView text = results::levelText(level);
    // ", 4 gammes" names its level as "4 gammes".
    return text.isEmpty() ? NoLevelName.toString() : text.mid(2).toString();
}

QChart* makeBilanChart(const std::vector<results::SeriesRecord>& series) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Bilan — Reconnaissance auditive de gammes"));
    chart->legend()->setAlignment(Qt::AlignBottom);

    const double count = static_cast<double>(series.size());
    // The series axis ends just past the last series, its ticks on round numbers.
    auto* seriesAxis = makeAxis(QStringLiteral("Série"), 0, count + 1);
    seriesAxis->setLabelFormat(QStringLiteral("%d"));
    seriesAxis->setTickType(QValueAxis::TicksDynamic);
    seriesAxis->setTickAnchor(0);
    seriesAxis->setTickInterval(seriesTickStep(count + 1));
    auto* markAxis = makeAxis(QStringLiteral("Note /20"), 0, HighestMark);
    markAxis->setTickCount(5);
    markAxis->setLabelFormat(QStringLiteral("%d"));
    const auto [fastest, slowest] =
        std::minmax_element(series.begin(), series.end(), [](const auto& a, const auto& b) {
            return a.averageThinkTime < b.averageThinkTime;
        });
    auto* thinkTimeAxis =
        makeAxis(ThinkTimeSeriesName.toString(), std::min(0.0, fastest->averageThinkTime),
                 std::max(1.0, slowest->averageThinkTime * 1.1));
    thinkTimeAxis->applyNiceNumbers();
    chart->addAxis(seriesAxis, Qt::AlignBottom);
    chart->addAxis(markAxis, Qt::AlignLeft);
    chart->addAxis(thinkTimeAxis, Qt::AlignRight);
    const QList<QAbstractAxis*> markAxes{seriesAxis, markAxis};
    const int groupSize = groupSizeFor(series.size());

    const auto thinkTimes = valuesOf(series, [](const auto& record) -> std::optional<double> {
        return record.averageThinkTime;
    });
    addLines(chart, ThinkTimeSeriesName.toString(), thinPen(ThinkTimeColour),
             curveRuns(thinkTimes, groupSize), {seriesAxis, thinkTimeAxis});
    const auto marks = valuesOf(series, [](const auto& record) { return record.mark; });
    addLines(chart, MarkSeriesName.toString(), thinPen(MarkLineColour), curveRuns(marks, groupSize),
             markAxes);
    addLines(chart, TrendSeriesName.toString(), QPen(TrendColour, 2),
             curveRuns(markTrend(series), groupSize), markAxes);

    // The marked series' points, one set per level so that the legend names
    // each colour.
    for (int level = 0; level <= results::HighestLevel; ++level) {
        const auto levelMarks = valuesOf(series, [level](const auto& record) {
            return record.level == level ? record.mark : std::nullopt;
        });
        QList<QPointF> points;
        for (const QList<QPointF>& run : curveRuns(levelMarks, groupSize)) {
            points += run;
        }
        if (points.isEmpty()) {
            continue;
        }
        const QColor colour = LevelColours[static_cast<std::size_t>(level)];
        auto* scatter = new QScatterSeries;
        scatter->setName(levelName(level));
        scatter->setColor(colour);
        scatter->setMarkerSize(MarkerDiameter);
        scatter->setLightMarker(roundMarker(colour));
        scatter->replace(points);
        chart->addSeries(scatter);
        for (QAbstractAxis* axis : markAxes) {
            scatter->attachAxis(axis);
        }
    }
    return chart;
}

QString seriesTooltip(const results::SeriesRecord& series, int number) {
    const QLocale locale;
    QString text = QStringLiteral("Série %1 — %2\n%3\n")
                       .arg(number)
                       .arg(series.dateTime, levelName(series.level));
    text += QStringLiteral("Questions : %1, justes : %2, fausses : %3, abandons : %4\n")
                .arg(series.questionCount)
                .arg(series.correctCount)
                .arg(series.wrongCount)
                .arg(series.abandonCount);
    text += series.mark ? QStringLiteral("Note : %1 /20").arg(locale.toString(*series.mark))
                        : results::NoMarkText.mid(2).toString();
    text +=
        QStringLiteral(" — réflexion moyenne : %1 s").arg(locale.toString(series.averageThinkTime));
    return text;
}

} // namespace bilan
