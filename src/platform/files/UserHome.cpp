/*
 * Looks for the home path in the environment and asks the password database about the real user id
 * when that gives nothing.
 */
#include "platform/files/UserHome.h"

#include <QFile>
#include <QtGlobal>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

QString userHomeDirectory() {
    const QByteArray fromEnvironment = qgetenv("HOME");
    if (!fromEnvironment.isEmpty()) {
        return QFile::decodeName(fromEnvironment);
    }
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest. The strings of entry lie in buffer, so the
    // path is decoded while buffer lives.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return QString();
    }
    return QFile::decodeName(found->pw_dir);
}

} // namespace platform
