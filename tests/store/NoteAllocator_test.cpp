/*
 * Checks that notes made through NoteAllocator with allocate_shared keep their own fields when
 * half of them are freed and their places reused.
 */
#include "store/Note.h"
#include "store/NoteAllocator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(NoteAllocator, NotesMadeAndFreedInAnyOrderKeepTheirOwnFields) {
    std::vector<NoteRef> notes;
    for (int i = 0; i < 3000; ++i) {
        notes.push_back(std::allocate_shared<Note>(NoteAllocator<Note>()));
        notes.back()->Title = "note " + std::to_string(i) + " with a title past the short form";
        notes.back()->DueDate = std::to_string(i);
    }
    // Every other note goes; the places they free are taken by new ones.
    for (int i = 0; i < 3000; i += 2)
        notes[i] = std::allocate_shared<Note>(NoteAllocator<Note>());
    // Replaced notes must show a new Note's defaults (Untitled, empty due date), not what the
    // freed note before them held.
    for (int i = 0; i < 3000; ++i) {
        const bool replaced = i % 2 == 0;
        EXPECT_EQ(notes[i]->Title,
                  replaced ? "Untitled"
                           : "note " + std::to_string(i) + " with a title past the short form");
        EXPECT_EQ(notes[i]->DueDate, replaced ? "" : std::to_string(i));
    }
}
