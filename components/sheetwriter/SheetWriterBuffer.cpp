/*
 * Out-of-line growth and splicing for the byte buffer: Grow reallocates and copies the used bytes,
 * and Replace puts new bytes in place of a range, growing only when the result would not fit.
 */
#include "components/sheetwriter/SheetWriterBuffer.h"

#include <algorithm>

void SheetWriterBuffer::Grow(std::size_t more) {
    // Capacity doubles, to at least 256, or jumps further when doubling falls short: at capacity
    // 256 and size 250, Grow(300) gives max(550, 512) = 550.
    const std::size_t capacity = std::max(size_ + more, std::max<std::size_t>(2 * capacity_, 256));
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_ != 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void SheetWriterBuffer::Replace(std::size_t at, std::size_t length, const char* data,
                                std::size_t size) {
    // The bytes after the replaced range, which must end within size_; they move, and may overlap,
    // hence memmove below.
    const std::size_t tail = size_ - at - length;
    if (size > length && capacity_ - size_ < size - length)
        Grow(size - length);
    char* const base = data_.get();
    if (tail != 0)
        std::memmove(base + at + size, base + at + length, tail);
    if (size != 0)
        std::memcpy(base + at, data, size);
    size_ = size_ - length + size;
}
