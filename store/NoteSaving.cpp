#include "store/NoteSaving.h"

#include "platform/system/FileReplacement.h"
#include "platform/system/IoError.h"
#include "platform/system/Text.h"
#include "store/DataFolder.h"
#include "store/NoteStore.h"
#include "store/StoredRows.h"
#include "store/UnsavedNotes.h"

#include <set>

namespace {

bool merged = false;
bool inFile = false;

// Notes files whose unsaved file the user has been told of in this run.
std::set<std::string>& Told() {
    static auto* files = new std::set<std::string>();
    return *files;
}

std::optional<std::string> Joined(const std::optional<std::string>& first,
                                  const std::optional<std::string>& second) {
    if (!first)
        return second;
    if (!second)
        return first;
    return *first + "\n" + *second;
}

// The notes go to the run's own file while the notes file cannot take them.
std::optional<std::string> SaveAside(const FileLocation& file, const NoteList& notes, bool closing,
                                     const std::string& why) {
    const std::string target = FileReplacement::Target(file.NativePath());
    const std::string kept = QuotedText(target) + " " + why + " and is left as it is";
    // Nothing of this run to keep (the notes file was never read, and nothing was added).
    if (notes.Count() == 0 && !UnsavedNotes::Path(file) && NoteStore::IsKept(file)) {
        if (closing)
            return kept + "; this run added no notes.";
        return std::nullopt;
    }
    if (auto failed = UnsavedNotes::Write(file, notes))
        return kept + "; the notes of this run could not be saved beside it either: " + *failed;
    if (!closing && !Told().insert(target).second)
        return std::nullopt; // said once; they go on going there after each command
    const std::string aside = QuotedText(*UnsavedNotes::Path(file));
    if (!closing)
        return kept + " for now, so the notes of this run are saved to " + aside +
               " beside it after each change, until it can be written again.";
    // Restore replaces the whole notes file, so the hint must not lead anyone to swap the stored
    // notes for this run's few.
    return kept + ", so the notes of this run were saved to " + aside +
           " beside it. Restore Data opens that file in place of the notes file, so back up the "
           "notes file first.";
}

// Adds the notes another program stored in the file since this run last read or wrote it, after
// the list's own, in stored order; `gone` counts the notes it removed or changed that the list
// still holds as they were.
std::optional<std::string> TakeOthersNotes(const FileLocation& file, NoteList& notes,
                                           std::size_t& added, std::size_t& gone,
                                           std::optional<std::string>& movedAside) {
    const StoredRows::Digests before = StoredRows::Of(FileReplacement::Target(file.NativePath()));
    NoteList stored;
    if (auto unread = NoteStore::ReadStored(file, stored, movedAside))
        return unread;
    StoredRows::Difference difference = StoredRows::Compare(before, stored, notes);
    for (NoteRef& note : difference.Added)
        notes.Append(std::move(note));
    added += difference.Added.size();
    // A file moved aside is told of whole; nothing of it was removed.
    if (!movedAside)
        gone += difference.GoneButListed;
    return std::nullopt;
}

std::string OthersNotesMessage(const FileLocation& file, std::size_t added, std::size_t gone) {
    std::string message = "Another program changed " +
                          QuotedText(FileReplacement::Target(file.NativePath())) +
                          " while this program had its notes open.";
    if (added > 0)
        message += " " +
                   (added == 1 ? std::string("The 1 note") : std::to_string(added) + " notes") +
                   " it stored that this list did not hold " + (added == 1 ? "was" : "were") +
                   " added after the notes listed here and saved with them.";
    if (gone > 0)
        message += " " + (gone == 1 ? std::string("The 1 note") : std::to_string(gone) + " notes") +
                   " it removed or changed " + (gone == 1 ? "is" : "are") +
                   " still listed here as before and saved that way.";
    return message;
}

} // namespace

std::optional<std::string> NoteSaving::Save(NoteList& notes, bool closing) {
    FileLocation file("");
    try {
        file = DataFolder::SQLiteFile();
    } catch (const IoError& error) {
        merged = false;
        return DataFolder::CreateFailedPrefix + std::string(error.what());
    }
    return Save(file, notes, closing);
}

std::optional<std::string> NoteSaving::Save(const FileLocation& file, NoteList& notes,
                                            bool closing) {
    merged = false;
    inFile = false;
    std::optional<std::string> notice;
    if (NoteStore::IsKept(file)) {
        notice = NoteStore::LoadKept(file, notes);
        if (NoteStore::IsKept(file))
            return Joined(notice, SaveAside(file, notes, closing, "could not be read"));
        merged = true;
    }
    std::optional<std::string> failed = NoteStore::Rewrite(file, notes);
    // Another program may commit again between the reading and the writing; a few rounds.
    for (int round = 0; failed && NoteStore::FoundChanged(file) && round < 3; ++round) {
        std::size_t added = 0;
        std::size_t gone = 0;
        std::optional<std::string> movedAside;
        if (auto unread = TakeOthersNotes(file, notes, added, gone, movedAside)) {
            if (NoteStore::FoundHeld(file))
                break;
            return Joined(notice, SaveAside(file, notes, closing,
                                            "was changed by another program so that it cannot "
                                            "be read (" +
                                                *unread + "),"));
        }
        notice = Joined(notice, movedAside);
        if (added > 0)
            merged = true;
        if (added > 0 || gone > 0)
            notice = Joined(notice, OthersNotesMessage(file, added, gone));
        failed = NoteStore::Rewrite(file, notes);
    }
    if (!failed) {
        inFile = true;
        UnsavedNotes::Retire(file);
        Told().erase(FileReplacement::Target(file.NativePath()));
        return notice;
    }
    if (NoteStore::FoundHeld(file) || NoteStore::FoundChanged(file))
        return Joined(notice, SaveAside(file, notes, closing, "is in use by another program"));
    return Joined(notice, failed);
}

bool NoteSaving::Merged() {
    return merged;
}

bool NoteSaving::InFile() {
    return inFile;
}
