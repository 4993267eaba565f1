#pragma once

#include "platform/system/FileLocation.h"
#include "store/NoteList.h"

#include <optional>
#include <string>
#include <vector>

// A run's own note database beside the notes file, "Notes.sqlite.unsaved-<date>-<time>": while
// another program keeps the notes file, the run's notes go there after each command, written as
// safely as the notes file, so that a crash loses no more than it would in an ordinary run.
// Restore Data takes it like any note database.
//
// Usage: UnsavedNotes::Write(notesFile, notes) while the notes file cannot be written;
// UnsavedNotes::Retire(notesFile) once it holds the notes again; at start-up,
// UnsavedNotes::Untold(notesFile) for the files no run has brought back.
class UnsavedNotes {
public:
    // Writes the notes to this run's file beside `file` (named at the first write of the run);
    // answers nothing, or why it could not be written.
    static std::optional<std::string> Write(const FileLocation& file, const NoteList& notes);
    // This run's file beside `file`, once the run has one.
    static std::optional<std::string> Path(const FileLocation& file);
    // Removes this run's file: its notes are in the notes file now.
    static void Retire(const FileLocation& file);

    // The unsaved files beside `file` made since this program last put it in place (all of them
    // when it is missing), oldest first: no run of the program has written it since, so none has
    // said where they are. Another program's commits to it since count for nothing here.
    static std::vector<std::string> Untold(const FileLocation& file);
};
