// The user's home directory: HOME when it is set and not empty, else the
// account's home from the password database.
#pragma once

#include <QString>

namespace platform {

// Empty when neither gives one.
QString userHomeDirectory();

} // namespace platform
