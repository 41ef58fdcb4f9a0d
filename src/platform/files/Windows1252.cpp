#include "platform/files/Windows1252.h"

#include <QSysInfo>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <system_error>

namespace platform {
namespace {

// Bytes of the UTF-8 sequence that begins with lead.
int utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xF0) {
        return 4;
    }
    return lead >= 0xE0 ? 3 : 2;
}

class Converter {
public:
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
        if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::system_error(errno, std::generic_category(), "iconv_open WINDOWS-1252");
        }
    }
    ~Converter() { iconv_close(descriptor_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t descriptor() const { return descriptor_; }

private:
    iconv_t descriptor_;
};

constexpr std::size_t UpperControlCount = 0x20;

// Windows-1252 is Latin-1 but for the bytes 80 to 9F: their characters, as
// iconv gives them (U+FFFD for the five bytes it leaves undefined).
const std::array<char16_t, UpperControlCount>& characters80To9F() {
    static const std::array<char16_t, UpperControlCount> characters = [] {
        std::array<char16_t, UpperControlCount> table{};
        Converter converter(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE",
                            "WINDOWS-1252");
        for (std::size_t i = 0; i < UpperControlCount; ++i) {
            char byte = static_cast<char>(0x80 + i);
            char* in = &byte;
            std::size_t inLeft = 1;
            char16_t character = QChar::ReplacementCharacter;
            char* out = reinterpret_cast<char*>(&character);
            std::size_t outLeft = sizeof character;
            if (iconv(converter.descriptor(), &in, &inLeft, &out, &outLeft) ==
                static_cast<std::size_t>(-1)) {
                character = QChar::ReplacementCharacter;
            }
            table[i] = character;
        }
        return table;
    }();
    return characters;
}

} // namespace

QByteArray encodeWindows1252(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    // Every character takes at least one byte in UTF-8 and exactly one here,
    // so the output never outgrows the input.
    QByteArray encoded(utf8.size(), Qt::Uninitialized);
    char* in = utf8.data();
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    char* out = encoded.data();
    std::size_t outLeft = static_cast<std::size_t>(encoded.size());
    Converter converter("WINDOWS-1252", "UTF-8");
    while (inLeft > 0) {
        if (iconv(converter.descriptor(), &in, &inLeft, &out, &outLeft) !=
            static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno != EILSEQ && errno != EINVAL) {
            throw std::system_error(errno, std::generic_category(), "iconv WINDOWS-1252");
        }
        // A character Windows-1252 lacks: one "?" in its place, and go on.
        const std::size_t skipped = std::min<std::size_t>(
            static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(*in))), inLeft);
        in += skipped;
        inLeft -= skipped;
        *out++ = '?';
        --outLeft;
    }
    encoded.truncate(static_cast<qsizetype>(out - encoded.data()));
    return encoded;
}

QString decodeWindows1252(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    const auto& characters = characters80To9F();
    for (QChar& character : text) {
        char16_t& unit = character.unicode();
        if (unit >= 0x80 && unit < 0xA0) {
            unit = characters[unit - 0x80];
        }
    }
    return text;
}

bool holdsInWindows1252(const QString& text) {
    // Without its own question marks, any left in the encoding stand for
    // characters that Windows-1252 lacks.
    return !encodeWindows1252(QString(text).remove(QLatin1Char('?'))).contains('?');
}

} // namespace platform
