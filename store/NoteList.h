#pragma once

#include "store/Note.h"

#include <cstddef>
#include <vector>

// The ordered list of all notes, held by the application object for the whole run.
//
// Usage: the load calls ReplaceAll() with the notes it read; the add command Append()s; the remove
// command calls RemoveByIdentity() with the selected row's note; the list window and the rewrite
// walk it with a range-for (or Count()/At()). There is no insert, sort or search by value: the
// order is the stored row order followed by the notes appended since.
class NoteList {
public:
    using const_iterator = std::vector<NoteRef>::const_iterator;

    void ReplaceAll(std::vector<NoteRef> notes) { notes_ = std::move(notes); }
    void Append(NoteRef note) { notes_.push_back(std::move(note)); }
    // Takes out the first entry that is this very object (not one with equal fields); the others
    // keep their order. Answers whether an entry was taken out.
    bool RemoveByIdentity(const Note* note);
    bool RemoveByIdentity(const NoteRef& note) { return RemoveByIdentity(note.get()); }

    std::size_t Count() const { return notes_.size(); }
    const NoteRef& At(std::size_t index) const { return notes_.at(index); }
    const_iterator begin() const { return notes_.begin(); }
    const_iterator end() const { return notes_.end(); }

private:
    std::vector<NoteRef> notes_;
};
