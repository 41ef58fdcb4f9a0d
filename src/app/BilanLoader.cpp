#include "app/BilanLoader.h"

#include "bilan/BilanEntry.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTextStream>

namespace app {

int startBilan(const std::optional<QString>& pngPath, bool perScale) {
    // The library stays loaded until the process ends: the chart's objects
    // and types live in it.
    QLibrary module(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/" BILAN_MODULE_FROM_PROGRAM));
    const auto run = reinterpret_cast<bilan::RunBilan>(module.resolve(bilan::RunBilanSymbol));
    if (run == nullptr) {
        QTextStream(stderr)
            << QStringLiteral("Ne peut charger le bilan : %1\n").arg(module.errorString());
        return 1;
    }
    return run(pngPath ? &*pngPath : nullptr, perScale);
}

} // namespace app
