// Setting a damaged store aside when two copies of the program may find it
// damaged at the same moment: one moves it, under a name no other file has,
// and the other opens the new store the first one begins.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace history {

// Which file a path named when it was looked at: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// None when nothing is at path.
std::optional<FileIdentity> fileIdentity(const QString& path);

// Moves the file damaged, found at path, with its write-ahead log, to
// path + ".endommagé-" + moment's date and time, followed by -2, -3... when
// that name is taken; an existing file is never replaced. Copies of the
// program do this one at a time (an exclusive lock on the store's folder),
// and only while path still names the damaged file: when another copy has
// already moved it, nothing is moved and the result is empty. Returns the
// new name; throws StoreFailure when the file cannot be moved.
QString setDamagedFileAside(const QString& path, const FileIdentity& damaged,
                            const QDateTime& moment);

} // namespace history
