/*
 * Reads settings from locale data and formats dates with them, leaving the process's global locale
 * untouched. The settings are either the replacement a caller installed or those of the
 * environment's locale; the date functions ask regionalSettings() again at each call. Worded dates
 * go through strftime_l with a locale object from a cache kept until exit, while the numeric date
 * takes just the field order from the short format and lets Qt write the digits.
 */
#include "platform/RegionalSettings.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <vector>

namespace platform {
namespace {

// The locales made so far, each made once and kept until the program ends.
class Locales {
public:
    Locales() = default;
    Locales(const Locales&) = delete;
    Locales& operator=(const Locales&) = delete;
    ~Locales() {
        for (const auto& [name, loc] : made_) {
            freelocale(loc);
        }
    }

    // The locale of that name, category by category ("" is the
    // environment's); "C" when it is not installed.
    locale_t named(const QByteArray& name) {
        const auto known = made_.find(name);
        if (known != made_.end()) {
            return known->second;
        }
        locale_t found = newlocale(LC_ALL_MASK, name.constData(), static_cast<locale_t>(nullptr));
        if (found == static_cast<locale_t>(nullptr)) {
            found = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        }
        // Stored under the requested name even after the fallback to "C", so a missing locale is
        // tried once and each object has a single entry to free it.
        made_.emplace(name, found);
        return found;
    }

private:
    std::map<QByteArray, locale_t> made_;
};

locale_t localeNamed(const QByteArray& name) {
    static Locales locales;
    return locales.named(name);
}

// Decodes with the character set the locale itself names; when Qt has no decoder of that name the
// bytes are read as UTF-8, which also covers plain ASCII.
QString localeText(const char* bytes, locale_t loc) {
    QStringDecoder decoder(nl_langinfo_l(CODESET, loc));
    if (!decoder.isValid()) {
        return QString::fromUtf8(bytes);
    }
    return decoder.decode(QByteArray(bytes));
}

const RegionalSettings* installed = nullptr;

QString formatMoment(const QString& format, const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    std::tm fields{};
    // std::tm counts years from 1900, and months and days of the year from 0: 5 March 2024 gives
    // 124, 2 and 64.
    fields.tm_year = date.year() - 1900;
    fields.tm_mon = date.month() - 1;
    fields.tm_mday = date.day();
    // Qt numbers Monday 1 to Sunday 7, std::tm Sunday 0 to Saturday 6, so 7 becomes 0.
    fields.tm_wday = date.dayOfWeek() % 7;
    fields.tm_yday = date.dayOfYear() - 1;
    fields.tm_hour = time.hour();
    fields.tm_min = time.minute();
    fields.tm_sec = time.second();
    fields.tm_isdst = -1;
    char buffer[256];
    const QByteArray pattern = format.toUtf8();
    const locale_t loc = localeNamed(regionalSettings().localeName);
    // A result that does not fit the buffer returns length 0 and leaves its content unspecified;
    // cutting at the length makes that an empty text.
    const std::size_t length = strftime_l(buffer, sizeof buffer, pattern.constData(), &fields, loc);
    return localeText(QByteArray(buffer, static_cast<int>(length)).constData(), loc);
}

enum class DateField { Day, Month, Year };

// The fields of a strftime date format in the order it writes them; a
// conversion that writes several (%D, %F) counts as those.
std::vector<DateField> dateFieldOrder(const QString& format) {
    const QString modifiersAndFlags = QStringLiteral("EO_-0^#");
    std::vector<DateField> order;
    for (qsizetype i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != QLatin1Char('%')) {
            continue;
        }
        // Stepping past the % also consumes an escaped one: in "%%d" the second % falls to the
        // default case and the d is plain text, not a day.
        ++i;
        // Skips what may stand before the conversion letter, so %-d and %Od both count as a day.
        while (i + 1 < format.size() && modifiersAndFlags.contains(format[i])) {
            ++i;
        }
        switch (format[i].toLatin1()) {
        case 'd':
        case 'e':
            order.push_back(DateField::Day);
            break;
        case 'm':
        case 'b':
        case 'B':
        case 'h':
            order.push_back(DateField::Month);
            break;
        case 'y':
        case 'Y':
        case 'G':
            order.push_back(DateField::Year);
            break;
        case 'D':
            order.insert(order.end(), {DateField::Month, DateField::Day, DateField::Year});
            break;
        case 'F':
            order.insert(order.end(), {DateField::Year, DateField::Month, DateField::Day});
            break;
        default:
            break;
        }
    }
    return order;
}

} // namespace

// The name is kept in the settings, so that formatting later finds the same cached locale,
// including the "C" stored for one that is not installed.
RegionalSettings regionalSettingsOfLocale(const QByteArray& name) {
    const locale_t loc = localeNamed(name);
    RegionalSettings settings{localeText(nl_langinfo_l(RADIXCHAR, loc), loc),
                              localeText(nl_langinfo_l(D_FMT, loc), loc),
                              localeText(nl_langinfo_l(T_FMT, loc), loc), name};
    if (settings.decimalSeparator.isEmpty()) {
        settings.decimalSeparator = QStringLiteral(".");
    }
    return settings;
}

const RegionalSettings& regionalSettings() {
    // Read at the first call and kept: later changes to the environment's locale variables have no
    // effect.
    static const RegionalSettings user = regionalSettingsOfLocale(QByteArray());
    return installed != nullptr ? *installed : user;
}

void setRegionalSettings(const RegionalSettings* replacement) {
    installed = replacement;
}

QString shortDateText(const QDateTime& moment) {
    return formatMoment(regionalSettings().shortDateFormat, moment);
}

QString longTimeText(const QDateTime& moment) {
    return formatMoment(regionalSettings().longTimeFormat, moment);
}

QString numericDateText(const QDateTime& moment) {
    const QDate date = moment.date();
    const std::vector<DateField> order = dateFieldOrder(regionalSettings().shortDateFormat);
    const auto count = [&order](DateField field) {
        return std::count(order.begin(), order.end(), field);
    };
    // "%d %b %Y" passes, and 5 March 2024 becomes 05/03/2024; "%x" yields no field and "%D %Y"
    // four, so both give 2024-03-05.
    if (order.size() != 3 || count(DateField::Day) != 1 || count(DateField::Month) != 1 ||
        count(DateField::Year) != 1) {
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    QStringList fields;
    for (const DateField field : order) {
        switch (field) {
        case DateField::Day:
            fields << date.toString(QStringLiteral("dd"));
            break;
        case DateField::Month:
            fields << date.toString(QStringLiteral("MM"));
            break;
        case DateField::Year:
            fields << date.toString(QStringLiteral("yyyy"));
            break;
        }
    }
    return fields.join(QLatin1Char('/'));
}

} // namespace platform
