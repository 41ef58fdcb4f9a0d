// The bilan's per-scale view on a small history: each period's figures in
// the table, the confusion matrix with its marked diagonal and colours, the
// scales to practise, and the message of an empty history; with four scales
// and with sixteen, the headers name the scales and everything fits the
// 1200 x 600 image.
#include "HistoryFixture.h"
#include "bilan/ConfusionTable.h"
#include "bilan/RotatedHeader.h"
#include "bilan/ScaleLabels.h"
#include "bilan/ScaleView.h"
#include "history/AnswerDatabase.h"
#include "quiz/ScaleTypes.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The name of the first of a cell's header cells. The toolkit makes these
// interfaces for the caller alone: they are released here.
QString firstHeaderName(const QList<QAccessibleInterface*>& headers) {
    // The name is copied out before the loop releases the interface it comes from. No header at
    // all gives an empty name, which fails the caller's comparison.
    const QString name = headers.isEmpty() ? QString() : headers.first()->text(QAccessible::Name);
    for (QAccessibleInterface* header : headers) {
        // The toolkit keeps its accessible interfaces in a registry and deletes them by
        // identifier, not through the pointer.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
    }
    return name;
}

// Every cell must hold an item, even one that shows nothing: item() returns null for a cell that
// was never set.
QStringList rowTexts(const QTableWidget& table, int row) {
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column) {
        texts << table.item(row, column)->text();
    }
    return texts;
}

// As with the cells, each header section needs its own item. The order is that of the columns or
// rows in the table.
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

// Keeps the order of the types, so the result can be compared directly with a table's headers.
QStringList shortNames(const QList<int>& types) {
    QStringList names;
    for (const int type : types) {
        names << bilan::shortScaleName(type);
    }
    return names;
}

// A history whose last seven days hold all sixteen scales: each right most of
// the time, taken for the next scale and given up now and then, one scale
// asked often enough for three-digit counts.
history::History sixteenScales() {
    history::History history;
    history::PeriodCounts& week = history.periods[int(history::Period::LastSevenDays)];
    for (int type = 1; type <= history::ScaleCount; ++type) {
        // Scale 7 gets the three-digit count; the others run from 11 for scale 1 to 26 for scale
        // 16.
        const std::int64_t right = type == 7 ? 180 : 10 + type;
        // The scale that follows, with the last wrapping round: 16 % 16 + 1 = 1.
        const int next = type % history::ScaleCount + 1;
        week.answers[type][type] = right;
        // With the three wrong first answers set below, the first answers of a scale add up to
        // right.
        week.firstAnswers[type][type] = right - 3;
        week.answers[type][next] = 3;
        week.firstAnswers[type][next] = 3;
        // Column 0 counts the give-ups: 1, 2, 0, 1 and so on along the scales.
        week.answers[type][0] = type % 3;
        // Only a right answer or a give-up closes a question, so the wrong answers are left out.
        // The seconds set next make the mean think time 4 s for every scale.
        week.closingAnswers[type] = right + type % 3;
        week.closingThinkSeconds[type] = 4.0 * double(week.closingAnswers[type]);
    }
    // The whole history is the same week, so both periods show the same figures.
    history.periods[int(history::Period::Total)] = week;
    for (const auto& row : week.answers) {
        // The counts set above add up to 459 right answers, 48 wrong ones and 16 give-ups, 523 in
        // all.
        for (const std::int64_t count : row) {
            history.answerCount += count;
        }
    }
    return history;
}

