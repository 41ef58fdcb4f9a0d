/*
 * Turns one period's counts into table items. The types to show are gathered first into two lists,
 * one for rows and one for columns, and the headers, cells and colours are all looked up through
 * them, so a table position means a scale only by way of these lists. The largest count shown sets
 * the full colour, so shades compare within one filling of the table and not between periods. Each
 * call rebuilds the contents, so the same table can be filled again for another period.
 */
#include "bilan/ConfusionTable.h"

#include "bilan/ScaleLabels.h"
#include "quiz/ScaleTypes.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

namespace bilan {
namespace {

using history::ScaleCount;

const QColor RightColour(0x2E, 0x7D, 0x32);
const QColor WrongColour(0xC6, 0x28, 0x28);
const QColor GiveUpColour(0x61, 0x61, 0x61);

// From white for nothing to the full colour for the largest count.
QColor shade(const QColor& full, double share) {
    // Each channel moves in a straight line from 255: for RightColour at a share of 0.5, red goes
    // from 255 towards 46 and gives 150.5, rounded to 151.
    const auto mix = [share](int from, int to) { return qRound(from + (to - from) * share); };
    return QColor(mix(255, full.red()), mix(255, full.green()), mix(255, full.blue()));
}

// A header labelled with the short name of type (or the give-up column's
// name), the full name in its tooltip and for the screen reader.
QTableWidgetItem* headerItem(int type) {
    const QString fullName = type == 0 ? GiveUpColumnName.toString() : quiz::scaleName(type);
    auto* header = new QTableWidgetItem(type == 0 ? fullName : shortScaleName(type));
    header->setToolTip(fullName);
    header->setData(Qt::AccessibleTextRole, fullName);
    return header;
}

} // namespace

int rowHeightFor(const QTableWidget& table) {
    return table.fontMetrics().height() + 8;
}

void fillConfusionTable(QTableWidget& table, const history::PeriodCounts& period) {
    std::vector<int> rows;
    std::vector<int> columns;
    for (int type = 1; type <= ScaleCount; ++type) {
        bool asked = false;
        bool answered = false;
        // Index 0 counts as an answer (the give-up) but not as a scale asked, hence the guard on
        // the second test. If only scale 3 was asked, once, and was answered 5, the row is 3 and
        // the columns are 3, 5 and the give-up.
        for (int other = 0; other <= ScaleCount; ++other) {
            asked = asked || period.answers[type][other] > 0;
            answered = answered || (other > 0 && period.answers[other][type] > 0);
        }
        if (asked) {
            rows.push_back(type);
        }
        // A scale that was asked gets a column even if it was never given as an answer, so that
        // each row has its diagonal cell.
        if (asked || answered) {
            columns.push_back(type);
        }
    }
    columns.push_back(0); // the give-up column comes last

    // Starting from 1 keeps the division for the share defined whatever the counts are.
    std::int64_t largest = 1;
    for (const int asked : rows) {
        for (const int answered : columns) {
            largest = std::max(largest, period.answers[asked][answered]);
        }
    }

    // Cells about square, as small as a line of text, so that sixteen rows fit
    // and the colours read as a grid; a column widens for a long count.
    const int side = rowHeightFor(table);
    table.clear();
    table.verticalHeader()->setMinimumSectionSize(side);
    table.verticalHeader()->setDefaultSectionSize(side);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.horizontalHeader()->setMinimumSectionSize(side);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table.setRowCount(int(rows.size()));
    table.setColumnCount(int(columns.size()));
    for (int column = 0; column < int(columns.size()); ++column) {
        table.setHorizontalHeaderItem(column, headerItem(columns[column]));
    }
    for (int row = 0; row < int(rows.size()); ++row) {
        const int asked = rows[row];
        table.setVerticalHeaderItem(row, headerItem(asked));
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
            // White text only on the deeper shades: with a largest count of 20, a count of 11
            // (0.55) stays black and 12 (0.6) turns white.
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
}

} // namespace bilan
