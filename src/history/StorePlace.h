// What lies at the store's path, found without opening it: a FIFO or a device
// would hold whoever opens it for reading, and a directory is no store.
#pragma once

#include <QString>

namespace history {

enum class StorePlace { Missing, RegularFile };

// Missing or RegularFile; throws StoreFailure naming what is there instead
// (a directory, a FIFO, a device, a socket).
StorePlace storePlace(const QString& path);

// For a reader: throws StoreFailure unless a regular file is at path.
void requireStoreFile(const QString& path);

} // namespace history
