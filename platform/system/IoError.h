#pragma once

#include <stdexcept>
#include <string>

// A failed file-system or file input/output operation: the message the user sees after a fixed
// prefix, and the system's error number (errno) that the settings messages append.
class IoError : public std::runtime_error {
public:
    IoError(const std::string& message, int number);

    int Number() const noexcept { return number_; }

    // An IoError for the current errno, worded "<what>: <strerror(errno)>".
    static IoError FromErrno(const std::string& what);
    // The same for an error number kept from earlier.
    static IoError FromNumber(const std::string& what, int number);

private:
    int number_;
};
