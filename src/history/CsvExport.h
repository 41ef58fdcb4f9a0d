// Every recorded answer as CSV (RFC 4180: comma-separated, fields quoted when
// they hold a comma, a quote or a line end, CR LF line ends), UTF-8, with a
// header row: for a spreadsheet, or for a teacher.
#pragma once

#include <QIODevice>
#include <QString>

namespace history {

// The header row's fields, in order.
QStringList csvHeader();

// Writes the answers of the store at storePath to out, in the order they were
// recorded. Throws StoreFailure when the store cannot be read, and
// std::runtime_error when out cannot be written.
void writeAnswersCsv(const QString& storePath, QIODevice& out);

// The field as RFC 4180 writes it.
QString csvField(const QString& text);

} // namespace history
