/*
 * Turns numbers into display text by way of the C library's scientific notation. formatGeneral
 * reduces the value to bare digits and a decimal exponent, then places the separator itself.
 * cutNumberText shortens that text, taking the separator from the regional settings when the
 * caller gives none.
 */
#include "quiz/NumberText.h"

#include "platform/RegionalSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quiz {

QString formatGeneral(long double value, const QString& decimalSeparator) {
    if (value == 0 || std::isnan(value)) {
        return QStringLiteral("0");
    }
    // "%.14Le" rounds to 15 significant digits: d.dddddddddddddde±X.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", std::fabs(value));
    QString digits;
    // The C library writes the decimal point of the process's numeric locale,
    // which the toolkit sets from the environment: keep only the digits.
    for (const char* p = buffer; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits += QLatin1Char(*p);
        }
    }
    // One is added because the digits are read as a fraction: 1234.5 prints with exponent 3,
    // giving digits 12345 and exponent 4, so the separator goes after the fourth digit.
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1; // value = 0.d1d2... x 10^E
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
    }

    QString text = value < 0 ? QStringLiteral("-") : QString();
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            // Zeros fill the gap after the separator: 0.05 has the digit 5 and exponent -1, so one
            // zero goes before the 5.
            text +=
                QLatin1Char('0') + decimalSeparator + QString(-exponent, QLatin1Char('0')) + digits;
        } else if (digits.size() <= exponent) {
            text += digits + QString(exponent - digits.size(), QLatin1Char('0'));
        } else {
            text += digits.left(exponent) + decimalSeparator + digits.mid(exponent);
        }
    } else {
        text += digits.left(1);
        if (digits.size() > 1) {
            text += decimalSeparator + digits.mid(1);
        }
        text += QLatin1Char('E') + QString::number(exponent - 1);
    }
    return text;
}

QString cutNumberText(long double value, int n) {
    return cutNumberText(value, n, platform::regionalSettings().decimalSeparator);
}

QString cutNumberText(long double value, int n, const QString& decimalSeparator) {
    // The sign and the separator count among the n characters: 19.99 cut to 4 gives 19.9.
    return formatGeneral(value, decimalSeparator).left(n);
}

} // namespace quiz
