// Reading the results file back: series lines written under several regional
// settings, cut numbers, lines that are not series lines, and whole files.
#include "TestEnvironment.h"
#include "platform/files/TextFile.h"
#include "quiz/Real48.h"
#include "results/ResultsLine.h"
#include "results/ResultsLogReader.h"
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

namespace {

using results::SeriesRecord;

// Checks the reader of the results file at three depths: one line of text, the bytes of a whole
// log, and a file on disk. Two parameterized suites feed single lines to parseSeriesLine, one
// comparing the record it returns field by field and the other expecting no record. A further test
// passes a line built by resultsLine straight back to the parser, so that writer and reader must
// agree. The byte tests then check line ends, decoding and the count of skipped lines. The last
// tests open real paths and cover both the error thrown and a complete read.
struct SeriesLineCase {
    const char* name;
    const char* line; // UTF-8
    SeriesRecord expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failures then show the case name instead of a dump of the struct's bytes.
void PrintTo(const SeriesLineCase& c, std::ostream* out) {
    *out << c.name;
}

// The figures must match exactly, while the two decimal values may differ by the few last-place
// units EXPECT_DOUBLE_EQ allows.
void expectSameRecord(const SeriesRecord& actual, const SeriesRecord& expected) {
    EXPECT_EQ(actual.dateTime, expected.dateTime);
    EXPECT_EQ(actual.level, expected.level);
    EXPECT_EQ(actual.questionCount, expected.questionCount);
    EXPECT_EQ(actual.correctCount, expected.correctCount);
    EXPECT_EQ(actual.wrongCount, expected.wrongCount);
    EXPECT_EQ(actual.abandonCount, expected.abandonCount);
    EXPECT_DOUBLE_EQ(actual.averageThinkTime, expected.averageThinkTime);
    // A fatal assertion leaves this helper only, not the calling test. That is enough to keep the
    // dereferences below from reaching an empty mark when just one side has one.
    ASSERT_EQ(actual.mark.has_value(), expected.mark.has_value());
    if (expected.mark) {
        EXPECT_DOUBLE_EQ(*actual.mark, *expected.mark);
    }
}

class SeriesLines : public testing::TestWithParam<SeriesLineCase> {};

// The assertion on has_value ends the test before an empty optional is dereferenced.
TEST_P(SeriesLines, GiveTheirDateLevelCountsAndNumbers) {
    const auto record = results::parseSeriesLine(QString::fromUtf8(GetParam().line));
    ASSERT_TRUE(record.has_value());
    expectSameRecord(*record, GetParam().expected);
}

// The level is an index taken from the number of scales: 4, 6, 10, 12 and 16 gammes give 1 to 5,
// and a line naming none gives 0. The date is kept as text, whatever its format, and may even be
// empty. Counters need not add up: the first case has 12 questions but 9 + 5 + 3 = 17 answers and
// abandons. A number may end in its separator, so "333," reads as 333, and both comma and point
// are accepted whatever the date looks like.
INSTANTIATE_TEST_SUITE_P(
    RegionalSettings, SeriesLines,
    testing::Values(
        SeriesLineCase{"FrenchWithMark",
                       "17/12/2026 14:03:07 Reconnaissance auditive de Gammes , 6 gammes, "
                       "Questions: 12, Justes: 9, Fausses: 5, Abandons: 3, Rapidité: 8,16 sec., "
                       "Note: 10,58",
                       {"17/12/2026 14:03:07", 2, 12, 9, 5, 3, 8.16, 10.58}},
        SeriesLineCase{"AmericanWithoutMark",
                       "12/17/26 2:03:07 PM Reconnaissance auditive de Gammes , 16 gammes, "
                       "Questions: 1, Justes: 0, Fausses: 0, Abandons: 0, Rapidité: 0 sec., "
                       "Pas de notation",
                       {"12/17/26 2:03:07 PM", 5, 1, 0, 0, 0, 0, std::nullopt}},
        SeriesLineCase{"IsoDateAtMidnightCutAfterSeparator",
                       "2026-12-17 Reconnaissance auditive de Gammes , 4 gammes, Questions: 3, "
                       "Justes: 2, Fausses: 1, Abandons: 0, Rapidité: 333, sec., Note: 13,33",
                       {"2026-12-17", 1, 3, 2, 1, 0, 333, 13.33}},
        SeriesLineCase{"GermanFourDigitAverage",
                       "17.12.2026 14:03:07 Reconnaissance auditive de Gammes , 10 gammes, "
                       "Questions: 10, Justes: 10, Fausses: 0, Abandons: 0, Rapidité: 1000 sec., "
                       "Note: 20",
                       {"17.12.2026 14:03:07", 3, 10, 10, 0, 0, 1000, 20}},
        SeriesLineCase{"PointSeparatorTrailingZeros",
                       "12/17/2026 9:05:03 AM Reconnaissance auditive de Gammes , 12 gammes, "
                       "Questions: 25, Justes: 1, Fausses: 24, Abandons: 0, Rapidité: 3.33 sec., "
                       "Note: 0.800",
                       {"12/17/2026 9:05:03 AM", 4, 25, 1, 24, 0, 3.33, 0.8}},
        SeriesLineCase{"NoLevelAndDayNames",
                       "jeu. 17 déc. 2026 Reconnaissance auditive de Gammes , Questions: 2, "
                       "Justes: 1, Fausses: 0, Abandons: 1, Rapidité: 9,5 sec., Note: 10",
                       {"jeu. 17 déc. 2026", 0, 2, 1, 0, 1, 9.5, 10}},
        SeriesLineCase{"EmptyDate",
                       " Reconnaissance auditive de Gammes , 6 gammes, Questions: 2147483647, "
                       "Justes: 0, Fausses: 0, Abandons: 0, Rapidité: 0,00 sec., Pas de notation",
                       {"", 2, 2147483647, 0, 0, 0, 0, std::nullopt}}));

struct ForeignLineCase {
    const char* name;
    const char* line; // UTF-8
};

// A separate overload is needed for this struct, again so that failures show the case name.
void PrintTo(const ForeignLineCase& c, std::ostream* out) {
    *out << c.name;
}

class NotSeriesLines : public testing::TestWithParam<ForeignLineCase> {};

// Rejection means an empty optional, with no partly filled record, even when the damage comes late
// in the line.
TEST_P(NotSeriesLines, AreRejected) {
    EXPECT_FALSE(results::parseSeriesLine(QString::fromUtf8(GetParam().line)).has_value());
}

// A macro and not a constant, because the cases rely on the compiler joining adjacent string
// literals. It holds a valid date, title and level, so a case that uses it can fail only through
// what follows.
#define SERIES_HEAD "17/12/2026 14:03:07 Reconnaissance auditive de Gammes , 6 gammes, "
// Several cases sit just beyond a limit that the accepted lines reach: 2147483648 is one more than
// the largest counter read above, and a mark of 25 exceeds the maximum of 20. A level of 8 gammes
// is refused, although a line with no level at all is accepted as level 0. The title must match in
// case too, and nothing may follow the mark.
INSTANTIATE_TEST_SUITE_P(
    ForeignAndDamaged, NotSeriesLines,
    testing::Values(
        ForeignLineCase{"Header", "Résultat des tests"}, ForeignLineCase{"Empty", ""},
        ForeignLineCase{"OtherText", "Liste des courses: pain, lait"},
        ForeignLineCase{"TitleInOtherCase",
                        "17/12/2026 Reconnaissance auditive de gammes , 6 gammes, Questions: 1, "
                        "Justes: 1, Fausses: 0, Abandons: 0, Rapidité: 5 sec., Note: 20"},
        ForeignLineCase{"UnknownLevel",
                        "17/12/2026 Reconnaissance auditive de Gammes , 8 gammes, Questions: 1, "
                        "Justes: 1, Fausses: 0, Abandons: 0, Rapidité: 5 sec., Note: 20"},
        ForeignLineCase{"CutInTheCounters", SERIES_HEAD "Questions: 12, Justes: 9"},
        ForeignLineCase{"CutAfterMarkLabel", SERIES_HEAD "Questions: 1, Justes: 1, Fausses: 0, "
                                                         "Abandons: 0, Rapidité: 5 sec., Note: "},
        ForeignLineCase{"NeitherMarkNorNoMark",
                        SERIES_HEAD "Questions: 1, Justes: 1, Fausses: 0, Abandons: 0, "
                                    "Rapidité: 5 sec."},
        ForeignLineCase{"TextAfterMark", SERIES_HEAD "Questions: 1, Justes: 1, Fausses: 0, "
                                                     "Abandons: 0, Rapidité: 5 sec., Note: 20 !"},
        ForeignLineCase{"MarkAboveTwenty", SERIES_HEAD "Questions: 1, Justes: 1, Fausses: 0, "
                                                       "Abandons: 0, Rapidité: 5 sec., Note: 25"},
        ForeignLineCase{"CounterBeyond32Bits",
                        SERIES_HEAD "Questions: 2147483648, Justes: 1, Fausses: 0, Abandons: 0, "
                                    "Rapidité: 5 sec., Note: 20"},
        ForeignLineCase{"NegativeCounter", SERIES_HEAD "Questions: -1, Justes: 1, Fausses: 0, "
                                                       "Abandons: 0, Rapidité: 5 sec., Note: 20"},
        ForeignLineCase{"TwoSeparators", SERIES_HEAD "Questions: 1, Justes: 1, Fausses: 0, "
                                                     "Abandons: 0, Rapidité: 8,1,6 sec., Note: 20"},
        ForeignLineCase{"SeparatorFirst", SERIES_HEAD "Questions: 1, Justes: 1, Fausses: 0, "
                                                      "Abandons: 0, Rapidité: ,5 sec., Note: 20"},
        ForeignLineCase{"SixteenDigits",
                        SERIES_HEAD "Questions: 1, Justes: 1, Fausses: 0, Abandons: 0, "
                                    "Rapidité: 1234567890123456 sec., Note: 20"}));
#undef SERIES_HEAD

// Lines the program itself writes read back as the figures it wrote, cut.
TEST(SeriesLinesWrittenByTheProgram, ReadBackUnderBothSeparators) {
    // The environment is rebuilt on each pass, so the second separator starts from fresh settings.
    // The expected record is the same for both, since the separator must not change the value
    // read.
    for (const char* separator : {".", ","}) {
        TestEnvironment environment(MidiSetup::Recording, QString::fromUtf8(separator));
        // Both figures have more decimals than the line keeps, and are chosen so that cutting and
        // rounding differ. 180 / 17 is 10.588..., expected as 10.58 and not 10.59; a total of 98
        // over 12 questions is 8.166..., expected as 8.16 and not 8.17.
        const results::SeriesFigures written{2, 12, 9, 5, 3, quiz::Real48(180.0L / 17), 98};
        const QDateTime moment(QDate(2026, 12, 17), QTime(14, 3, 7));
        const auto record = results::parseSeriesLine(results::resultsLine(written, moment));
        ASSERT_TRUE(record.has_value()) << separator;
        expectSameRecord(*record,
                         {QStringLiteral("17/12/2026 14:03:07"), 2, 12, 9, 5, 3, 8.16, 10.58});
    }
}

TEST(ResultsLogBytes, EveryLineEndCountsAndForeignLinesAreSkipped) {
    // \xE9 is "é" in Windows-1252. The colon after it ends the hexadecimal escape; a following
    // digit or letter from a to f would be taken into it.
    const QByteArray series = "Reconnaissance auditive de Gammes , 4 gammes, Questions: 2, "
                              "Justes: 2, Fausses: 0, Abandons: 0, Rapidit\xE9: 4,5 sec., Note: 20";
    const QByteArray unmarked = "Reconnaissance auditive de Gammes , Questions: 1, Justes: 0, "
                                "Fausses: 0, Abandons: 0, Rapidit\xE9: 0 sec., Pas de notation";
    // A date holding a byte undefined in Windows-1252, a line written as
    // UTF-8 (its "é" is two bytes), an empty line and a last line without end.
    const QByteArray file = "R\xE9sultat des tests\r\n"
                            "01/02/2026 " +
                            series + "\r\n" + "02/02/2026 " + unmarked + "\n" + "03/02\x81/2026 " +
                            series + "\r" + "\r\n" +
                            "04/02/2026 Reconnaissance auditive de Gammes , Questions: 1, "
                            "Justes: 0, Fausses: 0, Abandons: 0, Rapidit\xC3\xA9: 0 sec., Pas de "
                            "notation\r\n" +
                            "05/02/2026 " + series;
    // Seven lines are expected: four series, then the header, the empty line and the UTF-8 line as
    // the three skipped. The third series ends in a lone "\r", so the "\r\n" after it closes an
    // empty line of its own. In the UTF-8 line the two bytes of "é" decode to two characters, so
    // the think time label no longer matches.
    const results::ResultsLog log = results::parseResultsLog(file);
    ASSERT_EQ(log.series.size(), 4u);
    EXPECT_EQ(log.skippedLineCount, 3);
    EXPECT_EQ(log.series[0].dateTime, QStringLiteral("01/02/2026"));
    EXPECT_EQ(log.series[1].dateTime, QStringLiteral("02/02/2026"));
    EXPECT_FALSE(log.series[1].mark.has_value());
    // The undefined byte 0x81 becomes U+FFFD and costs the line nothing else, because the date is
    // not interpreted.
    EXPECT_EQ(log.series[2].dateTime, QStringLiteral("03/02\uFFFD/2026"));
    EXPECT_EQ(log.series[3].dateTime, QStringLiteral("05/02/2026"));
    // The last line has no line end and must still be read to its final character.
    EXPECT_DOUBLE_EQ(log.series[3].averageThinkTime, 4.5);
}

TEST(ResultsLogBytes, EmptyFileHoldsNothing) {
    // No bytes means no lines at all, so not even one empty line is counted as skipped.
    const results::ResultsLog log = results::parseResultsLog(QByteArray());
    EXPECT_TRUE(log.series.empty());
    EXPECT_EQ(log.skippedLineCount, 0);
}

TEST(ResultsLogFile, ThatCannotBeReadThrowsFileErrorNamingIt) {
    TestEnvironment environment;
    const QString missing = environment.home.filePath(QStringLiteral("absent.txt"));
    const QString directory = environment.home.filePath(QStringLiteral("dossier"));
    ASSERT_TRUE(QDir().mkdir(directory));
    // A FIFO would hold the reader in its open until something wrote into it.
    const QString fifo = environment.home.filePath(QStringLiteral("tube"));
    // encodeName gives the path in the bytes the system call expects. The temporary array lives
    // until the end of the full expression, so the pointer stays valid during the call.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {missing, directory, fifo}) {
        try {
            results::readResultsLog(path);
            // Reached only if the call above returned normally, which would otherwise let the test
            // pass without checking anything.
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const platform::FileError& error) {
            // The message is compared whole, so it must end in the full path and be encoded as
            // UTF-8.
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("Ne peut lire le fichier ") + path);
        }
    }
}

TEST(ResultsLogFile, IsReadWhole) {
    TestEnvironment environment;
    const QString path = environment.home.filePath(QStringLiteral("Résultats.txt"));
    QFile file(path);
    // Opened without the Text flag, so the "\r\n" pairs and the Windows-1252 bytes reach the disk
    // unchanged.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("R\xE9sultat des tests\r\n17/12/2026 Reconnaissance auditive de Gammes , 4 gammes, "
               "Questions: 1, Justes: 1, Fausses: 0, Abandons: 0, Rapidit\xE9: 7 sec., Note: "
               "20\r\n");
    // Closing flushes the buffered bytes; the reader opens the path separately and could otherwise
    // find an incomplete file.
    file.close();
    const results::ResultsLog log = results::readResultsLog(path);
    ASSERT_EQ(log.series.size(), 1u);
    // The header is the one skipped line. The final "\r\n" ends the series line and does not start
    // another.
    EXPECT_EQ(log.skippedLineCount, 1);
    // An empty optional compares unequal to 20.0, so this also fails if the mark is missing.
    EXPECT_EQ(log.series[0].mark, 20.0);
}

} // namespace
