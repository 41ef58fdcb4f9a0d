// The progress chart of a results file: the series it draws (marks broken at
// series without a mark, one colour per level, the trend of the marks, the
// think time on a second axis), its tooltips, its status line and what it
// shows when there is nothing to chart.
#include "bilan/BilanChart.h"
#include "bilan/BilanView.h"
#include "bilan/CurvePoints.h"
#include "bilan/MarkTrend.h"
#include "results/ResultsLogReader.h"

#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

namespace {

// A header, a foreign line, and five series: two at level 1, one at level 5
// without a mark, one at level 2 written under other regional settings, and
// one naming no level.
const QByteArray FixtureLog =
    "R\xE9sultat des tests\r\n"
    "01/12/2026 10:00:00 Reconnaissance auditive de Gammes , 4 gammes, Questions: 4, Justes: 3, "
    "Fausses: 1, Abandons: 0, Rapidit\xE9: 10 sec., Note: 15\r\n"
    "02/12/2026 10:00:00 Reconnaissance auditive de Gammes , 4 gammes, Questions: 4, Justes: 4, "
    "Fausses: 0, Abandons: 0, Rapidit\xE9: 8,5 sec., Note: 20\r\n"
    "Notes du professeur : travailler les mineures\r\n"
    "03/12/2026 Reconnaissance auditive de Gammes , 16 gammes, Questions: 1, Justes: 0, "
    "Fausses: 0, Abandons: 0, Rapidit\xE9: 0 sec., Pas de notation\r\n"
    "12/04/26 9:00:00 AM Reconnaissance auditive de Gammes , 6 gammes, Questions: 12, Justes: 9, "
    "Fausses: 5, Abandons: 3, Rapidit\xE9: 8.16 sec., Note: 10.58\n"
    "05/12/2026 11:30:00 Reconnaissance auditive de Gammes , Questions: 2, Justes: 1, Fausses: 0, "
    "Abandons: 1, Rapidit\xE9: 9,5 sec., Note: 10\r\n";

// Line and scatter series share the QXYSeries base, so one helper serves both. Any other kind of
// series would make the cast null.
QList<QPointF> pointsOf(QAbstractSeries* series) {
    return qobject_cast<QXYSeries*>(series)->points();
}

// The chart's series of one name, in the order they were added.
QList<QAbstractSeries*> seriesNamed(QChart* chart, QStringView name) {
    // The order is kept because the mark curve may be split into several series of one name, which
    // the tests then index from left to right.
    QList<QAbstractSeries*> found;
    for (QAbstractSeries* series : chart->series()) {
        if (series->name() == name) {
            found.append(series);
        }
    }
    return found;
}

// A failed comparison returns from this helper only; the test is marked as failed but its slot
// runs on.
void comparePoints(const QList<QPointF>& actual, const QList<QPointF>& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].x(), expected[i].x());
        // An absolute tolerance, because a relative comparison is of little use when the expected
        // value is 0, as for the think time of series 3.
        QVERIFY2(qAbs(actual[i].y() - expected[i].y()) < 1e-9,
                 qPrintable(QStringLiteral("point %1: %2 instead of %3")
                                .arg(i)
                                .arg(actual[i].y())
                                .arg(expected[i].y())));
    }
}

// Only the mark varies. The rest is a plausible level 1 series with one question, answered
// correctly, and no date.
results::SeriesRecord seriesWithMark(std::optional<double> mark) {
    return {QString(), 1, 1, 1, 0, 0, 1, mark};
}

} // namespace

