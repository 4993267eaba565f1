#pragma once

#include "store/CompactText.h"

#include <cstddef>
#include <string>
#include <string_view>

// The text of a note's title or details, read and written as a std::string would be. A list of a
// million notes holds two of them a note: the text lives in one heap block with its size, and the
// note holds only that block's address, a quarter of a std::string's room; an empty text holds no
// block. The heap block is as large as a std::string's would be.
class NoteText : public CompactText<NoteText> {
public:
    NoteText() noexcept = default;
    explicit NoteText(std::string_view text) { Assign(text); }
    NoteText(const NoteText& other) : NoteText(other.View()) {}
    NoteText(NoteText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    NoteText& operator=(const NoteText& other) {
        if (this != &other)
            Assign(other.View());
        return *this;
    }
    NoteText& operator=(NoteText&& other) noexcept;
    NoteText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    ~NoteText() { ::operator delete(block_); }

    const char* data() const { return block_ ? block_ + sizeof(std::size_t) : ""; }
    std::size_t size() const;
    bool empty() const { return block_ == nullptr; }
    void clear() { Assign({}); }

private:
    void Assign(std::string_view text);

    // Its size, then its bytes and a NUL; none for the empty text.
    char* block_ = nullptr;
};
