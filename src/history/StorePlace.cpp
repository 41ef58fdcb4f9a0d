/*
 * Sorts what stat reports at a path into missing, a regular file or a thrown failure, and lets a
 * reader treat missing as a failure too.
 */
#include "history/StorePlace.h"

#include "history/AnswerStore.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace history {
namespace {

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return QStringLiteral("c'est un dossier");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("c'est un tube nommé (FIFO)");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("c'est un périphérique");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("c'est une socket");
    }
    // Regular files do not get here, as the caller asks only about the other kinds.
    return QStringLiteral("type de fichier inconnu");
}

} // namespace

StorePlace storePlace(const QString& path) {
    struct stat status {};
    // stat follows symbolic links: a link to a regular file is accepted, and one whose target is
    // gone counts as missing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Other errors, such as a folder that may not be searched, do not show that the file is
        // absent, so they throw instead of returning Missing.
        if (errno == ENOENT) {
            return StorePlace::Missing;
        }
        throw StoreFailure(QStringLiteral("il ne peut être examiné (%1)")
                               .arg(QString::fromLocal8Bit(std::strerror(errno)))
                               .toStdString());
    }
    if (!S_ISREG(status.st_mode)) {
        throw StoreFailure(QStringLiteral("ce n'est pas un fichier ordinaire (%1)")
                               .arg(kindOf(status.st_mode))
                               .toStdString());
    }
    return StorePlace::RegularFile;
}

void requireStoreFile(const QString& path) {
    if (storePlace(path) == StorePlace::Missing) {
        throw StoreFailure(QStringLiteral("le fichier n'existe pas").toStdString());
    }
}

} // namespace history
