/*
 * Builds the per-scale window in one of two forms: a message above a status line, or two tables
 * with a period chooser and a line of advice. The constructor creates the widgets once, and
 * showPeriod then refills both tables from the view's own copy of the history, whether it is
 * called from outside or by the chooser. The table sizes are worked out after each filling,
 * because they depend on the rows and columns just set. In the message form the table pointers
 * stay null, and the methods that could meet them check for it.
 */
#include "bilan/ScaleView.h"

#include "bilan/ConfusionTable.h"
#include "bilan/RotatedHeader.h"
#include "bilan/ScaleLabels.h"
#include "quiz/ScaleTypes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bilan {
namespace {

using history::Period;

// A fixed locale, so that 12.34 seconds reads "12,3 s" whatever the language of the system.
const QLocale French(QLocale::French, QLocale::France);

// share is a fraction: 0.666 gives "67 %".
QString percent(double share) {
    return French.toString(qRound(share * 100)) + QStringLiteral(" %");
}

QString seconds(double value) {
    // A negative value means there is no average to show.
    return value < 0 ? QStringLiteral("–") : French.toString(value, 'f', 1) + QStringLiteral(" s");
}

QString takenFor(int type) {
    return type == 0 ? QStringLiteral("–") : quiz::scaleName(type);
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// The scale taken for, by the short name that heads the matrix's column.
QTableWidgetItem* takenForCell(int type) {
    // The dash for type 0 gets no tooltip, as there is no full name to give.
    auto* item = cell(type == 0 ? takenFor(type) : shortScaleName(type), Qt::AlignLeft);
    if (type != 0) {
        item->setToolTip(quiz::scaleName(type));
        item->setData(Qt::AccessibleTextRole, quiz::scaleName(type));
    }
    return item;
}

// The figures' column headers; the long ones on two lines, so that the
// figures and the matrix fit side by side.
void setFigureHeaders(QTableWidget& table) {
    const QStringList labels{QStringLiteral("N°"),
                             QStringLiteral("Gamme"),
                             QStringLiteral("Posée"),
                             QStringLiteral("Juste du\npremier coup"),
                             QStringLiteral("Réflexion\nmoy."),
                             QStringLiteral("Le plus souvent\nprise pour")};
    table.setColumnCount(int(labels.size()));
    for (int column = 0; column < labels.size(); ++column) {
        auto* header = new QTableWidgetItem(labels[column]);
        // The line break serves the layout only, so the screen reader gets the label on one line.
        // The replacement works on a copy and the visible text keeps its break.
        header->setData(Qt::AccessibleTextRole, QString(labels[column]).replace(u'\n', u' '));
        table.setHorizontalHeaderItem(column, header);
    }
}

// The table, as high as its maximum height allows, over the room left.
QVBoxLayout* aboveRoom(QTableWidget* table) {
    auto* column = new QVBoxLayout;
    // The table has the only stretch factor, so it grows first; once it reaches its maximum
    // height, the stretch below takes what is left. Without that stretch a short table would not
    // stay at the top.
    column->addWidget(table, 1);
    column->addStretch();
    return column;
}

// The height of table with all its rows and no scroll bar.
int wholeHeight(const QTableWidget& table) {
    // The rows must already be set, since the vertical header's length is the sum of their
    // heights. The frame counts twice, for top and bottom.
    return table.horizontalHeader()->sizeHint().height() + table.verticalHeader()->length() +
           2 * table.frameWidth();
}

QString practiseText(const history::PeriodCounts& week) {
    const std::vector<history::ScaleFigure> weakest = history::scalesToPractise(week);
    if (weakest.empty()) {
        return QStringLiteral("À travailler : aucune gamme posée au moins %1 fois ces 7 derniers "
                              "jours.")
            .arg(history::MinimumAsked);
    }
    QStringList items;
    for (const history::ScaleFigure& figure : weakest) {
        QString item = QStringLiteral("%1 (juste du premier coup : %2")
                           .arg(quiz::scaleName(figure.type), percent(figure.firstRightShare));
        // Type 0 means no scale to name, so the item closes after its percentage.
        if (figure.mostOftenTakenFor != 0) {
            item +=
                QStringLiteral(", souvent prise pour %1").arg(takenFor(figure.mostOftenTakenFor));
        }
        items << item + u')';
    }
    return QStringLiteral("À travailler (7 derniers jours) : ") + items.join(QStringLiteral(" ; "));
}

QTableWidget* readOnlyTable() {
    auto* table = new QTableWidget;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    return table;
}

} // namespace

// The order matters: the chooser's index is cast straight to a Period, and back again in
// showPeriod.
QStringList periodNames() {
    return {QStringLiteral("Dernière série"), QStringLiteral("Aujourd'hui"),
            QStringLiteral("7 derniers jours"), QStringLiteral("Depuis le début")};
}

ScaleView::ScaleView(const history::History& history, QWidget* parent)
    : QWidget(parent), history_(history) {
    auto* layout = new QVBoxLayout(this);
    // Both %2 are replaced by the one argument: "1 réponse lue", but "3 réponses lues".
    status_ = new QLabel(QStringLiteral("%1 réponse%2 lue%2")
                             .arg(history.answerCount)
                             .arg(history.answerCount > 1 ? QStringLiteral("s") : QString()));
    // Returns before any table is made, so showPeriod does nothing in this form and the accessors
    // of the tables and the chooser return null.
    if (history.answerCount == 0) {
        message_ = new QLabel(
            QStringLiteral("Aucune réponse enregistrée pour l'instant : chaque réponse donnée à "
                           "une question s'ajoute à l'historique."));
        message_->setAlignment(Qt::AlignCenter);
        message_->setWordWrap(true);
        layout->addWidget(message_, 1);
        layout->addWidget(status_);
        return;
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Période :")));
    periodChoice_ = new QComboBox;
    periodChoice_->addItems(periodNames());
    top->addWidget(periodChoice_);
    top->addStretch(1);

    figures_ = readOnlyTable();
    setFigureHeaders(*figures_);
    figures_->verticalHeader()->hide();
    figures_->verticalHeader()->setMinimumSectionSize(rowHeightFor(*figures_));
    figures_->verticalHeader()->setDefaultSectionSize(rowHeightFor(*figures_));
    figures_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    figures_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    figures_->horizontalHeader()->setStretchLastSection(true);
    confusions_ = readOnlyTable();
    // Put in place before the first filling, because fillConfusionTable sets the section sizes and
    // resize modes on whichever header the table has at that time.
    confusions_->setHorizontalHeader(new RotatedHeader(confusions_));

    // The matrix keeps the size of all its cells; the figures take the width
    // left beside it. Both are as high as their rows, over the room below.
    matrixTitle_ =
        new QLabel(QStringLiteral("Confusions : gamme posée (lignes) × réponse donnée (colonnes)"));
    matrixTitle_->setWordWrap(true);
    auto* tables = new QGridLayout;
    tables->addLayout(top, 0, 0);
    tables->addWidget(matrixTitle_, 0, 1);
    tables->addLayout(aboveRoom(figures_), 1, 0);
    tables->addLayout(aboveRoom(confusions_), 1, 1);
    tables->setColumnStretch(0, 1);
    layout->addLayout(tables, 1);

    // Written once and always about the last seven days, whichever period is chosen above. The
    // bilan:: prefix is needed: inside the class the plain name finds the member function, which
    // takes no argument.
    practise_ = new QLabel(bilan::practiseText(history.periods[int(Period::LastSevenDays)]));
    practise_->setWordWrap(true);
    layout->addWidget(practise_);
    layout->addWidget(status_);

    connect(periodChoice_, &QComboBox::currentIndexChanged, this,
            [this](int index) { showPeriod(Period(index)); });
    // A learner back from a break sees the whole history rather than an empty week.
    const bool weekAnswered =
        !history::scaleFigures(history.periods[int(Period::LastSevenDays)]).empty();
    showPeriod(weekAnswered ? Period::LastSevenDays : Period::Total);
}

ScaleView::ScaleView(const QString& message, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel(message);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    // Left empty but still created, because statusLineText reads the label without a null check.
    status_ = new QLabel;
    layout->addWidget(message_, 1);
    layout->addWidget(status_);
}

void ScaleView::showPeriod(Period period) {
    if (figures_ == nullptr) {
        return;
    }
    {
        // When the call comes from outside, changing the index would signal the connected lambda
        // and run showPeriod a second time inside this one. The block ends with the braces, so
        // later choices by the user are heard again.
        const QSignalBlocker quiet(periodChoice_);
        periodChoice_->setCurrentIndex(int(period));
    }
    const history::PeriodCounts& counts = history_.periods[int(period)];
    const std::vector<history::ScaleFigure> figures = history::scaleFigures(counts);
    figures_->setRowCount(int(figures.size()));
    for (int row = 0; row < int(figures.size()); ++row) {
        const history::ScaleFigure& figure = figures[row];
        figures_->setItem(row, 0, cell(QString::number(figure.type)));
        figures_->setItem(row, 1, cell(quiz::scaleName(figure.type), Qt::AlignLeft));
        figures_->setItem(row, 2, cell(QString::number(figure.asked)));
        figures_->setItem(row, 3, cell(percent(figure.firstRightShare)));
        figures_->setItem(row, 4, cell(seconds(figure.averageThinkSeconds)));
        figures_->setItem(row, 5, takenForCell(figure.mostOftenTakenFor));
    }
    // Set again at each change of period, as the number of rows varies; a limit kept from a
    // shorter period would force a scroll bar.
    figures_->setMaximumHeight(wholeHeight(*figures_));
    fillConfusionTable(*confusions_, counts);
    // Read after the filling, since the row labels and the columns have just changed. The sum
    // covers the row labels, all the columns and both sides of the frame, so the matrix shows
    // without horizontal scrolling.
    const int matrixWidth = confusions_->verticalHeader()->sizeHint().width() +
                            confusions_->horizontalHeader()->length() +
                            2 * confusions_->frameWidth();
    confusions_->setFixedWidth(matrixWidth);
    confusions_->setMaximumHeight(wholeHeight(*confusions_));
    // Keeps the title no wider than the matrix, so that it wraps instead of widening the grid
    // column and taking room from the figures.
    matrixTitle_->setMaximumWidth(matrixWidth);
}

QString ScaleView::practiseText() const {
    // The label exists only in the form with tables; the message form gives an empty text.
    return practise_ != nullptr ? practise_->text() : QString();
}

QString ScaleView::messageText() const {
    return message_ != nullptr ? message_->text() : QString();
}

QString ScaleView::statusLineText() const {
    return status_->text();
}

} // namespace bilan
