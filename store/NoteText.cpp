/*
 * Keeps a NoteText's one heap block: a size_t length, the bytes, then a NUL, or none for the empty
 * text. Assign builds the new block before freeing the old one, and a move hands the block over
 * and leaves the source empty.
 */
#include "store/NoteText.h"

#include <cstring>
#include <new>

NoteText& NoteText::operator=(NoteText&& other) noexcept {
    if (this != &other) {
        ::operator delete(block_);
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

std::size_t NoteText::size() const {
    if (!block_)
        return 0;
    std::size_t size;
    std::memcpy(&size, block_, sizeof(size));
    return size;
}

void NoteText::Assign(std::string_view text) {
    char* block = nullptr;
    if (!text.empty()) {
        // Made before the old block goes: the text may be a piece of this object's own.
        const std::size_t size = text.size();
        // Where size_t takes 8 bytes, "abc" needs 8 + 3 + 1 = 12 bytes.
        block = static_cast<char*>(::operator new(sizeof(size) + size + 1));
        std::memcpy(block, &size, sizeof(size));
        std::memcpy(block + sizeof(size), text.data(), size);
        block[sizeof(size) + size] = '\0';
    }
    ::operator delete(block_);
    block_ = block;
}
