#pragma once

#include "platform/system/FileLocation.h"
#include "store/NoteList.h"

#include <optional>
#include <string>

// The note database "Notes.sqlite": one table Note, one row per note in list order.
//
// Usage (each call opens the file, does its work and closes it; no connection is kept):
//     if (auto error = NoteStore::Load(App::Instance().Notes)) ShowMessage(*error);
//     if (auto error = NoteStore::Rewrite(App::Instance().Notes)) ShowMessage(*error);
// Both answer the message to show when something failed, and nothing when all went well; they
// never throw for a file or database failure. The overloads without a location look the file up
// in the DataFolder; those with one are for tests and tools.
class NoteStore {
public:
    // Replaces the list by the table's rows, in table order. A missing file leaves the list as it
    // is, silently; so does every failure, which answers its message. NULL reads as 0 or "".
    static std::optional<std::string> Load(NoteList& notes);
    static std::optional<std::string> Load(const FileLocation& file, NoteList& notes);

    // Replaces the file by a new database holding the notes in list order. The new database is
    // written beside the old one and renamed over it only when complete and on disk, so a failure
    // leaves the old file whole. The list is never changed.
    static std::optional<std::string> Rewrite(const NoteList& notes);
    static std::optional<std::string> Rewrite(const FileLocation& file, const NoteList& notes);

    // The table as the rewrite makes it.
    static const char* const CreateTableSql;
    // The load's query; a file it runs on is a note database.
    static const char* const SelectSql;
};
