#pragma once

#include "store/NoteList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The rows this run last read from or wrote to a note database, kept as digests of their fields
// (the list may be long). When another program has changed the file since, only the rows it
// stored are its own: the list alone cannot tell them, since a note the user edited or removed in
// the meantime still stands in the file as it was.
//
// Usage: StoredRows::Record(path, rows) wherever this run has read or written the file;
// const StoredRows::Digests before = StoredRows::Of(path) before reading the changed file, then
// StoredRows::Compare(before, stored, listed).
class StoredRows {
public:
    using Digests = std::vector<std::uint64_t>;

    struct Difference {
        // Rows stored since, in stored order (as many times as they were stored beyond before).
        std::vector<NoteRef> Added;
        // Rows that were stored and are no more, removed or changed by another program, which
        // the list still holds as they were.
        std::size_t GoneButListed = 0;
    };

    static void Record(const std::string& path, const std::vector<NoteRef>& rows);
    static void Record(const std::string& path, const NoteList& rows);
    // Nothing for a file this run has not read or written.
    static Digests Of(const std::string& path);
    static Difference Compare(const Digests& before, const NoteList& stored,
                              const NoteList& listed);
};
