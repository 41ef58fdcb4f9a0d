// The bilan's per-scale view on a small history: each period's figures in
// the table, the confusion matrix with its marked diagonal and colours, the
// scales to practise, and the message of an empty history.
#include "HistoryFixture.h"
#include "bilan/ConfusionTable.h"
#include "bilan/ScaleView.h"
#include "history/AnswerDatabase.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList rowTexts(const QTableWidget& table, int row) {
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column) {
        texts << table.item(row, column)->text();
    }
    return texts;
}

QStringList headerTexts(const QTableWidget& table, Qt::Orientation orientation) {
    QStringList texts;
    const int count = orientation == Qt::Horizontal ? table.columnCount() : table.rowCount();
    for (int i = 0; i < count; ++i) {
        texts << (orientation == Qt::Horizontal ? table.horizontalHeaderItem(i)
                                                : table.verticalHeaderItem(i))
                     ->text();
    }
    return texts;
}

} // namespace

class ScaleViewTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder;
    history::History fixture;

private slots:
    void initTestCase() {
        const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
        writeFixtureStore(path);
        fixture = history::readHistory(path, FixtureToday);
    }

    void eachPeriodShowsItsScales_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<QList<QStringList>>("rows");
        const QStringList majorRight{"1", "Gamme Majeure habituelle", "1", "100 %", "2,0 s", "–"};
        const QStringList harmonicGivenUp{"2", "Gamme mineure harmonique", "1", "0 %", "9,0 s",
                                          "–"};
        const QStringList wholeTone{"5",    "Gamme par tons", "6",
                                    "17 %", "4,3 s",          "Gamme pentatonique chinoise"};
        QTest::addRow("last series")
            << int(history::Period::LastSeries) << QList<QStringList>{majorRight, harmonicGivenUp};
        QTest::addRow("seven days") << int(history::Period::LastSevenDays)
                                    << QList<QStringList>{majorRight, harmonicGivenUp, wholeTone};
        QTest::addRow("total") << int(history::Period::Total)
                               << QList<QStringList>{
                                      {"1", "Gamme Majeure habituelle", "2", "100 %", "2,5 s", "–"},
                                      {"2", "Gamme mineure harmonique", "2", "0 %", "8,0 s",
                                       "Gamme mineure mélodique ascendant"},
                                      wholeTone};
    }

    void eachPeriodShowsItsScales() {
        QFETCH(int, period);
        QFETCH(QList<QStringList>, rows);
        bilan::ScaleView view(fixture);
        QCOMPARE(view.periodChoice()->currentText(), QStringLiteral("7 derniers jours"));
        view.periodChoice()->setCurrentIndex(period);
        QCOMPARE(view.periodChoice()->currentText(), bilan::periodNames()[period]);
        QCOMPARE(view.figuresTable()->rowCount(), int(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(rowTexts(*view.figuresTable(), row), rows[row]);
        }
        QCOMPARE(view.statusLineText(), QStringLiteral("16 réponses lues"));
    }

    void theMatrixCountsAnswersWithItsDiagonalMarked() {
        bilan::ScaleView view(fixture);
        view.showPeriod(history::Period::Total);
        const QTableWidget& matrix = *view.confusionTable();
        QCOMPARE(headerTexts(matrix, Qt::Vertical), (QStringList{"1", "2", "5"}));
        QCOMPARE(headerTexts(matrix, Qt::Horizontal),
                 (QStringList{"1", "2", "3", "5", "6", "7", "Abandon"}));
        QCOMPARE(rowTexts(matrix, 1), (QStringList{"", "1", "1", "", "", "", "1"}));
        QCOMPARE(rowTexts(matrix, 2), (QStringList{"", "", "", "6", "4", "1", ""}));
        QVERIFY(matrix.item(2, 3)->font().bold());
        QVERIFY(!matrix.item(2, 4)->font().bold());
        // The largest count has the full colour; an empty cell stays white.
        QCOMPARE(matrix.item(2, 3)->background().color(), QColor(0x2E, 0x7D, 0x32));
        QCOMPARE(matrix.item(2, 0)->background().color(), QColor(Qt::white));
        QVERIFY(matrix.item(2, 4)->background().color().red() >
                matrix.item(2, 4)->background().color().green());
        QCOMPARE(matrix.horizontalHeaderItem(6)->toolTip(), QStringLiteral("Abandon"));
        QCOMPARE(matrix.verticalHeaderItem(2)->toolTip(), QStringLiteral("Gamme par tons"));
    }

    void theScalesToPractiseAreNamedWithTheirConfusion() {
        bilan::ScaleView view(fixture);
        QCOMPARE(view.practiseText(),
                 QStringLiteral("À travailler (7 derniers jours) : Gamme par tons (juste du "
                                "premier coup : 17 %, souvent prise pour Gamme pentatonique "
                                "chinoise)"));
    }

    void aQuietWeekOpensOnTheWholeHistory() {
        const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
        bilan::ScaleView view(history::readHistory(path, FixtureToday.addDays(30)));
        QCOMPARE(view.periodChoice()->currentText(), QStringLiteral("Depuis le début"));
        QCOMPARE(view.figuresTable()->rowCount(), 3);
        QCOMPARE(view.practiseText(),
                 QStringLiteral("À travailler : aucune gamme posée au moins 5 fois ces 7 "
                                "derniers jours."));
    }

    void anEmptyHistoryShowsAMessage() {
        QTemporaryDir empty;
        const QString path = empty.filePath(QStringLiteral("historique.sqlite"));
        { history::AnswerDatabase store(path); }
        bilan::ScaleView view(history::readHistory(path, FixtureToday));
        QVERIFY(view.messageText().startsWith(QStringLiteral("Aucune réponse enregistrée")));
        QVERIFY(view.figuresTable() == nullptr);
        QCOMPARE(view.statusLineText(), QStringLiteral("0 réponse lue"));
    }
};

QTEST_MAIN(ScaleViewTest)
#include "tst_scale_view.moc"
