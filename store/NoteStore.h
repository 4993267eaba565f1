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
    // is, silently. NULL reads as 0 or "". The load waits a few seconds for another program's
    // lock, and a journal left by a writer that died is rolled back first.
    // A file that still cannot be read is never lost: it is moved aside as
    // "Notes.sqlite.unreadable-<date>-<time>" (with its journal) and a new file holding the list
    // is written in its place; or, while another program holds it (or it cannot be moved), it is
    // left as it is and no rewrite of this run replaces it, until a load reads it again. The list
    // is left as it is in both cases, and the answer says which happened and where the file is.
    // A load that succeeds answers a message only when integer columns held values that are not
    // whole numbers (read the way SQLite converts them): how many, and the first one's place.
    static std::optional<std::string> Load(NoteList& notes);
    static std::optional<std::string> Load(const FileLocation& file, NoteList& notes);

    // Replaces the file by a new database holding the notes in list order. The new database is
    // written beside the old one under a hidden temporary name of the program's own and renamed
    // over it only when complete and on disk, so a failure leaves the old file whole. A symbolic
    // link stays one: the file it names is replaced. The list is never changed.
    static std::optional<std::string> Rewrite(const NoteList& notes);
    static std::optional<std::string> Rewrite(const FileLocation& file, const NoteList& notes);

    // The table as the rewrite makes it.
    static const char* const CreateTableSql;
    // The load's query; a file it runs on is a note database.
    static const char* const SelectSql;
};
