#pragma once

#include "platform/system/FileLocation.h"

#include <optional>
#include <sys/types.h>

// For tests whose conditions rest on file modes, which root passes by: makes the test's process
// an ordinary user's for the rest of its run (each test has a process of its own), handing that
// user `owned` and everything in it first. A process that is an ordinary user's already stays as
// it is. Answers false when the process runs as root and there is no ordinary user ("nobody") to
// become: the test should then be skipped.
bool BecomeOrdinaryUser(const FileLocation& owned);

// The user BecomeOrdinaryUser makes the process: this process's own when it is an ordinary user's,
// else "nobody"; nothing when there is no such user.
std::optional<uid_t> OrdinaryUserId();
