// Number texts of the score panel: the 40-bit storage of marks, the general
// format, and cutting to a number of characters.
#include "TestEnvironment.h"
#include "quiz/NumberText.h"
#include "quiz/Real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using quiz::cutNumberText;
using quiz::formatGeneral;
using quiz::Real48;
using quiz::roundTo40Bits;

// Checks ties, both sides of a tie, the sign, and values that need no rounding.
TEST(Real48, RoundsToFortyBitsHalvesAwayFromZero) {
    // With 40 significant bits the step just above 1 is 2^-39.
    const long double step = std::ldexp(1.0L, -39);
    // 1 + step/2 lies exactly between two storable values. Rounding halves to even would give 1
    // here, so this case tells the two rules apart.
    EXPECT_EQ(roundTo40Bits(1 + step / 2), 1 + step);
    EXPECT_EQ(roundTo40Bits(-(1 + step / 2)), -(1 + step));
    EXPECT_EQ(roundTo40Bits(1 + step / 4), 1.0L);
    EXPECT_EQ(roundTo40Bits(1 + 3 * step / 4), 1 + step);
    // Whole numbers that fit in 40 bits must come back unchanged.
    EXPECT_EQ(roundTo40Bits(86399), 86399);
    EXPECT_EQ(roundTo40Bits(0), 0);
}

// Neither 5.6 nor 0.8 has a finite binary form. Stored in 40 bits, the first falls just below its
// decimal value and the second just above, which is why the cut texts further down read 5.599 and
// 0.800 rather than 5.6 and 0.8.
TEST(Real48, StoredMarksLieOffTheirDecimalValue) {
    const Real48 sevenOfTwentyFive = 140.0L / 25;
    const Real48 oneOfTwentyFive = 20.0L / 25;
    EXPECT_LT(static_cast<long double>(sevenOfTwentyFive), 5.6L);
    EXPECT_GT(static_cast<long double>(oneOfTwentyFive), 0.8L);
}

struct GeneralCase {
    long double value;
    const char* text;
};

// GoogleTest finds this overload by the parameter's type and uses it to show the case by its
// expected text instead of its raw bytes.
void PrintTo(const GeneralCase& c, std::ostream* out) {
    *out << c.text;
}

class GeneralFormat : public testing::TestWithParam<GeneralCase> {};

// The separator is passed in here, so no test environment is needed, unlike the cutting tests.
TEST_P(GeneralFormat, WritesFifteenSignificantDigits) {
    EXPECT_EQ(formatGeneral(GetParam().value, QStringLiteral(".")), GetParam().text);
}

// The table pins where the notation changes: 0.0001 is still written out but 0.00001 becomes 1E-5,
// and 999999999999999 is written out but 1e15 becomes 1E15. Trailing zeros are dropped, the
// exponent has no plus sign or padding, and the last digit is rounded, as in 0.666666666666667.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneralFormat,
    testing::Values(GeneralCase{0, "0"}, GeneralCase{20, "20"}, GeneralCase{9.5L, "9.5"},
                    GeneralCase{-2.25L, "-2.25"}, GeneralCase{0.001L, "0.001"},
                    GeneralCase{0.0001L, "0.0001"}, GeneralCase{0.00015L, "0.00015"},
                    GeneralCase{0.00001L, "1E-5"}, GeneralCase{0.000015L, "1.5E-5"},
                    GeneralCase{1e20L, "1E20"}, GeneralCase{1e15L, "1E15"},
                    GeneralCase{999999999999999.0L, "999999999999999"},
                    GeneralCase{123456789012345678.0L, "1.23456789012346E17"},
                    GeneralCase{1.0L / 3, "0.333333333333333"},
                    GeneralCase{2.0L / 3, "0.666666666666667"},
                    GeneralCase{100.0L / 3, "33.3333333333333"}));

struct CutCase {
    long double value;
    bool stored; // marks are stored with 40 bits, averages are not
    // The longest text allowed, with the separator counted as one character.
    int characters;
    const char* separator;
    const char* text;
};

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.text;
}

class CutText : public testing::TestWithParam<CutCase> {};

// The environment must be built before the call, because cutNumberText takes no separator argument
// and gets it from the regional settings installed there.
TEST_P(CutText, CutsWithoutRounding) {
    const CutCase& c = GetParam();
    TestEnvironment environment(MidiSetup::Recording, QString::fromUtf8(c.separator));
    // Passing through Real48 brings in the 40-bit rounding a mark has when shown; an average skips
    // it and keeps its full precision.
    const long double shown = c.stored ? static_cast<long double>(Real48(c.value)) : c.value;
    EXPECT_EQ(cutNumberText(shown, c.characters), QString::fromUtf8(c.text));
}

// Five characters leave 6.666 for 20/3, where rounding would give 6.667. Exact values such as 15
// are not padded with zeros, whereas 0.800 keeps its zeros because the stored value has further
// digits beyond the cut.
INSTANTIATE_TEST_SUITE_P(Marks, CutText,
                         testing::Values(CutCase{140.0L / 25, true, 5, ".", "5.599"},
                                         CutCase{20.0L / 25, true, 5, ".", "0.800"},
                                         CutCase{20.0L / 3, true, 5, ".", "6.666"},
                                         CutCase{40.0L / 3, true, 5, ".", "13.33"},
                                         CutCase{60.0L / 4, true, 5, ".", "15"},
                                         CutCase{20, true, 5, ".", "20"},
                                         CutCase{0, true, 5, ".", "0"},
                                         CutCase{20.0L / 3, true, 5, ",", "6,666"},
                                         CutCase{180.0L / 17, true, 5, ",", "10,58"}));

// The cut counts characters and nothing else: 1001/3 keeps its bare separator as "333.", and
// 10000.5 is cut within its whole part to 1000. 45/4 is 11.25 and gives 11.2.
INSTANTIATE_TEST_SUITE_P(Averages, CutText,
                         testing::Values(CutCase{10.0L / 3, false, 4, ".", "3.33"},
                                         CutCase{1.0L / 3, false, 4, ".", "0.33"},
                                         CutCase{45.0L / 4, false, 4, ".", "11.2"},
                                         CutCase{1001.0L / 3, false, 4, ".", "333."},
                                         CutCase{1001.0L / 3, false, 4, ",", "333,"},
                                         CutCase{10000.5L, false, 4, ".", "1000"},
                                         CutCase{123456, false, 4, ".", "1234"},
                                         CutCase{9.5L, false, 4, ",", "9,5"},
                                         CutCase{98.0L / 12, false, 4, ",", "8,16"}));

} // namespace
