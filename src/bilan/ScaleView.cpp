#include "bilan/ScaleView.h"

#include "bilan/ConfusionTable.h"
#include "quiz/ScaleTypes.h"

#include <QComboBox>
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

const QLocale French(QLocale::French, QLocale::France);

QString percent(double share) {
    return French.toString(qRound(share * 100)) + QStringLiteral(" %");
}

QString seconds(double value) {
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

QStringList periodNames() {
    return {QStringLiteral("Dernière série"), QStringLiteral("Aujourd'hui"),
            QStringLiteral("7 derniers jours"), QStringLiteral("Depuis le début")};
}

ScaleView::ScaleView(const history::History& history, QWidget* parent)
    : QWidget(parent), history_(history) {
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(QStringLiteral("%1 réponse%2 lue%2")
                             .arg(history.answerCount)
                             .arg(history.answerCount > 1 ? QStringLiteral("s") : QString()));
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
    layout->addLayout(top);

    figures_ = readOnlyTable();
    figures_->setColumnCount(6);
    figures_->setHorizontalHeaderLabels(
        {QStringLiteral("N°"), QStringLiteral("Gamme"), QStringLiteral("Posée"),
         QStringLiteral("Juste du premier coup"), QStringLiteral("Réflexion moy."),
         QStringLiteral("Le plus souvent prise pour")});
    figures_->verticalHeader()->hide();
    figures_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    figures_->horizontalHeader()->setStretchLastSection(true);
    confusions_ = readOnlyTable();

    // The figures take the room; the matrix, as wide as its columns, stands beside them.
    auto* tables = new QHBoxLayout;
    tables->addWidget(figures_, 1);
    auto* matrix = new QVBoxLayout;
    auto* matrixTitle =
        new QLabel(QStringLiteral("Confusions : gamme posée (lignes) × réponse donnée (colonnes)"));
    matrixTitle->setWordWrap(true);
    matrix->addWidget(matrixTitle);
    matrix->addWidget(confusions_, 1);
    tables->addLayout(matrix);
    layout->addLayout(tables, 1);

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
    status_ = new QLabel;
    layout->addWidget(message_, 1);
    layout->addWidget(status_);
}

void ScaleView::showPeriod(Period period) {
    if (figures_ == nullptr) {
        return;
    }
    {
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
        figures_->setItem(row, 5, cell(takenFor(figure.mostOftenTakenFor), Qt::AlignLeft));
    }
    fillConfusionTable(*confusions_, counts);
    confusions_->setFixedWidth(confusions_->verticalHeader()->sizeHint().width() +
                               confusions_->horizontalHeader()->length() +
                               2 * confusions_->frameWidth());
}

QString ScaleView::practiseText() const {
    return practise_ != nullptr ? practise_->text() : QString();
}

QString ScaleView::messageText() const {
    return message_ != nullptr ? message_->text() : QString();
}

QString ScaleView::statusLineText() const {
    return status_->text();
}

} // namespace bilan
