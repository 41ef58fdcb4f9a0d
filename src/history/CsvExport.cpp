#include "history/CsvExport.h"

#include "history/Schema.h"
#include "history/Sqlite.h"
#include "history/StorePlace.h"
#include "quiz/ScaleTypes.h"

#include <QDateTime>
#include <QStringList>
#include <array>
#include <charconv>
#include <limits>

namespace history {
namespace {

// Rows are gathered and written a block at a time.
constexpr qsizetype BlockBytes = 1 << 16;
constexpr std::int64_t MillisecondsPerDay = 86'400'000;
constexpr qint64 JulianDayOfEpoch = 2'440'588;

// Appends the decimal digits of value.
void appendNumber(QByteArray& to, std::int64_t value) {
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    to.append(digits.data(), end - digits.data());
}

// The shortest text that reads back as the same double ("3", "4.5").
void appendNumber(QByteArray& to, double value) {
    std::array<char, 32> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    to.append(digits.data(), end - digits.data());
}

// Two digits, or three for milliseconds.
void appendPadded(QByteArray& to, int value, int width) {
    if (width == 3) {
        to.append(char('0' + value / 100));
    }
    to.append(char('0' + value / 10 % 10));
    to.append(char('0' + value % 10));
}

// ISO 8601 texts of UTC moments and local dates. Answers come in the order
// they were given, so a day's text is made once and used while it lasts.
class IsoTimes {
public:
    // yyyy-MM-ddTHH:mm:ss.zzzZ
    void appendUtc(QByteArray& to, std::int64_t utcMs) {
        // A moment before 1970 falls in the day below its quotient, at a
        // positive time of that day.
        const std::int64_t intoDay = utcMs % MillisecondsPerDay;
        const std::int64_t day = utcMs / MillisecondsPerDay - (intoDay < 0 ? 1 : 0);
        if (day != utcDay_) {
            utcDay_ = day;
            utcDayText_ =
                QDate::fromJulianDay(JulianDayOfEpoch + day).toString(Qt::ISODate).toLatin1();
        }
        const auto ms = static_cast<int>(intoDay < 0 ? intoDay + MillisecondsPerDay : intoDay);
        to.append(utcDayText_);
        to.append('T');
        appendPadded(to, ms / 3'600'000, 2);
        to.append(':');
        appendPadded(to, ms / 60'000 % 60, 2);
        to.append(':');
        appendPadded(to, ms / 1000 % 60, 2);
        to.append('.');
        appendPadded(to, ms % 1000, 3);
        to.append('Z');
    }
    // yyyy-MM-dd from yyyymmdd
    void appendDate(QByteArray& to, std::int64_t yyyymmdd) {
        if (yyyymmdd != localDate_) {
            localDate_ = yyyymmdd;
            localDateText_ =
                QDate(int(yyyymmdd / 10000), int(yyyymmdd / 100 % 100), int(yyyymmdd % 100))
                    .toString(Qt::ISODate)
                    .toLatin1();
        }
        to.append(localDateText_);
    }

private:
    std::int64_t utcDay_ = std::numeric_limits<std::int64_t>::min();
    QByteArray utcDayText_;
    std::int64_t localDate_ = -1;
    QByteArray localDateText_;
};

void write(QIODevice& out, const QByteArray& bytes) {
    if (out.write(bytes) != bytes.size()) {
        throw std::runtime_error(out.errorString().toStdString());
    }
}

} // namespace

QStringList csvHeader() {
    return {QStringLiteral("série"),
            QStringLiteral("début de la série (UTC)"),
            QStringLiteral("réponse (UTC)"),
            QStringLiteral("date locale"),
            QStringLiteral("niveau"),
            QStringLiteral("gamme demandée"),
            QStringLiteral("tonique"),
            QStringLiteral("réponse"),
            QStringLiteral("première réponse"),
            QStringLiteral("réflexion (s)"),
            QStringLiteral("réécoutes"),
            QStringLiteral("instrument"),
            QStringLiteral("série ciblée")};
}

QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void writeAnswersCsv(const QString& storePath, QIODevice& out) {
    // A FIFO or a device would hold the read.
    requireStoreFile(storePath);
    Connection connection(storePath, Connection::Access::ReadOnly);
    QByteArray block;
    block.reserve(BlockBytes + 1024);
    QStringList header;
    for (const QString& name : csvHeader()) {
        header << csvField(name);
    }
    block += header.join(u',').toUtf8() + "\r\n";
    const int version = schemaVersion(connection);
    if (version > 0) {
        // Names by type, made once: the same names as the answer buttons.
        std::array<QByteArray, 17> names;
        for (int type = 1; type <= 16; ++type) {
            names[type] = csvField(quiz::scaleName(type)).toUtf8();
        }
        const auto name = [&names](std::int64_t type) {
            return type >= 1 && type <= 16 ? names[type] : QByteArray::number(type);
        };
        // A file of the first version, read as it is, knows no timbre: the
        // piano, and no targeted practice.
        const QByteArray sql =
            QByteArray("SELECT a.series_id, s.started_utc_ms, a.answered_utc_ms, a.local_date, "
                       "a.level, a.asked, a.tonic, a.answered, a.first_answer, a.think_seconds, "
                       "a.replays, ") +
            (version >= 2 ? "a.instrument, s.targeted" : "0, 0") +
            " FROM answer a JOIN series s ON s.id = a.series_id ORDER BY a.id";
        Statement select(connection.handle(), sql.constData());
        IsoTimes seriesTimes;
        IsoTimes answerTimes;
        while (select.step()) {
            appendNumber(block, select.integer(0));
            block.append(',');
            seriesTimes.appendUtc(block, select.integer(1));
            block.append(',');
            answerTimes.appendUtc(block, select.integer(2));
            block.append(',');
            answerTimes.appendDate(block, select.integer(3));
            block.append(',');
            appendNumber(block, select.integer(4));
            block.append(',');
            block.append(name(select.integer(5)));
            block.append(',');
            appendNumber(block, select.integer(6));
            block.append(',');
            if (!select.isNull(7)) {
                block.append(name(select.integer(7)));
            }
            block.append(select.integer(8) != 0 ? ",oui," : ",non,");
            appendNumber(block, select.real(9));
            block.append(',');
            appendNumber(block, select.integer(10));
            block.append(',');
            appendNumber(block, select.integer(11));
            block.append(select.integer(12) != 0 ? ",oui\r\n" : ",non\r\n");
            if (block.size() >= BlockBytes) {
                write(out, block);
                block.clear();
            }
        }
    }
    write(out, block);
}

} // namespace history
