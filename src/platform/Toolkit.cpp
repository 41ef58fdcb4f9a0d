/*
 * Sets and clears environment variables that Qt reads while the application object is being built.
 */
#include "platform/Toolkit.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void prepareToolkit() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_NO_GLIB", "1");
}

} // namespace platform
