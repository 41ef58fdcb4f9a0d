// The answer store's tables, and how a file of any earlier version of them is
// brought up to this one (PRAGMA user_version holds the version).
#pragma once

namespace history {

class Connection;

inline constexpr int SchemaVersion = 2;

// Brings the file's schema from its version up to SchemaVersion in one
// transaction; a new, empty file gets the whole schema. Throws StoreFailure
// for a file of a later version than this program knows, which it leaves
// as it is.
void migrate(Connection& connection);

// The file's schema version; throws StoreFailure for a version later than
// this program knows, so that such a file is left as it is.
int knownSchemaVersion(Connection& connection);

// The file's schema version.
int schemaVersion(Connection& connection);

} // namespace history
