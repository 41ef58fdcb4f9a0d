#include "platform/RegionalSettings.h"

#include <QStringDecoder>
#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace platform {
namespace {

// The locale the environment asks for, category by category; "C" when the
// environment names a locale that is not installed.
locale_t userLocale() {
    static const locale_t loc = [] {
        locale_t found = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
        return found != static_cast<locale_t>(nullptr)
                   ? found
                   : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return loc;
}

QString localeText(const char* bytes) {
    QStringDecoder decoder(nl_langinfo_l(CODESET, userLocale()));
    if (!decoder.isValid()) {
        return QString::fromUtf8(bytes);
    }
    return decoder.decode(QByteArray(bytes));
}

RegionalSettings readUserSettings() {
    const locale_t loc = userLocale();
    RegionalSettings settings{localeText(nl_langinfo_l(RADIXCHAR, loc)),
                              localeText(nl_langinfo_l(D_FMT, loc)),
                              localeText(nl_langinfo_l(T_FMT, loc))};
    if (settings.decimalSeparator.isEmpty()) {
        settings.decimalSeparator = QStringLiteral(".");
    }
    return settings;
}

const RegionalSettings* installed = nullptr;

QString formatMoment(const QString& format, const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    std::tm fields{};
    fields.tm_year = date.year() - 1900;
    fields.tm_mon = date.month() - 1;
    fields.tm_mday = date.day();
    fields.tm_wday = date.dayOfWeek() % 7;
    fields.tm_yday = date.dayOfYear() - 1;
    fields.tm_hour = time.hour();
    fields.tm_min = time.minute();
    fields.tm_sec = time.second();
    fields.tm_isdst = -1;
    char buffer[256];
    const QByteArray pattern = format.toUtf8();
    const std::size_t length =
        strftime_l(buffer, sizeof buffer, pattern.constData(), &fields, userLocale());
    return localeText(QByteArray(buffer, static_cast<int>(length)).constData());
}

} // namespace

const RegionalSettings& regionalSettings() {
    static const RegionalSettings user = readUserSettings();
    return installed != nullptr ? *installed : user;
}

void setRegionalSettings(const RegionalSettings* replacement) { installed = replacement; }

QString shortDateText(const QDateTime& moment) {
    return formatMoment(regionalSettings().shortDateFormat, moment);
}

QString longTimeText(const QDateTime& moment) {
    return formatMoment(regionalSettings().longTimeFormat, moment);
}

} // namespace platform
