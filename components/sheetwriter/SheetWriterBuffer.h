#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

// Markup on its way to the compressor: a run of bytes that grows as it is appended to. A sheet's
// rows are a few dozen small pieces each, so the appends are short enough to be inlined, unlike
// std::string's.
//
// Usage: buffer.Append("<row r=\""); ...; stream.Write(buffer.Data(), buffer.Size());
// buffer.Clear() keeps the memory for the next rows.
class SheetWriterBuffer {
public:
    void Append(const char* data, std::size_t size) {
        if (capacity_ - size_ < size)
            Grow(size);
        if (size != 0)
            std::memcpy(data_.get() + size_, data, size);
        size_ += size;
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
    void Append(const std::string& text) { Append(text.data(), text.size()); }

    // Puts `size` bytes in place of the `length` bytes at `at`.
    void Replace(std::size_t at, std::size_t length, const char* data, std::size_t size);
    // Drops everything from `at` on.
    void Cut(std::size_t at) { size_ = at < size_ ? at : size_; }
    void Clear() { size_ = 0; }

    const char* Data() const { return data_.get(); }
    std::size_t Size() const { return size_; }
    std::string Text() const { return std::string(data_.get(), size_); }

private:
    void Grow(std::size_t more);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
