#include "store/DateText.h"

#include <cstring>
#include <new>

DateText::DateText(DateText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
    other.Local(0);
}

DateText& DateText::operator=(const DateText& other) {
    if (this != &other)
        Assign(other.View());
    return *this;
}

DateText& DateText::operator=(DateText&& other) noexcept {
    if (this != &other) {
        Free();
        std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
        other.Local(0);
    }
    return *this;
}

std::size_t DateText::size() const {
    if (!Far())
        return static_cast<unsigned char>(bytes_[sizeof(bytes_) - 1]);
    std::size_t size;
    std::memcpy(&size, Block(), sizeof(size));
    return size;
}

char* DateText::Block() const {
    char* block;
    std::memcpy(&block, bytes_, sizeof(block));
    return block;
}

void DateText::Assign(std::string_view text) {
    if (text.size() <= LocalCapacity) {
        // The text may be this object's own: moved into place before the old block goes.
        char* old = Far() ? Block() : nullptr;
        // An empty text may have no bytes behind it at all (SQLite's NULL), and memmove must
        // not be given a null source even for nothing.
        if (!text.empty())
            std::memmove(bytes_, text.data(), text.size());
        Local(text.size());
        ::operator delete(old);
        return;
    }
    const std::size_t size = text.size();
    char* block = static_cast<char*>(::operator new(sizeof(size) + size + 1));
    std::memcpy(block, &size, sizeof(size));
    std::memcpy(block + sizeof(size), text.data(), size);
    block[sizeof(size) + size] = '\0';
    Free();
    std::memcpy(bytes_, &block, sizeof(block));
    bytes_[sizeof(bytes_) - 1] = static_cast<char>(FarMark);
}

void DateText::Free() noexcept {
    if (Far()) {
        ::operator delete(Block());
        Local(0);
    }
}
