#pragma once

#include <stdexcept>
#include <string>

// A failed SQLite call, carrying SQLite's own message and its (extended) result code.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& message, int number)
        : std::runtime_error(message), number_(number) {}

    int Number() const noexcept { return number_; }

private:
    int number_;
};
