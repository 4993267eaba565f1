#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The rows of a multi-column list: cell texts and one tag per row (the object the row stands
// for). The texts of all rows share one buffer, so that adding a row, and emptying the list of
// many rows, cost next to no allocation.
class ListRows {
public:
    void SetColumns(int columns);
    int Columns() const { return columns_; }
    int Count() const { return static_cast<int>(tags_.size()); }

    void Clear();
    // Appends a row; missing cells are empty and cells beyond the columns are dropped. A cell is
    // kept as the view can show it on one line (ShowableText, then OneLineText).
    void Add(std::initializer_list<std::string_view> cells);
    void Add(const std::vector<std::string>& cells);

    std::string_view Cell(int row, int column) const;
    // Whether the row has the same cell texts as the other rows' row otherRow.
    bool SameTexts(int row, const ListRows& other, int otherRow) const;
    // The same text, ending in a NUL character.
    const char* CellCString(int row, int column) const;

    void SetTag(int row, std::shared_ptr<void> tag) { tags_.at(row) = std::move(tag); }
    const std::shared_ptr<void>& Tag(int row) const { return tags_.at(row); }

private:
    template <class Iterator> void AddRange(Iterator first, Iterator last);
    std::size_t Index(int row, int column) const;
    // All cells of the row, each followed by its NUL character.
    std::string_view RowText(int row) const;

    int columns_ = 0;
    std::string text_;                // every cell, each followed by a NUL character
    std::vector<std::size_t> starts_; // where each cell begins, row after row
    std::vector<std::shared_ptr<void>> tags_;
};
