#include "platform/system/IoError.h"

#include <cerrno>
#include <cstring>

IoError::IoError(const std::string& message, int number)
    : std::runtime_error(message), number_(number) {}

IoError IoError::FromErrno(const std::string& what) {
    const int err = errno;
    return IoError(what + ": " + std::strerror(err), err);
}
