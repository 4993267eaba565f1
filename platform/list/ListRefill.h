#pragma once

#include "platform/list/ListRows.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The rows of a refill, gathered beside the rows a list shows until its view takes them up. A
// refill adds every row again, most of them the very rows shown (a note added, changed or removed
// among a million): those it takes over from the shown rows without copying them, so that a
// refill costs memory for the rows that differ, not for a second set of all of them. It takes
// over the shown rows before the first row that differs and, after it, a run of shown rows that
// goes on in order. It does so while the shown rows are all rows of objects; rows that keep their
// own texts make short lists, which a refill simply copies.
//
// Usage: Begin() with the shown rows, which must stay unchanged until the refill ends; add and
// read rows as on ListRows; Compare() to learn what differs, then MoveInto() the shown rows.
class ListRefill {
public:
    // How the refill's rows differ from the shown ones: of `OldCount` shown rows the first `Same`
    // and the last `SameAtEnd` read the same at the start and the end of the refill's rows.
    struct Difference {
        int OldCount;
        int Same;
        int SameAtEnd;
    };

    void Begin(const ListRows& shown, const ListRows::CellReader* reader);

    int Count() const;
    void Add(std::initializer_list<std::string_view> cells);
    void Add(const std::vector<std::string>& cells);
    void AddTagged(std::shared_ptr<void> tag);
    std::string_view Cell(int row, int column) const;
    void SetTag(int row, std::shared_ptr<void> tag);
    const std::shared_ptr<void>& Tag(int row) const;

    Difference Compare() const;
    // Makes the shown rows (those given to Begin) the refill's, and ends the refill.
    void MoveInto(ListRows& shown);

private:
    // The rows that stand for a refill's row: the shown rows or its own, and the index in them.
    std::pair<const ListRows*, int> Locate(int row) const;
    // Whether the shown row and the refill's row read the same.
    bool Same(int shownRow, int row) const;
    // The run of shown rows ends: its rows become own rows.
    void EndRun();
    // The refill takes over no shown rows any more: it holds copies of those it took.
    void OwnAll();

    const ListRows* shown_ = nullptr;
    const ListRows::CellReader* reader_ = nullptr;
    bool sharing_ = false;
    int head_ = 0;    // the refill's first rows are the shown rows 0 to head_
    ListRows own_;    // then these
    int runFrom_ = 0; // then the shown rows from runFrom_, run_ of them
    int run_ = 0;
};
