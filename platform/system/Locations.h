#pragma once

#include "platform/system/FileLocation.h"

#include <optional>

// Where the desktop keeps the user's things, after the XDG base-directory rules.
//
// Usage: call when needed; nothing is cached, so a change of environment is seen at once.

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
// Made (mode 0700, as XDG asks) when it is missing; absent when no home folder can be found.
std::optional<FileLocation> AppDataFolder();

// The desktop folder named in the user's user-dirs.dirs when it exists, else ~/Desktop when it
// exists, else the home folder.
FileLocation UserDesktopFolder();

// The running program's own file.
FileLocation ExecutableLocation();
