#include "bilan/BilanChart.h"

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

void hideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series)) {
        marker->setVisible(false);
    }
}

// The marks as lines broken at each series without a mark: one line per run
// of marked series, only the first of them named in the legend.
void addMarkLines(QChart* chart, const std::vector<results::SeriesRecord>& series,
                  const QList<QAbstractAxis*>& axes) {
    QList<QPointF> run;
    bool named = false;
    const auto endRun = [&] {
        if (run.isEmpty()) {
            return;
        }
        auto* line = new QLineSeries;
        line->setName(MarkSeriesName.toString());
        line->setPen(QPen(MarkLineColour, 1.5));
        line->replace(run);
        chart->addSeries(line);
        for (QAbstractAxis* axis : axes) {
            line->attachAxis(axis);
        }
        if (named) {
            hideFromLegend(chart, line);
        }
        named = true;
        run.clear();
    };
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (series[i].mark) {
            run.append(QPointF(static_cast<double>(i + 1), *series[i].mark));
        } else {
            endRun();
        }
    }
    endRun();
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
    const auto attach = [chart](QAbstractSeries* added, QList<QAbstractAxis*> axes) {
        chart->addSeries(added);
        for (QAbstractAxis* axis : axes) {
            added->attachAxis(axis);
        }
    };

    auto* thinkTime = new QLineSeries;
    thinkTime->setName(ThinkTimeSeriesName.toString());
    thinkTime->setPen(QPen(ThinkTimeColour, 1.2));
    QList<QPointF> thinkTimePoints;
    thinkTimePoints.reserve(static_cast<qsizetype>(series.size()));
    for (std::size_t i = 0; i < series.size(); ++i) {
        thinkTimePoints.append(QPointF(static_cast<double>(i + 1), series[i].averageThinkTime));
    }
    thinkTime->replace(thinkTimePoints);
    attach(thinkTime, {seriesAxis, thinkTimeAxis});

    addMarkLines(chart, series, {seriesAxis, markAxis});

    auto* trend = new QLineSeries;
    trend->setName(TrendSeriesName.toString());
    trend->setPen(QPen(TrendColour, 2, Qt::DashLine));
    const std::vector<std::optional<double>> trendValues = markTrend(series);
    QList<QPointF> trendPoints;
    for (std::size_t i = 0; i < trendValues.size(); ++i) {
        if (trendValues[i]) {
            trendPoints.append(QPointF(static_cast<double>(i + 1), *trendValues[i]));
        }
    }
    trend->replace(trendPoints);
    attach(trend, {seriesAxis, markAxis});

    // The marked series' points, one set per level so that the legend names
    // each colour.
    std::array<QList<QPointF>, results::HighestLevel + 1> levelPoints;
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (series[i].mark) {
            levelPoints[static_cast<std::size_t>(series[i].level)].append(
                QPointF(static_cast<double>(i + 1), *series[i].mark));
        }
    }
    for (int level = 0; level <= results::HighestLevel; ++level) {
        const auto& points = levelPoints[static_cast<std::size_t>(level)];
        if (points.isEmpty()) {
            continue;
        }
        auto* scatter = new QScatterSeries;
        scatter->setName(levelName(level));
        scatter->setColor(LevelColours[static_cast<std::size_t>(level)]);
        scatter->setMarkerSize(MarkerDiameter);
        scatter->setLightMarker(roundMarker(LevelColours[static_cast<std::size_t>(level)]));
        scatter->replace(points);
        attach(scatter, {seriesAxis, markAxis});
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
