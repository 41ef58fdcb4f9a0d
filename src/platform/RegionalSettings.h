// The user's regional settings: decimal separator, short date format and long
// time format, read from the locale of the environment (LC_NUMERIC, LC_TIME).
// Tests install fixed settings through setRegionalSettings.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace platform {

struct RegionalSettings {
    QString decimalSeparator;
    QString shortDateFormat; // a strftime format, such as "%d/%m/%Y"
    QString longTimeFormat;  // a strftime format, such as "%H:%M:%S"
    // The locale whose names and digits the formats write (month and day
    // names, AM/PM); empty for the locale of the environment.
    QByteArray localeName;
};

const RegionalSettings& regionalSettings();
// Installs fixed settings (nullptr returns to the user's). The caller keeps ownership.
void setRegionalSettings(const RegionalSettings* replacement);
// The settings of an installed locale, such as "fr_FR.UTF-8" (those of "C"
// when it is not installed).
RegionalSettings regionalSettingsOfLocale(const QByteArray& name);

// Date and time texts in the formats of the current settings, with the
// month and day names of their locale.
QString shortDateText(const QDateTime& moment);
QString longTimeText(const QDateTime& moment);

// The date in digits: day, month and four-digit year joined by "/" in the
// order the short date format writes them, or "yyyy-MM-dd" when that format
// does not write each of the three once.
QString numericDateText(const QDateTime& moment);

} // namespace platform
