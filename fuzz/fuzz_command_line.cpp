// The command line, on any arguments (the input split at zero bytes): the
// program either ends at once with a status and says why, or goes on with
// options that belong together, and says nothing.
#include "FuzzCheck.h"
#include "app/CommandLine.h"

#include <QTextStream>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList arguments{QStringLiteral("gammes")};
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& argument : bytes.split('\0')) {
        arguments << QString::fromLocal8Bit(argument);
    }
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const app::CommandLine line = app::readCommandLine(arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    if (line.exitStatus) {
        FUZZ_CHECK(*line.exitStatus == 0 || *line.exitStatus == app::wrongCommandLineStatus);
        // Help and version speak on the standard output, a wrong argument on
        // the standard error, and only there.
        FUZZ_CHECK((*line.exitStatus == 0) == (!out.isEmpty() && err.isEmpty()));
        FUZZ_CHECK((*line.exitStatus != 0) == (out.isEmpty() && !err.isEmpty()));
    } else {
        FUZZ_CHECK(out.isEmpty() && err.isEmpty());
        FUZZ_CHECK(!line.pngPath || line.bilan);
        FUZZ_CHECK(!line.perScale || line.bilan);
        FUZZ_CHECK(!line.exportPath || !line.bilan);
    }
    return 0;
}
