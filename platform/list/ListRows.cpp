#include "platform/list/ListRows.h"

#include "platform/system/Text.h"

#include <stdexcept>

void ListRows::SetColumns(int columns) {
    Clear();
    columns_ = columns;
}

void ListRows::Clear() {
    text_.clear();
    starts_.clear();
    tags_.clear();
}

template <class Iterator> void ListRows::AddRange(Iterator first, Iterator last) {
    for (int column = 0; column < columns_; ++column) {
        starts_.push_back(text_.size());
        if (first != last) {
            // A cell the view cannot show as it is (not UTF-8, a NUL that would end it early, or a
            // line break that would make a tall row among one-line rows) is kept mended; the
            // row's tag still holds the text as it was.
            const std::string_view cell(*first);
            if (IsShowableText(cell) && IsOneLineText(cell))
                text_.append(cell.data(), cell.size());
            else
                text_.append(OneLineText(ShowableText(cell), false));
            ++first;
        }
        text_.push_back('\0');
    }
    tags_.emplace_back();
}

void ListRows::Add(std::initializer_list<std::string_view> cells) {
    AddRange(cells.begin(), cells.end());
}

void ListRows::Add(const std::vector<std::string>& cells) {
    AddRange(cells.begin(), cells.end());
}

std::size_t ListRows::Index(int row, int column) const {
    if (row < 0 || row >= Count() || column < 0 || column >= columns_)
        throw std::out_of_range("no such cell in the list");
    return static_cast<std::size_t>(row) * columns_ + column;
}

std::string_view ListRows::Cell(int row, int column) const {
    std::size_t index = Index(row, column);
    std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
    return std::string_view(text_).substr(starts_[index], end - 1 - starts_[index]);
}

const char* ListRows::CellCString(int row, int column) const {
    return text_.c_str() + starts_[Index(row, column)];
}

std::string_view ListRows::RowText(int row) const {
    const std::size_t first = Index(row, 0);
    const std::size_t end =
        first + columns_ < starts_.size() ? starts_[first + columns_] : text_.size();
    return std::string_view(text_).substr(starts_[first], end - starts_[first]);
}

bool ListRows::SameTexts(int row, const ListRows& other, int otherRow) const {
    if (columns_ != other.columns_)
        return false;
    return columns_ == 0 || RowText(row) == other.RowText(otherRow);
}
