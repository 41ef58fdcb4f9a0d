// The user's regional settings: decimal separator, short date format and long
// time format, read from the locale of the environment (LC_NUMERIC, LC_TIME).
// Tests install fixed settings through setRegionalSettings.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

struct RegionalSettings {
    QString decimalSeparator;
    QString shortDateFormat; // a strftime format, such as "%d/%m/%Y"
    QString longTimeFormat;  // a strftime format, such as "%H:%M:%S"
};

const RegionalSettings& regionalSettings();
// Installs fixed settings (nullptr returns to the user's). The caller keeps ownership.
void setRegionalSettings(const RegionalSettings* replacement);

// Date and time texts in the formats of the current settings, with the
// month and day names of the user's time locale.
QString shortDateText(const QDateTime& moment);
QString longTimeText(const QDateTime& moment);

} // namespace platform
