// The CSV export of the answer history: its header, one row per answer in the
// order recorded, times in ISO 8601, scales by their buttons' names, an empty
// answer for a give-up, and RFC 4180 quoting.
#include "HistoryFixture.h"
#include "history/AnswerDatabase.h"
#include "history/CsvExport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(HistoryExport, WritesAHeaderAndOneRowPerAnswer) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
    {
        history::AnswerDatabase store(path);
        history::AnswerRecord wrong = fixtureAnswer(4, FixtureToday, 5, 3, 12, true, 3);
        wrong.replays = 1;
        wrong.instrument = 19;
        wrong.targeted = true;
        store.record(wrong);
        store.record(fixtureAnswer(4, FixtureToday, 7, 3, history::GaveUp, false, 4.5));
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    history::writeAnswersCsv(path, out);
    EXPECT_EQ(
        QString::fromUtf8(out.data()),
        QStringLiteral("série,début de la série (UTC),réponse (UTC),date locale,niveau,"
                       "gamme demandée,tonique,réponse,première réponse,réflexion (s),"
                       "réécoutes,instrument,série ciblée\r\n"
                       "1,2026-12-17T10:00:00.000Z,2026-12-17T10:00:05.000Z,2026-12-17,5,"
                       "Gamme mineure mélodique ascendant,60,Mode de Bartok,oui,3,1,19,oui\r\n"
                       "1,2026-12-17T10:00:00.000Z,2026-12-17T10:00:07.000Z,2026-12-17,5,"
                       "Gamme mineure mélodique ascendant,60,,non,4.5,0,0,oui\r\n"));
}

// Times as another program may have stored them: before 1970, and at the ends
// of what the column holds.
TEST(HistoryExport, WritesAnyStoredMoment) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
    {
        history::AnswerDatabase store(path);
        history::AnswerRecord answer = fixtureAnswer(1, FixtureToday, 0, 1, 1, true);
        for (const std::int64_t moment :
             {std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
              std::numeric_limits<std::int64_t>::max()}) {
            answer.answeredUtcMs = moment;
            store.record(answer);
        }
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    history::writeAnswersCsv(path, out);
    const QList<QByteArray> rows = out.data().split('\n');
    ASSERT_EQ(rows.size(), 5); // the header, three rows, and nothing after the last end
    EXPECT_TRUE(rows[1].contains(",1969-12-31T23:59:59.999Z,")) << rows[1].constData();
}

// A file of the first version, read as it is: its answers were played on the
// piano, in no targeted practice.
TEST(HistoryExport, AFileOfTheFirstVersionIsWrittenWithThePiano) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
    writeFirstVersionStore(path);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    history::writeAnswersCsv(path, out);
    const QList<QByteArray> rows = out.data().split('\n');
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].endsWith(",oui,4,0,0,non\r")) << rows[1].constData();
}

TEST(HistoryExport, AnEmptyStoreGivesTheHeaderAlone) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
    { history::AnswerDatabase store(path); }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    history::writeAnswersCsv(path, out);
    EXPECT_EQ(out.data().count("\r\n"), 1);
    EXPECT_TRUE(out.data().startsWith("série,"));
}

TEST(HistoryExport, FieldsAreQuotedAsRfc4180Says) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Mode de RE"), QStringLiteral("Mode de RE")},
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("dit \"oui\""), QStringLiteral("\"dit \"\"oui\"\"\"")},
        {QStringLiteral("deux\nlignes"), QStringLiteral("\"deux\nlignes\"")},
        {QStringLiteral("fin\r"), QStringLiteral("\"fin\r\"")},
    };
    for (const auto& [text, field] : cases) {
        EXPECT_EQ(history::csvField(text), field) << text.toStdString();
    }
}

} // namespace
