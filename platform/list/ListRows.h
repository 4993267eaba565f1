#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The rows of a multi-column list: cell texts and one tag per row (the object the row stands
// for). A row is added with its texts, which the rows keep, or by its tag alone, whose texts a
// cell reader gives from the tag whenever they are read, so that a list of a million objects
// holds no second copy of what the objects hold. The kept texts of all rows share one buffer, so
// that adding a row, and emptying the list of many rows, cost next to no allocation. The rows sit
// in blocks rather than one array: a list of a million never moves them all to a twice-as-large
// array, which would hold both at once.
class ListRows {
public:
    // The text of one cell of a row added by its tag: a text the tag's object holds, or one made
    // in `scratch` for the occasion. An object whose texts change shows them at once wherever
    // the row is drawn again; a refill that adds the row anew tells the views it changed.
    using CellReader =
        std::function<std::string_view(const void* tag, int column, std::string& scratch)>;

    void SetColumns(int columns);
    int Columns() const { return columns_; }
    int Count() const { return static_cast<int>(rows_.size()); }
    // The reader of the rows added by their tags; it must outlive the rows.
    void SetCellReader(const CellReader* reader) { reader_ = reader; }

    void Clear();
    // Appends a row; missing cells are empty and cells beyond the columns are dropped. A cell is
    // kept as the view can show it on one line (ShowableText, then OneLineText).
    void Add(std::initializer_list<std::string_view> cells);
    void Add(const std::vector<std::string>& cells);
    // Appends a row that stands for the tag, its cells read through the cell reader. Throws
    // std::logic_error when there is no reader.
    void AddTagged(std::shared_ptr<void> tag);

    // The cell's text as the view shows it on one line (ShowableText, then OneLineText); a row
    // added by its tag gives a text that lasts until the next cell of these rows is read.
    std::string_view Cell(int row, int column) const;
    // Whether the row has the same cell texts as the other rows' row otherRow.
    bool SameTexts(int row, const ListRows& other, int otherRow) const;
    // The same text, ending in a NUL character.
    const char* CellCString(int row, int column) const;

    void SetTag(int row, std::shared_ptr<void> tag);
    const std::shared_ptr<void>& Tag(int row) const { return rows_.at(row).Tag; }

    // Whether any row keeps its own texts (was added with them).
    bool HoldsTexts() const { return !text_.empty(); }
    // Whether the row was added by this tag and its texts still read as they did then.
    bool StandsFor(int row, const void* tag) const;
    // Appends copies of the other rows' rows first to last (not included); the tags are shared.
    void AppendRows(const ListRows& other, int first, int last);
    // Takes out the rows first to last (not included). The texts of rows that kept them stay in
    // the buffer until Clear().
    void EraseRows(int first, int last);
    // Puts the other rows in before row `at`, in their order, and leaves the other rows empty.
    void InsertRows(int at, ListRows&& other);

private:
    // A row added with its texts has the kept bit in its key and the start of its texts below
    // it; a row added by its tag has a fingerprint of its texts, which tells a refill's rows
    // that read alike from those that changed without reading them again.
    struct Row {
        std::shared_ptr<void> Tag;
        std::uint64_t Key;
    };
    static constexpr std::uint64_t KeptBit = std::uint64_t{1} << 63;

    template <class Iterator> void AddRange(Iterator first, Iterator last);
    const Row& At(int row, int column) const;
    static bool Kept(const Row& row) { return (row.Key & KeptBit) != 0; }
    // Where a kept cell begins in the buffer.
    std::size_t KeptStart(const Row& row, int column) const;
    // All cells of a kept row, each followed by its NUL character.
    std::string_view KeptRowText(const Row& row) const;
    // The reader's text of a cell, as given.
    std::string_view ReadCell(const Row& row, int column) const;
    std::uint64_t Fingerprint(const Row& row) const;

    int columns_ = 0;
    const CellReader* reader_ = nullptr;
    std::string text_; // every kept cell, each followed by a NUL character
    std::deque<Row> rows_;
    mutable std::string scratch_; // what the reader made for the cell it read last
    mutable std::string cell_;    // the last cell read through the reader, as shown
};