// Where text drawn in a header section or a cell would not show whole: the
// texts that do not fit their places in table, as it is laid out.
QStringList clippedTexts(const QTableWidget& table) {
    // Measures each text with the font of its header or cell and compares it with the section as
    // laid out. The sizes mean something only after a layout, so the caller renders the view
    // first. An empty list means that everything fits.
    QStringList clipped;
    const QHeaderView& top = *table.horizontalHeader();
    const QHeaderView& side = *table.verticalHeader();
    // Tells the matrix, whose column labels are turned, from the figures table with its ordinary
    // header.
    const bool rotated = dynamic_cast<const bilan::RotatedHeader*>(&top) != nullptr;
    for (int column = 0; column < table.columnCount(); ++column) {
        const QString text = table.horizontalHeaderItem(column)->text();
        const QFontMetrics metrics(top.font());
        // A turned label needs the height of the font as its width, and its own length plus a
        // margin at both ends as its height. An upright label may hold several lines, so it is
        // measured in a box as wide as its section and 1000 pixels high, which leaves its height
        // free.
        const QSize needed = rotated
                                 ? QSize(metrics.height(), metrics.horizontalAdvance(text) +
                                                               2 * bilan::RotatedHeader::TextMargin)
                                 : metrics
                                       .boundingRect(QRect(0, 0, top.sectionSize(column), 1000),
                                                     Qt::AlignCenter, text)
                                       .size();
        if (needed.width() > top.sectionSize(column) || needed.height() > top.height()) {
            clipped << text;
        }
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        // A hidden side header draws nothing, so its labels cannot be clipped.
        if (!side.isHidden()) {
            const QString text = table.verticalHeaderItem(row)->text();
            // Four pixels of the header's width are not counted as room for the text.
            if (QFontMetrics(side.font()).horizontalAdvance(text) > side.width() - 4) {
                clipped << text;
            }
        }
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem& item = *table.item(row, column);
            const QFontMetrics metrics(item.font());
            // The item view's margin on each side of a cell's text.
            const int margin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
            // A cell's text is taken as a single line: its width with both margins must fit the
            // column, and the height of the font must fit the row.
            if (metrics.horizontalAdvance(item.text()) + 2 * margin > table.columnWidth(column) ||
                metrics.height() > table.rowHeight(row)) {
                clipped << item.text();
            }
        }
    }
    return clipped;
}

// The matrix's column labels that leave no dark pixel in their section.
QStringList undrawnLabels(QHeaderView& header) {
    // Works on the pixels really painted, which catches a label that has room enough but is never
    // drawn.
    const QImage image = header.grab().toImage();
    QStringList undrawn;
    for (int section = 0; section < header.count(); ++section) {
        int dark = 0;
        const int left = header.sectionViewportPosition(section);
        for (int x = left; x < left + header.sectionSize(section); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // Lightness runs from 0 for black to 255 for white, so pale backgrounds and light
                // lines do not count.
                dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
            }
        }
        // A label needs at least ten dark pixels to count as drawn; a few stray ones are not
        // enough.
        if (dark < 10) {
            undrawn << header.model()->headerData(section, Qt::Horizontal).toString();
        }
    }
    return undrawn;
}

// The widget's rectangle in the view's coordinates.
QRect placeIn(const QWidget& view, const QWidget& widget) {
    // The view must be an ancestor of the widget, as mapTo() requires.
    return QRect(widget.mapTo(&view, QPoint(0, 0)), widget.size());
}

} // namespace

// Lets a whole history travel through the test data table, which stores its values as QVariant.
Q_DECLARE_METATYPE(history::History)

class ScaleViewTest : public QObject {
    Q_OBJECT

private:
    // The folder lasts as long as the test object. The store in it is written once and read again
    // by the test of the quiet week.
    QTemporaryDir folder;
    history::History fixture;

private slots:
    // Runs once before the first test; the history read here is shared by the others, which only
    // read it.
    void initTestCase() {
        const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
        writeFixtureStore(path);
        fixture = history::readHistory(path, FixtureToday);
    }