// Qt Test runs the private slots in order, with initTestCase before the others. Each test builds
// its own view or calls the calculation functions directly, so none depends on what another left
// behind.
class BilanTest : public QObject {
    Q_OBJECT

private slots:
    // Numbers in tooltips follow the user's locale; the tests fix it.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void marksAreLinesBrokenWhereASeriesHasNoMark() {
        bilan::BilanView view(results::parseResultsLog(FixtureLog));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // x is the number of the series in the log, counted from 1 without the skipped lines.
        // Series 3 has no mark, so the curve stops at 2 and a second line series starts at 4.
        const auto lines = seriesNamed(view.chart(), bilan::MarkSeriesName);
        QCOMPARE(lines.size(), 2);
        comparePoints(pointsOf(lines[0]), {{1, 15}, {2, 20}});
        comparePoints(pointsOf(lines[1]), {{4, 10.58}, {5, 10}});
        // The legend names the marks once.
        QCOMPARE(view.chart()->legend()->markers(lines[0]).first()->isVisible(), true);
        // Both pieces carry the same name, so the second one's marker is hidden to avoid a
        // duplicate entry.
        QCOMPARE(view.chart()->legend()->markers(lines[1]).first()->isVisible(), false);
    }

    void eachLevelHasItsOwnPointsAndColour() {
        bilan::BilanView view(results::parseResultsLog(FixtureLog));
        QStringList names;
        QList<QColor> colours;
        // Marks, trend and think time are lines, so the cast to a scatter series picks out the
        // points of the levels alone.
        for (QAbstractSeries* series : view.chart()->series()) {
            if (auto* scatter = qobject_cast<QScatterSeries*>(series)) {
                names.append(scatter->name());
                colours.append(scatter->color());
            }
        }
        // The level-5 series has no mark, so no point of its own.
        QCOMPARE(names, QStringList({QStringLiteral("Sans niveau"), QStringLiteral("4 gammes"),
                                     QStringLiteral("6 gammes")}));
        // A set drops duplicates, so a size of 3 means that no two levels share a colour. Indexing
        // up to 2 relies on the comparison of names just above, which ends the test if there are
        // not three.
        QCOMPARE(QSet<QRgb>({colours[0].rgb(), colours[1].rgb(), colours[2].rgb()}).size(), 3);
        comparePoints(pointsOf(seriesNamed(view.chart(), u"4 gammes").first()), {{1, 15}, {2, 20}});
        comparePoints(pointsOf(seriesNamed(view.chart(), u"6 gammes").first()), {{4, 10.58}});
        comparePoints(pointsOf(seriesNamed(view.chart(), u"Sans niveau").first()), {{5, 10}});
    }

    void thinkTimeHasEverySeriesOnTheRightAxis() {
        bilan::BilanView view(results::parseResultsLog(FixtureLog));
        QAbstractSeries* thinkTime = seriesNamed(view.chart(), bilan::ThinkTimeSeriesName).first();
        // Unlike the marks, the think time is not broken at series 3, where it is 0.
        comparePoints(pointsOf(thinkTime), {{1, 10}, {2, 8.5}, {3, 0}, {4, 8.16}, {5, 9.5}});
        const auto axes = view.chart()->axes(Qt::Vertical, thinkTime);
        QCOMPARE(axes.size(), 1);
        QCOMPARE(axes.first()->alignment(), Qt::AlignRight);
        auto* range = qobject_cast<QValueAxis*>(axes.first());
        // The axis must cover the whole curve, from 0 at series 3 to 10 at series 1.
        QVERIFY(range->min() <= 0 && range->max() >= 10);
        // Without a series argument, axes returns those of the whole chart, so this relies on the
        // mark axis coming first.
        auto* markAxis = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).first());
        QCOMPARE(markAxis->alignment(), Qt::AlignLeft);
        // The range is the full marking scale, although the marks of this log run only from 10 to
        // 20.
        QCOMPARE(markAxis->min(), 0.0);
        QCOMPARE(markAxis->max(), 20.0);
    }

    void trendAveragesTheMarksOfTheLastSeries() {
        bilan::BilanView view(results::parseResultsLog(FixtureLog));
        // Each value is the mean of the marks so far. Series 3 adds none and repeats 17.5 without
        // being counted as 0; series 4 then divides 45.58 by 3 marks, not by 4 series.
        comparePoints(pointsOf(seriesNamed(view.chart(), bilan::TrendSeriesName).first()),
                      {{1, 15},
                       {2, 17.5},
                       {3, 17.5},
                       {4, (15 + 20 + 10.58) / 3},
                       {5, (15 + 20 + 10.58 + 10) / 4}});
    }

    void trendForgetsMarksOlderThanTenSeries() {
        // Marks 1..12, series 3 without one; then ten series without a mark.
        std::vector<results::SeriesRecord> series;
        for (int i = 1; i <= 12; ++i) {
            series.push_back(seriesWithMark(i == 3 ? std::nullopt : std::optional<double>(i)));
        }
        // These push the marks out of the window one at a time, giving 22 series in all.
        series.insert(series.end(), 10, seriesWithMark(std::nullopt));
        const auto trend = bilan::markTrend(series);
        // Every series gets an entry, even an empty one, so index i stands for series i + 1 below.
        QCOMPARE(trend.size(), series.size());
        QCOMPARE(*trend[0], 1.0);
        // The window counts series and not marks: series 1 to 10 hold nine marks, since series 3
        // has none, so the sum of 52 is divided by 9.
        QCOMPARE(*trend[9], (1 + 2 + 4 + 5 + 6 + 7 + 8 + 9 + 10) / 9.0);
        // The window is now series 3 to 12, whose nine marks sum to 72 and give 8. One step later
        // series 3 leaves and a series without a mark enters, so the mean stays the same.
        QCOMPARE(*trend[11], (4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12) / 9.0);
        QCOMPARE(*trend[12], (4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12) / 9.0);
        // Series 12 to 21 hold a single mark, that of series 12. The next window, 13 to 22, holds
        // none, and the trend becomes empty instead of repeating its last value.
        QCOMPARE(*trend[20], 12.0);
        QVERIFY(!trend[21].has_value());
    }

    void curvesOfManySeriesKeepEachGroupsLowestAndHighestValue() {
        // Up to 1000 series each keep their own point. Beyond that the group grows just enough to
        // leave no more than 1000 groups: 1001 series need pairs, 100,000 need groups of 100.
        QCOMPARE(bilan::groupSizeFor(1000), 1);
        QCOMPARE(bilan::groupSizeFor(1001), 2);
        QCOMPARE(bilan::groupSizeFor(100'000), 100);
        // Groups of four: highest before lowest, one value alone, none (a
        // break in the curve), a single series left over.
        const std::vector<std::optional<double>> values = {5,
                                                           9,
                                                           std::nullopt,
                                                           1,
                                                           std::nullopt,
                                                           7,
                                                           std::nullopt,
                                                           std::nullopt,
                                                           std::nullopt,
                                                           std::nullopt,
                                                           std::nullopt,
                                                           std::nullopt,
                                                           3};
        // The first group, 5, 9, none, 1, keeps 9 at x = 2 and 1 at x = 4, in order of position
        // and not of value. The second has only the 7 at x = 6. The third is empty and breaks the
        // curve, so the 3 at x = 13 starts a new run. A missing value inside a group that has
        // others breaks nothing.
        const auto runs = bilan::curveRuns(values, 4);
        QCOMPARE(runs.size(), 2u);
        comparePoints(runs[0], {{2, 9}, {4, 1}, {6, 7}});
        comparePoints(runs[1], {{13, 3}});
        // One series a group: every value, broken at each missing one.
        const auto single = bilan::curveRuns(values, 1);
        // The four runs are the values at 1 and 2, then those at 4, 6 and 13, each alone.
        QCOMPARE(single.size(), 4u);
        comparePoints(single[0], {{1, 5}, {2, 9}});
    }

    void aLargeLogIsDrawnFromGroupsAndSaysSo() {
        results::ResultsLog log;
        for (int i = 0; i < 2500; ++i) {
            // Alternating marks put both a 4 and a 16 into any group of two or more series.
            log.series.push_back(seriesWithMark(i % 2 == 0 ? 4.0 : 16.0));
        }
        bilan::BilanView view(log);
        const auto lines = seriesNamed(view.chart(), bilan::MarkSeriesName);
        // Every series has a mark, so no group is empty and the curve stays in one piece.
        QCOMPARE(lines.size(), 1);
        // 834 groups of three series, each giving its 4 and its 16.
        QCOMPARE(pointsOf(lines[0]).size(), 2 * 834 - 1);
        QVERIFY(view.statusLineText().startsWith(QStringLiteral(
            "2500 séries lues, 0 ligne ignorée ; trop de séries pour un point chacune : chaque "
            "groupe de 3 séries")));
    }

    void statusLineCountsSeriesAndSkippedLines() {
        bilan::BilanView view(results::parseResultsLog(FixtureLog));
        // The skipped lines are the header and the teacher's note between the series.
        QCOMPARE(view.statusLineText(), QStringLiteral("5 séries lues, 2 lignes ignorées"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Bilan — Reconnaissance auditive de gammes"));
        // Checks the singular forms, which the fixture's counts of 5 and 2 never reach.
        QCOMPARE(bilan::statusText({{seriesWithMark(20)}, 1}),
                 QStringLiteral("1 série lue, 1 ligne ignorée"));
    }

    void hoveringAPointShowsItsDateAndCounts() {
        bilan::BilanView view(results::parseResultsLog(FixtureLog));
        view.show();
        // Positions are converted to pixels below, so the window has to be on screen before the
        // mouse is moved.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* chartView = view.findChild<QChartView*>();
        QVERIFY(chartView != nullptr);
        // The mouse comes onto a point of the chart, as the hand moves it.
        const auto hover = [&](QStringView seriesName, QPointF value) {
            QAbstractSeries* series = seriesNamed(view.chart(), seriesName).first();
            // The value goes from axis units to chart, then scene, then viewport pixels. The
            // series has to be passed because the think time is measured on the right axis and the
            // marks on the left.
            const QPoint at = chartView->mapFromScene(
                view.chart()->mapToScene(view.chart()->mapToPosition(value, series)));
            // Starting 30 pixels away makes the mouse enter the point from outside. The last move,
            // one pixel further, gives the view another event while the mouse is over it.
            QTest::mouseMove(chartView->viewport(), at + QPoint(-30, -30));
            QTest::mouseMove(chartView->viewport(), at);
            QTest::mouseMove(chartView->viewport(), at + QPoint(1, 0));
        };
        hover(u"6 gammes", QPointF(4, 10.58));
        // The tooltip may appear only once events have been processed, so the text is polled and
        // not read once. The date is shown exactly as the log has it.
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("Série 4 — 12/04/26 9:00:00 AM\n6 gammes\nQuestions : 12, "
                                    "justes : 9, fausses : 5, abandons : 3\nNote : 10.58 /20 — "
                                    "réflexion moyenne : 8.16 s"));
        // A level drawn under the others is reached as well.
        hover(u"4 gammes", QPointF(1, 15));
        QTRY_VERIFY2(QToolTip::text().startsWith(
                         QStringLiteral("Série 1 — 01/12/2026 10:00:00\n4 gammes\n")),
                     qPrintable(QToolTip::text()));
        // Away from every point, no tooltip.
        hover(u"4 gammes", QPointF(1.5, 2));
        QTRY_VERIFY(QToolTip::text().isEmpty());
        // The think time's line speaks for series without a mark too.
        hover(bilan::ThinkTimeSeriesName, QPointF(3, 0));
        QTRY_VERIFY2(QToolTip::text().startsWith(
                         QStringLiteral("Série 3 — 03/12/2026\n16 gammes\nQuestions : 1, ")),
                     qPrintable(QToolTip::text()));
        // A series without a mark must say so in its tooltip, in the words used by the log.
        QVERIFY(QToolTip::text().contains(QStringLiteral("Pas de notation")));
    }

    void aLogWithoutSeriesShowsAMessageInsteadOfAChart() {
        // An empty file and one with just the header differ in skipped lines, 0 and 1, but neither
        // has a series, so both must give the message.
        for (const QByteArray& bytes : {QByteArray(), QByteArray("R\xE9sultat des tests\r\n")}) {
            bilan::BilanView view(results::parseResultsLog(bytes));
            // The view holds no chart at all in this state, so callers of chart() have to expect a
            // null pointer.
            QCOMPARE(view.chart(), nullptr);
            QCOMPARE(view.messageText(),
                     QStringLiteral("Le fichier des résultats ne contient encore aucune série."));
        }
    }
};

// Supplies the main function and the application object that widgets need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(BilanTest)
#include "tst_bilan.moc"
