// The results file's loader and saver, on any file: loading then saving gives
// the bytes with every line ending in CR LF, and doing it again changes
// nothing; Windows-1252 decoding and encoding give back each byte but the
// five it leaves undefined.
#include "FuzzCheck.h"
#include "platform/files/TextFile.h"
#include "platform/files/Windows1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool undefinedInWindows1252(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString original = folder.filePath(QStringLiteral("Résultats.txt"));
    const QString saved = folder.filePath(QStringLiteral("copie.txt"));
    {
        QFile file(original);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    platform::TextLines lines;
    lines.LoadFromFile(original);
    lines.SaveToFile(saved);
    const QByteArray once = fileBytes(saved);
    FUZZ_CHECK(once == platform::WithCrLfLineEnds(bytes));
    FUZZ_CHECK(once.isEmpty() || once.endsWith("\r\n"));
    platform::TextLines again;
    again.LoadFromFile(saved);
    again.SaveToFile(saved);
    FUZZ_CHECK(fileBytes(saved) == once);

    const QString text = platform::decodeWindows1252(bytes);
    QByteArray expected = bytes;
    bool defined = true;
    for (char& byte : expected) {
        if (undefinedInWindows1252(byte)) {
            byte = '?';
            defined = false;
        }
    }
    FUZZ_CHECK(platform::encodeWindows1252(text) == expected);
    FUZZ_CHECK(platform::holdsInWindows1252(text) == defined);
    return 0;
}
