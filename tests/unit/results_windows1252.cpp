// Text written into the results file: Windows-1252 bytes, "?" for what it lacks;
// and read back from it, U+FFFD for the bytes Windows-1252 leaves undefined.
#include "platform/files/Windows1252.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct EncodingCase {
    const char* text; // UTF-8
    QByteArray bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << c.text;
}

class Windows1252Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Windows1252Encoding, GivesOneByteForEachCharacter) {
    EXPECT_EQ(platform::encodeWindows1252(QString::fromUtf8(GetParam().text)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Windows1252Encoding,
    testing::Values(EncodingCase{"", QByteArray()},
                    EncodingCase{"Résultat des tests", QByteArray("R\xE9sultat des tests")},
                    EncodingCase{"Rapidité: 8,16 sec.", QByteArray("Rapidit\xE9: 8,16 sec.")},
                    // Characters of the 0x80..0x9F range and the top of Latin-1.
                    EncodingCase{"€œŸ—ÿ", QByteArray("\x80\x9C\x9F\x97\xFF")},
                    // Characters Windows-1252 lacks, one "?" each, the rest kept.
                    EncodingCase{"7 марта", QByteArray("7 ?????")},
                    EncodingCase{"a😀b", QByteArray("a?b")},
                    EncodingCase{"x\u0081y\u008Dz", QByteArray("x?y?z")},
                    EncodingCase{"2026年3月7日", QByteArray("2026?3?7?")}));

TEST(Windows1252Decoding, GivesEachByteItsCharacter) {
    EXPECT_EQ(platform::decodeWindows1252(QByteArray()), QString());
    EXPECT_EQ(platform::decodeWindows1252(QByteArray("Rapidit\xE9: 8,16 sec.\r\n")),
              QStringLiteral("Rapidité: 8,16 sec.\r\n"));
    EXPECT_EQ(platform::decodeWindows1252(QByteArray("\x80\x9C\x9F\x97\xFF")),
              QStringLiteral("€œŸ—ÿ"));
    // The five undefined bytes, between and at the ends of defined ones.
    EXPECT_EQ(platform::decodeWindows1252(QByteArray("\x81x\x8Dy\x8F\x90z\x9D")),
              QStringLiteral("\uFFFDx\uFFFDy\uFFFD\uFFFDz\uFFFD"));
}

} // namespace
