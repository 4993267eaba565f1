#pragma once

#include "store/DateText.h"
#include "store/NoteText.h"

#include <cstdint>
#include <memory>
#include <string>

// One work item. Notes have identity: they are shared by reference between the note list, the
// main window's rows and the editor, never copied, and compared by address, never by value.
struct Note {
    std::int64_t Category = 0; // 0 idea, 1 task, 2 reminder, 3 note, 4 project
    NoteText Details;
    NoteText Title{"Untitled"};
    std::int64_t Priority = 0;
    std::int64_t Stage = 0;    // 0 waiting, 1 in progress, 2 done
    DateText EntryDate;        // dates are "MM/dd/yyyy" texts or empty; stored as given
    std::int64_t Varozora = 0; // percent done
    DateText DueDate;
    DateText CompletionDate;
    DateText StartedDate;
};

using NoteRef = std::shared_ptr<Note>;

// A note's texts join as std::strings do, a title or details before a date too.
inline std::string operator+(const NoteText& left, const DateText& right) {
    return left + right.View();
}
