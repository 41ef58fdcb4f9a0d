#include "platform/Windows1252.h"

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
    Converter() : descriptor_(iconv_open("WINDOWS-1252", "UTF-8")) {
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
    Converter converter;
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

bool holdsInWindows1252(const QString& text) {
    // Without its own question marks, any left in the encoding stand for
    // characters that Windows-1252 lacks.
    return !encodeWindows1252(QString(text).remove(QLatin1Char('?'))).contains('?');
}

} // namespace platform
