/*
 * Keeps a refill's rows as three parts in order: shown rows 0 to head_, then own_, then run_ shown
 * rows from runFrom_. Only own_ stores rows. AddTagged grows the head or the run while the tags
 * match shown rows, and otherwise folds the run into own_. Locate maps a refill index into these
 * parts. Compare counts matching rows at both ends, and MoveInto edits the shown rows in place
 * around the kept parts.
 */
#include "platform/list/ListRefill.h"

#include <algorithm>
#include <stdexcept>

void ListRefill::Begin(const ListRows& shown, const ListRows::CellReader* reader) {
    shown_ = &shown;
    reader_ = reader;
    own_ = ListRows();
    own_.SetColumns(shown.Columns());
    own_.SetCellReader(reader);
    // When the shown rows hold texts, nothing is taken over and every added row goes into own_.
    sharing_ = !shown.HoldsTexts();
    head_ = runFrom_ = run_ = 0;
}

int ListRefill::Count() const {
    return head_ + own_.Count() + run_;
}

void ListRefill::Add(std::initializer_list<std::string_view> cells) {
    // Any run is folded into own_ first, because a run must stay the last part.
    EndRun();
    own_.Add(cells);
}

void ListRefill::Add(const std::vector<std::string>& cells) {
    EndRun();
    own_.Add(cells);
}

void ListRefill::AddTagged(std::shared_ptr<void> tag) {
    if (sharing_) {
        // The head grows only while nothing follows it. With shown tags A B C, adding A and then B
        // gives head_ 2.
        if (own_.Count() == 0 && run_ == 0 && shown_->StandsFor(head_, tag.get())) {
            ++head_;
            return;
        }
        if (run_ > 0 && shown_->StandsFor(runFrom_ + run_, tag.get())) {
            ++run_;
            return;
        }
        EndRun();
        // After a changed row the shown rows go on at the same place; after a removed one, one
        // further on.
        const int next = head_ + own_.Count();
        // With shown tags A B C D, adding A, X, C puts X in own_. C then matches shown row 2 (next
        // + 1) and starts a run there.
        for (const int from : {next, next + 1}) {
            if (shown_->StandsFor(from, tag.get())) {
                runFrom_ = from;
                run_ = 1;
                return;
            }
        }
    }
    own_.AddTagged(std::move(tag));
}

std::pair<const ListRows*, int> ListRefill::Locate(int row) const {
    if (row < head_)
        return {shown_, row};
    if (row < head_ + own_.Count())
        return {&own_, row - head_};
    // Indexes past own_ fall into the run.
    return {shown_, runFrom_ + row - head_ - own_.Count()};
}

std::string_view ListRefill::Cell(int row, int column) const {
    if (row < 0 || row >= Count())
        throw std::out_of_range("no such row in the list");
    const auto [rows, index] = Locate(row);
    return rows->Cell(index, column);
}

void ListRefill::SetTag(int row, std::shared_ptr<void> tag) {
    // own_.SetTag takes the refill's row index, which matches own_ only after OwnAll has copied
    // the head and the run into it.
    OwnAll();
    own_.SetTag(row, std::move(tag));
}

const std::shared_ptr<void>& ListRefill::Tag(int row) const {
    if (row < 0 || row >= Count())
        throw std::out_of_range("no such row in the list");
    const auto [rows, index] = Locate(row);
    return rows->Tag(index);
}

void ListRefill::EndRun() {
    own_.AppendRows(*shown_, runFrom_, runFrom_ + run_);
    run_ = 0;
}

void ListRefill::OwnAll() {
    if (!sharing_)
        return;
    ListRows all;
    all.SetColumns(own_.Columns());
    all.SetCellReader(reader_);
    all.AppendRows(*shown_, 0, head_);
    all.AppendRows(own_, 0, own_.Count());
    all.AppendRows(*shown_, runFrom_, runFrom_ + run_);
    own_ = std::move(all);
    head_ = run_ = 0;
    sharing_ = false;
}

bool ListRefill::Same(int shownRow, int row) const {
    const auto [rows, index] = Locate(row);
    return shown_->SameTexts(shownRow, *rows, index);
}

ListRefill::Difference ListRefill::Compare() const {
    const int oldCount = shown_->Count();
    const int newCount = Count();
    // The rows taken over are the same without reading them.
    int same = std::min(head_, oldCount);
    while (same < oldCount && same < newCount && Same(same, same))
        ++same;
    int sameAtEnd = 0;
    // A run that ends at the last shown row is a matching tail. It is capped so that it does not
    // overlap the rows counted as the same at the start.
    if (run_ > 0 && runFrom_ + run_ == oldCount)
        sameAtEnd = std::min({run_, oldCount - same, newCount - same});
    while (sameAtEnd < oldCount - same && sameAtEnd < newCount - same &&
           Same(oldCount - 1 - sameAtEnd, newCount - 1 - sameAtEnd))
        ++sameAtEnd;
    return {oldCount, same, sameAtEnd};
}

void ListRefill::MoveInto(ListRows& shown) {
    if (!sharing_ || (head_ == 0 && run_ == 0)) {
        // Nothing taken over (a first fill, another file's notes): the own rows are all.
        std::swap(shown, own_);
    } else {
        // In place: the run's rows stay, those after it and those between the head and it go.
        if (run_ > 0) {
            // The rows after the run are erased first so runFrom_ still points at the run. Erasing
            // the rows between head and run leaves the run at head_, and own_ is then inserted
            // before it.
            shown.EraseRows(runFrom_ + run_, shown.Count());
            shown.EraseRows(head_, runFrom_);
        } else {
            shown.EraseRows(head_, shown.Count());
        }
        shown.InsertRows(head_, std::move(own_));
    }
    own_ = ListRows();
    shown_ = nullptr;
    sharing_ = false;
    head_ = run_ = 0;
}
