/*
 * Words each message as the caller's text, ": ", and the system's description of the error number,
 * and keeps that number for Number().
 */
#include "platform/system/IoError.h"

#include <cerrno>
#include <cstring>

IoError::IoError(const std::string& message, int number)
    : std::runtime_error(message), number_(number) {}

IoError IoError::FromErrno(const std::string& what) {
    return FromNumber(what, errno);
}

IoError IoError::FromNumber(const std::string& what, int number) {
    return IoError(what + ": " + std::strerror(number), number);
}
