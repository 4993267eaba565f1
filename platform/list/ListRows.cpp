#include "platform/list/ListRows.h"

#include "platform/system/Text.h"

#include <iterator>
#include <stdexcept>

void ListRows::SetColumns(int columns) {
    Clear();
    columns_ = columns;
}

void ListRows::Clear() {
    text_.clear();
    rows_.clear();
}

template <class Iterator> void ListRows::AddRange(Iterator first, Iterator last) {
    rows_.push_back({nullptr, text_.size() | KeptBit});
    for (int column = 0; column < columns_; ++column) {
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
}

void ListRows::Add(std::initializer_list<std::string_view> cells) {
    AddRange(cells.begin(), cells.end());
}

void ListRows::Add(const std::vector<std::string>& cells) {
    AddRange(cells.begin(), cells.end());
}

void ListRows::AddTagged(std::shared_ptr<void> tag) {
    if (!reader_)
        throw std::logic_error("the list has no cell reader for rows added by their tags");
    Row row{std::move(tag), 0};
    row.Key = Fingerprint(row);
    rows_.push_back(std::move(row));
}

void ListRows::SetTag(int row, std::shared_ptr<void> tag) {
    Row& entry = rows_.at(row);
    entry.Tag = std::move(tag);
    if (!Kept(entry))
        entry.Key = Fingerprint(entry);
}

bool ListRows::StandsFor(int row, const void* tag) const {
    if (row < 0 || row >= Count())
        return false;
    const Row& entry = rows_[row];
    return !Kept(entry) && entry.Tag.get() == tag && Fingerprint(entry) == entry.Key;
}

void ListRows::AppendRows(const ListRows& other, int first, int last) {
    for (int row = first; row < last; ++row) {
        const Row& entry = other.rows_.at(row);
        if (!Kept(entry)) {
            rows_.push_back(entry);
            continue;
        }
        rows_.push_back({entry.Tag, text_.size() | KeptBit});
        text_.append(other.KeptRowText(entry));
    }
}

void ListRows::EraseRows(int first, int last) {
    rows_.erase(rows_.begin() + first, rows_.begin() + last);
}

void ListRows::InsertRows(int at, ListRows&& other) {
    // Their kept texts move to the end of this buffer, and their starts with them.
    const std::size_t moved = text_.size();
    text_.append(other.text_);
    for (Row& entry : other.rows_)
        if (Kept(entry))
            entry.Key += moved;
    rows_.insert(rows_.begin() + at, std::make_move_iterator(other.rows_.begin()),
                 std::make_move_iterator(other.rows_.end()));
    other.Clear();
}

const ListRows::Row& ListRows::At(int row, int column) const {
    if (row < 0 || row >= Count() || column < 0 || column >= columns_)
        throw std::out_of_range("no such cell in the list");
    return rows_[row];
}

std::size_t ListRows::KeptStart(const Row& row, int column) const {
    std::size_t start = row.Key & ~KeptBit;
    // Cells are short and hold no NUL of their own: the row's cells are found by their ends.
    for (int skipped = 0; skipped < column; ++skipped)
        start = text_.find('\0', start) + 1;
    return start;
}

std::string_view ListRows::KeptRowText(const Row& row) const {
    const std::size_t start = row.Key & ~KeptBit;
    const std::size_t end = KeptStart(row, columns_);
    return std::string_view(text_).substr(start, end - start);
}

std::string_view ListRows::ReadCell(const Row& row, int column) const {
    if (!row.Tag)
        return {};
    scratch_.clear();
    return (*reader_)(row.Tag.get(), column, scratch_);
}

std::uint64_t ListRows::Fingerprint(const Row& row) const {
    // FNV-1a over the cells, each followed by its length, so that moving text from one cell to
    // the next changes it too: no byte can close a cell, since a text may hold any of them.
    std::uint64_t hash = 14695981039346656037u;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211u;
    };
    for (int column = 0; column < columns_; ++column) {
        const std::string_view cell = ReadCell(row, column);
        for (const char byte : cell)
            mix(static_cast<unsigned char>(byte));
        mix(cell.size());
    }
    return hash & ~KeptBit;
}

const char* ListRows::CellCString(int row, int column) const {
    const Row& entry = At(row, column);
    if (Kept(entry))
        return text_.c_str() + KeptStart(entry, column);
    const std::string_view text = ReadCell(entry, column);
    if (IsShowableText(text) && IsOneLineText(text))
        cell_.assign(text.data(), text.size());
    else
        cell_ = OneLineText(ShowableText(text), false);
    return cell_.c_str();
}

std::string_view ListRows::Cell(int row, int column) const {
    return CellCString(row, column);
}

bool ListRows::SameTexts(int row, const ListRows& other, int otherRow) const {
    if (columns_ != other.columns_)
        return false;
    if (columns_ == 0)
        return true;
    const Row& mine = At(row, 0);
    const Row& theirs = other.At(otherRow, 0);
    if (Kept(mine) && Kept(theirs))
        return KeptRowText(mine) == other.KeptRowText(theirs);
    if (!Kept(mine) && !Kept(theirs))
        return mine.Key == theirs.Key;
    for (int column = 0; column < columns_; ++column)
        if (std::string(Cell(row, column)) != other.Cell(otherRow, column))
            return false;
    return true;
}
