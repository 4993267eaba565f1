#pragma once

#include "platform/system/FileLocation.h"
#include "store/NoteList.h"

#include <optional>
#include <string>

// Puts the note list on disk after a command and at the close, wherever it can go: into the
// notes file, or, while another program keeps that file, into the run's own unsaved file beside
// it (UnsavedNotes). A file kept since the load is read again first, and its notes come before
// those of the run once it can be read; the run's unsaved file goes once the notes file holds
// its notes.
//
// Usage: if (auto message = NoteSaving::Save(notes, closing)) ShowMessage(*message);
// then refill the list when NoteSaving::Merged() says the stored notes were read in.
class NoteSaving {
public:
    // Answers what the user must hear: the first time the notes go to the unsaved file (and at
    // the close, when they are still there), and any failure.
    static std::optional<std::string> Save(NoteList& notes, bool closing);
    static std::optional<std::string> Save(const FileLocation& file, NoteList& notes, bool closing);
    // Whether the last Save read stored notes into the list (of a kept file, or another
    // program's), so that the list shown must be filled again.
    static bool Merged();
    // Whether the last Save wrote the list into the notes file.
    static bool InFile();
};
