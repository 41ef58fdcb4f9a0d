// Number texts of the score panel and the results log.
#pragma once

#include <QString>

namespace quiz {

// The general format with at most 15 significant digits: fixed-point for
// decimal exponents -3..15, scientific ("1.5E20", "1E-5") otherwise, with the
// given decimal separator.
QString formatGeneral(long double value, const QString& decimalSeparator);

// How many characters of a mark and of an average think time are shown.
inline constexpr int MarkLength = 5;
inline constexpr int AverageLength = 4;

// The first n characters of the general text (never rounded), with the
// user's decimal separator. Marks are shown with n = MarkLength, averages
// with n = AverageLength.
QString cutNumberText(long double value, int n);
// The same with the given decimal separator.
QString cutNumberText(long double value, int n, const QString& decimalSeparator);

} // namespace quiz
