#pragma once

#include "store/CompactText.h"

#include <cstddef>
#include <string>
#include <string_view>

// The text of a note's date field, read and written as a std::string would be. Dates are short
// ("MM/dd/yyyy"), and a list of a million notes holds four of them a note: a text of up to 14
// bytes is kept in the object itself, in half the room of a std::string, and only a longer one
// (a date another tool wrote its own way, kept byte for byte) takes a heap block.
class DateText : public CompactText<DateText> {
public:
    DateText() noexcept { Local(0); }
    explicit DateText(std::string_view text) {
        Local(0);
        Assign(text);
    }
    DateText(const DateText& other) : DateText(other.View()) {}
    DateText(DateText&& other) noexcept;
    DateText& operator=(const DateText& other);
    DateText& operator=(DateText&& other) noexcept;
    DateText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    ~DateText() { Free(); }

    const char* data() const { return Far() ? FarText() : bytes_; }
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    void clear() { Assign({}); }

private:
    static constexpr std::size_t LocalCapacity = sizeof(void*) * 2 - 2; // less its NUL and size
    static constexpr unsigned char FarMark = 0xff;

    bool Far() const { return static_cast<unsigned char>(bytes_[sizeof(bytes_) - 1]) == FarMark; }
    void Local(std::size_t size) {
        bytes_[size] = '\0';
        bytes_[sizeof(bytes_) - 1] = static_cast<char>(size);
    }
    // A longer text's block: its size, then its bytes and a NUL.
    char* Block() const;
    const char* FarText() const { return Block() + sizeof(std::size_t); }
    void Assign(std::string_view text);
    void Free() noexcept;

    // The bytes and, in the last byte, their count; or the heap block's address and FarMark.
    char bytes_[sizeof(void*) * 2];
};
