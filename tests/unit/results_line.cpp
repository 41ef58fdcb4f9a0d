// The results line of a series: its fields, numbers, level texts and date and time.
#include "TestEnvironment.h"
#include "platform/RegionalSettings.h"
#include "platform/files/Windows1252.h"
#include "quiz/QuizState.h"
#include "quiz/Real48.h"
#include "results/ResultsLine.h"

#include <clocale>
#include <gtest/gtest.h>
#include <locale.h>

#include <ostream>
#include <string>

namespace {

using results::SeriesFigures;

// Formats hand-written series figures and one fixed moment with results::resultsLine and compares
// the text. The function takes no settings as an argument: each test builds a TestEnvironment
// first and changes its separator, date or time formats before the call. A table covers levels,
// averages and marks, and further tests cover the C numeric locale, custom formats and midnight.
// The last groups check that regional texts Windows-1252 can't hold give way to digits.
const QDateTime SavedAt(QDate(2026, 3, 7), QTime(9, 5, 3));
const QString DateAndTime = QStringLiteral("07/03/2026 09:05:03");
// The space at the end stays even though a comma follows, so the lines read "Gammes , 4 gammes".
const QString Title = QStringLiteral(" Reconnaissance auditive de Gammes ");

// The stored mark of right answers out of attempts, as the series keeps it.
long double storedMark(int right, int attempts) {
    // Passing through Real48 loses precision on purpose: 7 of 25 is 5.6, but the stored value lies
    // just below it and prints as 5.599. Attempts are right, wrong and abandoned answers together,
    // 9 + 5 + 3 = 17 in the level 2 example, not its 12 questions. They must not be zero; a series
    // without attempts uses NoMark.
    return quiz::Real48(20.0L * right / attempts);
}

struct LineCase {
    const char* name;
    // In order: level, questions, right, wrong, abandoned, mark, and total seconds.
    SeriesFigures series;
    const char* decimalSeparator;
    // Everything after the title, starting with its comma; the date and title are the same for all
    // cases.
    const char* afterTitle;
};

// Prints the case name in failure messages in place of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class ResultsLineFields : public testing::TestWithParam<LineCase> {};

TEST_P(ResultsLineFields, FollowTheDateAndTitleInOrder) {
    const LineCase& c = GetParam();
    // Must exist before resultsLine is called, because the decimal separator reaches the line
    // through it.
    TestEnvironment environment(MidiSetup::Recording, QString::fromUtf8(c.decimalSeparator));
    EXPECT_EQ(results::resultsLine(c.series, SavedAt),
              DateAndTime + Title + QString::fromUtf8(c.afterTitle));
}

// Numbers are cut, never rounded: the average to four characters and the mark to five, separator
// included. So 98 / 12 = 8.166 gives "8,16", 20 * 9 / 17 = 10.588 gives "10,58", and 1000 / 3 =
// 333.33 gives "333," with the separator as its fourth character. Whole values print without a
// separator. Levels 1 to 5 have a scale count; 0 and 6 lie just outside and drop that field while
// keeping the rest.
INSTANTIATE_TEST_SUITE_P(
    Series, ResultsLineFields,
    testing::Values(
        LineCase{"Level1",
                 {1, 4, 3, 1, 0, storedMark(3, 4), 40},
                 ".",
                 ", 4 gammes, Questions: 4, Justes: 3, Fausses: 1, Abandons: 0, Rapidité: 10 "
                 "sec., Note: 15"},
        LineCase{"Level2Example",
                 {2, 12, 9, 5, 3, storedMark(9, 17), 98},
                 ",",
                 ", 6 gammes, Questions: 12, Justes: 9, Fausses: 5, Abandons: 3, Rapidité: 8,16 "
                 "sec., Note: 10,58"},
        LineCase{"Level3",
                 {3, 2, 1, 0, 1, storedMark(1, 2), 9},
                 ".",
                 ", 10 gammes, Questions: 2, Justes: 1, Fausses: 0, Abandons: 1, Rapidité: 4.5 "
                 "sec., Note: 10"},
        LineCase{"Level4ThirdsAreCutNotRounded",
                 {4, 3, 1, 2, 0, storedMark(1, 3), 5},
                 ".",
                 ", 12 gammes, Questions: 3, Justes: 1, Fausses: 2, Abandons: 0, Rapidité: 1.66 "
                 "sec., Note: 6.666"},
        LineCase{"Level5OpenQuestionOnly",
                 {5, 1, 0, 0, 0, quiz::NoMark, 0},
                 ".",
                 ", 16 gammes, Questions: 1, Justes: 0, Fausses: 0, Abandons: 0, Rapidité: 0 "
                 "sec., Pas de notation"},
        LineCase{"Level0HasNoLevelText",
                 {0, 1, 1, 0, 0, 20, 7},
                 ".",
                 ", Questions: 1, Justes: 1, Fausses: 0, Abandons: 0, Rapidité: 7 sec., Note: 20"},
        LineCase{"Level6HasNoLevelText",
                 {6, 1, 0, 0, 1, 0, 7},
                 ".",
                 ", Questions: 1, Justes: 0, Fausses: 0, Abandons: 1, Rapidité: 7 sec., Note: 0"},
        LineCase{"MarkTwenty",
                 {1, 10, 10, 0, 0, storedMark(10, 10), 30},
                 ",",
                 ", 4 gammes, Questions: 10, Justes: 10, Fausses: 0, Abandons: 0, Rapidité: 3 "
                 "sec., Note: 20"},
        // Two questions closed in 10 s and a third still open: the open one
        // counts in the divisor, so 10 / 3 and not 10 / 2.
        LineCase{"OpenQuestionCountsInTheDivisor",
                 {1, 3, 2, 0, 0, storedMark(2, 2), 10},
                 ",",
                 ", 4 gammes, Questions: 3, Justes: 2, Fausses: 0, Abandons: 0, Rapidité: 3,33 "
                 "sec., Note: 20"},
        LineCase{"StoredMarkJustBelowAWholeTenth",
                 {1, 25, 7, 18, 0, storedMark(7, 25), 25},
                 ".",
                 ", 4 gammes, Questions: 25, Justes: 7, Fausses: 18, Abandons: 0, Rapidité: 1 "
                 "sec., Note: 5.599"},
        LineCase{"AverageOf333Seconds",
                 {1, 3, 3, 0, 0, 20, 1000},
                 ",",
                 ", 4 gammes, Questions: 3, Justes: 3, Fausses: 0, Abandons: 0, Rapidité: 333, "
                 "sec., Note: 20"},
        LineCase{"AverageOfTenThousandSecondsOrMore",
                 {1, 2, 2, 0, 0, 20, 20001},
                 ",",
                 ", 4 gammes, Questions: 2, Justes: 2, Fausses: 0, Abandons: 0, Rapidité: 1000 "
                 "sec., Note: 20"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The program runs with the C library's numeric locale taken from the
// environment, whose decimal point may be a comma.
TEST(ResultsLineNumbers, DoNotDependOnTheCLibrarysNumericLocale) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale changes nothing, so the skip has no locale to restore.
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no French locale installed";
    }
    TestEnvironment environment(MidiSetup::Recording, QStringLiteral(","));
    const SeriesFigures series{2, 2, 1, 1, 0, storedMark(1, 2), 9};
    const QString line = results::resultsLine(series, SavedAt);
    // Restored before the check, since the numeric locale is shared by the whole process and later
    // tests would inherit it.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(line.endsWith(", Rapidité: 4,5 sec., Note: 10")) << line.toStdString();
}

TEST(ResultsLineDate, UsesTheUsersShortDateAndLongTimeFormats) {
    TestEnvironment environment;
    environment.settings.shortDateFormat = QStringLiteral("%Y-%m-%d");
    // The format has no seconds, so they must be missing from the line: 09:05:03 becomes "09h05".
    environment.settings.longTimeFormat = QStringLiteral("%Hh%M");
    const SeriesFigures series{1, 1, 1, 0, 0, 20, 7};
    EXPECT_TRUE(results::resultsLine(series, SavedAt).startsWith("2026-03-07 09h05" + Title));
}

TEST(ResultsLineDate, LeavesTheTimeOutOnlyAtExactlyMidnight) {
    TestEnvironment environment;
    const SeriesFigures series{1, 1, 1, 0, 0, 20, 7};
    const QDate day(2026, 3, 7);
    EXPECT_TRUE(
        results::resultsLine(series, QDateTime(day, QTime(0, 0))).startsWith("07/03/2026" + Title));
    // One second past midnight is enough to bring the time back, and the last second of the day
    // keeps it as well.
    EXPECT_TRUE(results::resultsLine(series, QDateTime(day, QTime(0, 0, 1)))
                    .startsWith("07/03/2026 00:00:01" + Title));
    EXPECT_TRUE(results::resultsLine(series, QDateTime(day, QTime(23, 59, 59)))
                    .startsWith("07/03/2026 23:59:59" + Title));
}

// The line under the regional settings of real locales: the regional texts
// where Windows-1252 holds them, digits where it does not (numbers, time and
// date each on their own), and never a "?".
struct LocaleCase {
    const char* locale;
    // The text expected in the line, after any fallback to digits, which may differ from what the
    // locale itself would write.
    const char* dateAndTime; // for 7 March 2026, 09:05:03
    const char* separator;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.locale;
}

class ResultsLineInLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(ResultsLineInLocale, IsReadableInWindows1252) {
    const LocaleCase& c = GetParam();
    // Made by scripts/install-deps.
    const locale_t installed = newlocale(LC_ALL_MASK, c.locale, static_cast<locale_t>(nullptr));
    // A missing locale fails the test instead of skipping it, so a gap in the setup can't pass
    // unnoticed.
    ASSERT_NE(installed, static_cast<locale_t>(nullptr))
        << c.locale << " is not installed: run scripts/install-deps";
    // The object only proves that the locale is installed; the settings below are looked up by
    // name.
    freelocale(installed);
    TestEnvironment environment;
    // Replaces the settings as a whole, so separator, date format and time format all come from
    // the same locale.
    environment.settings = platform::regionalSettingsOfLocale(c.locale);
    // The figures give both numbers a fraction, 98 / 12 = 8.16 and 20 * 9 / 17 = 10.58 once cut,
    // so the separator is tested in each.
    const SeriesFigures series{2, 12, 9, 5, 3, storedMark(9, 17), 98};
    const QString line = results::resultsLine(series, SavedAt);
    const QString separator = QString::fromUtf8(c.separator);
    // Compared as UTF-8 std::string so that a mismatch prints as readable text.
    EXPECT_EQ(line.toStdString(),
              (QString::fromUtf8(c.dateAndTime) + Title +
               QStringLiteral(", 6 gammes, Questions: 12, Justes: 9, Fausses: 5, Abandons: 3, "
                              "Rapidité: 8") +
               separator + QStringLiteral("16 sec., Note: 10") + separator + QStringLiteral("58"))
                  .toStdString());
    EXPECT_TRUE(platform::holdsInWindows1252(line)) << line.toStdString();
}

// Date, time and separator fall back separately, so a row can mix regional text with digits. The
// Thai row keeps its own calendar because its digits are held: 2026 + 543 = 2569.
INSTANTIATE_TEST_SUITE_P(Locales, ResultsLineInLocale,
                         testing::Values(
                             // Held whole.
                             LocaleCase{"fr_FR.UTF-8", "07/03/2026 09:05:03", ","},
                             LocaleCase{"de_DE.UTF-8", "07.03.2026 09:05:03", ","},
                             LocaleCase{"ru_RU.UTF-8", "07.03.2026 09:05:03", ","},
                             LocaleCase{"en_US.UTF-8", "03/07/2026 09:05:03 AM", "."},
                             LocaleCase{"en_GB.UTF-8", "07/03/26 09:05:03", "."},
                             LocaleCase{"th_TH.UTF-8", "07/03/2569 09:05:03", "."}, // Buddhist era
                             // Year, month and day signs, or local digits: the date in digits in
                             // the locale's order, and the time as HH:mm:ss.
                             LocaleCase{"ja_JP.UTF-8", "2026/03/07 09:05:03", "."},
                             LocaleCase{"ko_KR.UTF-8", "2026/03/07 09:05:03", "."},
                             LocaleCase{"zh_CN.UTF-8", "2026/03/07 09:05:03", "."},
                             LocaleCase{"fa_IR.UTF-8", "2026/03/07 09:05:03", "."},
                             // A month name: the date in digits, day first as the locale writes it.
                             LocaleCase{"ar_EG.UTF-8", "07/03/2026 09:05:03", "."},
                             // An AM/PM marker only: the date as the locale writes it, the time in
                             // 24-hour digits so that the hour stays unambiguous.
                             LocaleCase{"el_GR.UTF-8", "07/03/2026 09:05:03", ","},
                             LocaleCase{"bn_BD.UTF-8", "7/3/26 09:05:03", "."},
                             LocaleCase{"hi_IN.UTF-8", "7/3/26 09:05:03", "."},
                             // A date with the year first, and an Arabic decimal separator.
                             LocaleCase{"ps_AF.UTF-8", "2026/03/07 09:05:03", "."}),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             // Keeps "fr_FR" of "fr_FR.UTF-8", as a test name can't hold a dot or
                             // a hyphen. This relies on two-letter language and country codes and
                             // on no pair appearing twice.
                             return std::string(info.param.locale).substr(0, 5);
                         });

TEST(ResultsLineDate, AnUnheldDateWithoutDayMonthAndYearIsWrittenAsIso) {
    TestEnvironment environment;
    // The two signs can't be held, and with no day in the format there is no complete order to
    // copy, so the date becomes year-month-day.
    environment.settings.shortDateFormat = QStringLiteral("%Y年%m月");
    const SeriesFigures series{1, 1, 1, 0, 0, 20, 7};
    EXPECT_TRUE(results::resultsLine(series, SavedAt).startsWith("2026-03-07 09:05:03" + Title));
}

} // namespace
