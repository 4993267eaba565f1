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
    // is written in its place; or, while another program holds it (or it cannot be moved, or its
    // folder cannot be searched), it is kept: left as it is, and no rewrite of this run replaces
    // it until a load (or LoadKept) reads it again. The list is left as it is in both cases,
    // and the answer says which happened and where the file is.
    // A load that succeeds answers a message only when integer columns held values that are not
    // whole numbers (read the way SQLite converts them): how many, and the first one's place.
    static std::optional<std::string> Load(NoteList& notes);
    static std::optional<std::string> Load(const FileLocation& file, NoteList& notes);

    // Whether the last load could not read the file (another program held it, its folder could
    // not be searched, or it could not be moved aside), so that it is kept as it is.
    static bool IsKept();
    static bool IsKept(const FileLocation& file);
    // Keeps a file that no load could reach, as such a load does.
    static void Keep(const FileLocation& file);
    // Reads a kept file again, before a command writes: when it can be read now, its notes come
    // first in the list and those already in it (added while it could not be read) after them,
    // and the file is an ordinary one again. A file that still cannot be read stays kept, without
    // a message (the rewrite that follows says so). Nothing happens for a file that is not kept.
    static std::optional<std::string> LoadKept(NoteList& notes);
    static std::optional<std::string> LoadKept(const FileLocation& file, NoteList& notes);
    // Replaces the file by a new database holding the notes in list order. The new database is
    // written beside the old one under a hidden temporary name of the program's own and renamed
    // over it only when complete and on disk, so a failure leaves the old file whole. A symbolic
    // link stays one: the file it names is replaced. The list is never changed.
    // Another program's use of the old file is respected as SQLite's own rules ask: the file is
    // replaced only under SQLite's exclusive lock, taken after waiting as the load does (less
    // once a rewrite found it held), and a file in WAL mode only once no other connection is
    // attached to its log. A journal or log beside it is left to SQLite. When another program
    // keeps it, nothing is written and FoundHeld() tells so until a rewrite succeeds.
    static std::optional<std::string> Rewrite(const NoteList& notes);
    static std::optional<std::string> Rewrite(const FileLocation& file, const NoteList& notes);

    // Whether the last rewrite of the file found another program using it.
    static bool FoundHeld(const FileLocation& file);
    // Whether the last rewrite found that another program had changed the file since this run
    // last read or wrote it, and so left it as it is: its rows are to be read in first.
    static bool FoundChanged(const FileLocation& file);
    // Reads the file's rows as they stand into `notes` (a missing file reads as no rows). A file
    // that cannot be read is moved aside as the load does, and `movedAside` says where; one held
    // by another program (FoundHeld() then) or that cannot be moved is left: the answer says why.
    static std::optional<std::string> ReadStored(const FileLocation& file, NoteList& notes,
                                                 std::optional<std::string>& movedAside);

    // The table as the rewrite makes it.
    static const char* const CreateTableSql;
    // The load's query; a file it runs on is a note database.
    static const char* const SelectSql;
    // What follows the file's name in the names of the files set aside beside it.
    static const char* const UnreadableMark;
    static const char* const UnsavedMark;

private:
    // The load; `again` for a kept file read again at a command.
    static std::optional<std::string> Read(const FileLocation& file, NoteList& notes, bool again);
};