    void eachPeriodShowsItsScales_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<QList<QStringList>>("rows");
        // The columns are the scale's number, its name, the questions asked, the share right at
        // the first answer, the mean think time and the scale it is most often taken for, with a
        // dash when it was never mistaken.
        const QStringList majorRight{"1", "Gamme Majeure habituelle", "1", "100 %", "2,0 s", "–"};
        const QStringList harmonicGivenUp{"2", "Gamme mineure harmonique", "1", "0 %", "9,0 s",
                                          "–"};
        // One question out of six right at the first answer: 16.67 is shown as 17 %.
        const QStringList wholeTone{"5", "Gamme par tons", "6", "17 %", "4,3 s", "Pentatonique"};
        QTest::addRow("last series")
            << int(history::Period::LastSeries) << QList<QStringList>{majorRight, harmonicGivenUp};
        QTest::addRow("seven days") << int(history::Period::LastSevenDays)
                                    << QList<QStringList>{majorRight, harmonicGivenUp, wholeTone};
        QTest::addRow("total") << int(history::Period::Total)
                               << QList<QStringList>{
                                      {"1", "Gamme Majeure habituelle", "2", "100 %", "2,5 s", "–"},
                                      {"2", "Gamme mineure harmonique", "2", "0 %", "8,0 s",
                                       "Mélodique asc."},
                                      wholeTone};
    }

    void eachPeriodShowsItsScales() {
        QFETCH(int, period);
        QFETCH(QList<QStringList>, rows);
        bilan::ScaleView view(fixture);
        // The view opens on the last seven days when they hold answers, whatever period is chosen
        // afterwards.
        QCOMPARE(view.periodChoice()->currentText(), QStringLiteral("7 derniers jours"));
        // The entries of the choice stand in the order of the Period values, so a period serves
        // directly as an index.
        view.periodChoice()->setCurrentIndex(period);
        QCOMPARE(view.periodChoice()->currentText(), bilan::periodNames()[period]);
        QCOMPARE(view.figuresTable()->rowCount(), int(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(rowTexts(*view.figuresTable(), row), rows[row]);
        }
        // The status line counts the whole history, so it stays the same for each period.
        QCOMPARE(view.statusLineText(), QStringLiteral("16 réponses lues"));
    }

    void theMatrixCountsAnswersWithItsDiagonalMarked() {
        bilan::ScaleView view(fixture);
        view.showPeriod(history::Period::Total);
        const QTableWidget& matrix = *view.confusionTable();
        // A row stands for a scale that was asked. The columns also take in scales that were only
        // given as answers, here 3, 6 and 7, with the give-ups last.
        QCOMPARE(headerTexts(matrix, Qt::Vertical), shortNames({1, 2, 5}));
        QCOMPARE(headerTexts(matrix, Qt::Horizontal), shortNames({1, 2, 3, 5, 6, 7})
                                                          << QStringLiteral("Abandon"));
        // One right answer, one confusion with scale 3 and one give-up, for two questions. The
        // right answer came after the wrong one, which is why the figures table gives this scale 0
        // % at the first answer.
        QCOMPARE(rowTexts(matrix, 1), (QStringList{"", "1", "1", "", "", "", "1"}));
        QCOMPARE(rowTexts(matrix, 2), (QStringList{"", "", "", "6", "4", "1", ""}));
        // Row 2 is scale 5, and so is column 3, because scale 4 has no column. The diagonal
        // therefore has to be found by scale, not by equal row and column numbers.
        QVERIFY(matrix.item(2, 3)->font().bold());
        QVERIFY(!matrix.item(2, 4)->font().bold());
        // The largest count has the full colour; an empty cell stays white.
        QCOMPARE(matrix.item(2, 3)->background().color(), QColor(0x2E, 0x7D, 0x32));
        QCOMPARE(matrix.item(2, 0)->background().color(), QColor(Qt::white));
        // A confusion is tinted red, where the diagonal is green; its exact shade is left open.
        QVERIFY(matrix.item(2, 4)->background().color().red() >
                matrix.item(2, 4)->background().color().green());
        QCOMPARE(matrix.horizontalHeaderItem(6)->toolTip(), QStringLiteral("Abandon"));
        QCOMPARE(matrix.verticalHeaderItem(2)->toolTip(), QStringLiteral("Gamme par tons"));
    }

    // Short names in the matrix's headers and in the figures' "taken for"
    // column; the full name in their tooltips and for the screen reader.
    void theHeadersNameTheScales() {
        bilan::ScaleView view(sixteenScales());
        const QTableWidget& matrix = *view.confusionTable();
        QList<int> all;
        for (int type = 1; type <= history::ScaleCount; ++type) {
            all << type;
        }
        QCOMPARE(headerTexts(matrix, Qt::Vertical), shortNames(all));
        QCOMPARE(headerTexts(matrix, Qt::Horizontal), shortNames(all) << QStringLiteral("Abandon"));
        const QStringList names = shortNames(all);
        // A set drops duplicates, so its size proves that no two scales share a short name.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), history::ScaleCount);
        for (int type = 1; type <= history::ScaleCount; ++type) {
            const QString fullName = quiz::scaleName(type);
            // With all sixteen scales present, scale type stands at index type - 1 in both
            // headers.
            for (const QTableWidgetItem* header :
                 {matrix.verticalHeaderItem(type - 1), matrix.horizontalHeaderItem(type - 1)}) {
                QCOMPARE(header->toolTip(), fullName);
                QCOMPARE(header->data(Qt::AccessibleTextRole).toString(), fullName);
            }
            // The only wrong answers in this history name the following scale, so that scale must
            // appear in the last column, and scale 1 for scale 16.
            const QTableWidgetItem& takenFor = *view.figuresTable()->item(type - 1, 5);
            const int next = type % history::ScaleCount + 1;
            QCOMPARE(takenFor.text(), bilan::shortScaleName(next));
            QCOMPARE(takenFor.toolTip(), quiz::scaleName(next));
        }
        // What the screen reader hears for a cell's column and row.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view.confusionTable());
        // Checked before use: a widget without accessible support would give a null pointer here.
        QVERIFY(table != nullptr && table->tableInterface() != nullptr);
        // Rows and columns count from 0: row 6 is scale 7 and column 4 is scale 5. Two different
        // numbers would expose a swap of the headers.
        QAccessibleTableCellInterface* cell =
            table->tableInterface()->cellAt(6, 4)->tableCellInterface();
        QCOMPARE(firstHeaderName(cell->columnHeaderCells()), quiz::scaleName(5));
        QCOMPARE(firstHeaderName(cell->rowHeaderCells()), quiz::scaleName(7));
    }

    // As the image is made: the view alone, 1200 x 600.
    void everythingFitsTheImage_data() {
        QTest::addColumn<history::History>("history");
        QTest::addColumn<int>("scales");
        // The view opens on the last seven days, in which three scales were asked.
        QTest::addRow("a new learner's few scales") << fixture << 3;
        QTest::addRow("sixteen scales") << sixteenScales() << 16;
    }

    void everythingFitsTheImage() {
        QFETCH(history::History, history);
        QFETCH(int, scales);
        bilan::ScaleView view(history);
        view.resize(1200, 600);
        // The view is never shown, so rendering it once is what makes the toolkit lay it out at
        // its new size. The measurements below depend on it.
        view.grab();
        QTableWidget& figures = *view.figuresTable();
        QTableWidget& matrix = *view.confusionTable();
        QCOMPARE(figures.rowCount(), scales);
        QCOMPARE(matrix.rowCount(), scales);
        for (QTableWidget* table : {&figures, &matrix}) {
            // A scroll bar whose maximum is 0 has nothing to scroll to: the whole table is in
            // sight.
            QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
            QCOMPARE(table->verticalScrollBar()->maximum(), 0);
            QCOMPARE(clippedTexts(*table), QStringList());
            QVERIFY(view.rect().contains(placeIn(view, *table)));
        }
        // The tables stand side by side, the figures on the left, without overlapping.
        QVERIFY(placeIn(view, figures).right() < placeIn(view, matrix).left());
        QCOMPARE(undrawnLabels(*matrix.horizontalHeader()), QStringList());
    }

    // Only the whole-tone scale is named. The harmonic minor has a worse share, 0 %, but was asked
    // once in the week, below the five questions a scale needs to be listed.
    void theScalesToPractiseAreNamedWithTheirConfusion() {
        bilan::ScaleView view(fixture);
        QCOMPARE(view.practiseText(),
                 QStringLiteral("À travailler (7 derniers jours) : Gamme par tons (juste du "
                                "premier coup : 17 %, souvent prise pour Gamme pentatonique "
                                "chinoise)"));
    }

    void aQuietWeekOpensOnTheWholeHistory() {
        const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
        // The same store read thirty days later: its last seven days are now empty, and only the
        // total still has scales to show.
        bilan::ScaleView view(history::readHistory(path, FixtureToday.addDays(30)));
        QCOMPARE(view.periodChoice()->currentText(), QStringLiteral("Depuis le début"));
        QCOMPARE(view.figuresTable()->rowCount(), 3);
        // The advice keeps to the last seven days even though the table shows the whole history.
        QCOMPARE(view.practiseText(),
                 QStringLiteral("À travailler : aucune gamme posée au moins 5 fois ces 7 "
                                "derniers jours."));
    }

    void anEmptyHistoryShowsAMessage() {
        // A folder of its own, so that the store made here starts without the fixture's answers.
        QTemporaryDir empty;
        const QString path = empty.filePath(QStringLiteral("historique.sqlite"));
        { history::AnswerDatabase store(path); }
        bilan::ScaleView view(history::readHistory(path, FixtureToday));
        QVERIFY(view.messageText().startsWith(QStringLiteral("Aucune réponse enregistrée")));
        // No table is built for an empty history, so code that uses figuresTable() must allow for
        // null.
        QVERIFY(view.figuresTable() == nullptr);
        // French takes the singular after zero.
        QCOMPARE(view.statusLineText(), QStringLiteral("0 réponse lue"));
    }
};

QTEST_MAIN(ScaleViewTest)
#include "tst_scale_view.moc"
