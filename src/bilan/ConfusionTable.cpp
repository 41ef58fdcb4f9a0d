#include "bilan/ConfusionTable.h"

#include "quiz/ScaleTypes.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

namespace bilan {
namespace {

using history::ScaleCount;

constexpr int CellSize = 30;

const QColor RightColour(0x2E, 0x7D, 0x32);
const QColor WrongColour(0xC6, 0x28, 0x28);
const QColor GiveUpColour(0x61, 0x61, 0x61);

// From white for nothing to the full colour for the largest count.
QColor shade(const QColor& full, double share) {
    const auto mix = [share](int from, int to) { return qRound(from + (to - from) * share); };
    return QColor(mix(255, full.red()), mix(255, full.green()), mix(255, full.blue()));
}

} // namespace

void fillConfusionTable(QTableWidget& table, const history::PeriodCounts& period) {
    std::vector<int> rows;
    std::vector<int> columns;
    for (int type = 1; type <= ScaleCount; ++type) {
        bool asked = false;
        bool answered = false;
        for (int other = 0; other <= ScaleCount; ++other) {
            asked = asked || period.answers[type][other] > 0;
            answered = answered || (other > 0 && period.answers[other][type] > 0);
        }
        if (asked) {
            rows.push_back(type);
        }
        if (asked || answered) {
            columns.push_back(type);
        }
    }
    columns.push_back(0); // the give-up column comes last

    std::int64_t largest = 1;
    for (const int asked : rows) {
        for (const int answered : columns) {
            largest = std::max(largest, period.answers[asked][answered]);
        }
    }

    table.clear();
    table.setRowCount(int(rows.size()));
    table.setColumnCount(int(columns.size()));
    for (int column = 0; column < int(columns.size()); ++column) {
        const int type = columns[column];
        auto* header =
            new QTableWidgetItem(type == 0 ? GiveUpColumnName.toString() : QString::number(type));
        header->setToolTip(type == 0 ? GiveUpColumnName.toString() : quiz::scaleName(type));
        table.setHorizontalHeaderItem(column, header);
    }
    for (int row = 0; row < int(rows.size()); ++row) {
        const int asked = rows[row];
        auto* header = new QTableWidgetItem(QString::number(asked));
        header->setToolTip(quiz::scaleName(asked));
        table.setVerticalHeaderItem(row, header);
        for (int column = 0; column < int(columns.size()); ++column) {
            const int answered = columns[column];
            const std::int64_t count = period.answers[asked][answered];
            auto* cell = new QTableWidgetItem(count > 0 ? QString::number(count) : QString());
            cell->setTextAlignment(Qt::AlignCenter);
            const QColor& colour = answered == asked ? RightColour
                                   : answered == 0   ? GiveUpColour
                                                     : WrongColour;
            const double share = double(count) / double(largest);
            cell->setBackground(shade(colour, share));
            cell->setForeground(share > 0.55 ? Qt::white : Qt::black);
            if (answered == asked) {
                QFont bold = cell->font();
                bold.setBold(true);
                cell->setFont(bold);
            }
            cell->setToolTip(QStringLiteral("%1 → %2 : %3")
                                 .arg(quiz::scaleName(asked), answered == 0
                                                                  ? GiveUpColumnName.toString()
                                                                  : quiz::scaleName(answered))
                                 .arg(count));
            table.setItem(row, column, cell);
        }
    }
    // Cells at least about square, so that the colours read as a grid.
    table.horizontalHeader()->setMinimumSectionSize(CellSize);
    table.verticalHeader()->setMinimumSectionSize(CellSize);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace bilan
