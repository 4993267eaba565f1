/*
 * Checks NoteList's order and identity rules: removal compares shared pointers, not fields, and
 * ReplaceAll followed by Append keeps the given order while holding the same note objects.
 */
#include "store/NoteList.h"

#include <gtest/gtest.h>

TEST(NoteList, RemovesByIdentityNotByValue) {
    auto first = std::make_shared<Note>();
    auto second = std::make_shared<Note>(); // equal fields, another note
    auto third = std::make_shared<Note>();
    third->Title = "third";
    NoteList notes;
    notes.Append(first);
    notes.Append(second);
    notes.Append(third);

    // second has the same fields as first, yet only second goes, because RemoveByIdentity matches
    // the pointer.
    EXPECT_TRUE(notes.RemoveByIdentity(second));
    ASSERT_EQ(notes.Count(), 2u);
    EXPECT_EQ(notes.At(0), first);
    EXPECT_EQ(notes.At(1), third);

    EXPECT_FALSE(notes.RemoveByIdentity(second)); // already gone
    EXPECT_FALSE(notes.RemoveByIdentity(std::make_shared<Note>()));
    EXPECT_EQ(notes.Count(), 2u);
}

TEST(NoteList, ReplaceAllAndAppendKeepOrder) {
    NoteList notes;
    notes.Append(std::make_shared<Note>());
    std::vector<NoteRef> loaded;
    for (const char* title : {"a", "b"}) {
        loaded.push_back(std::make_shared<Note>());
        loaded.back()->Title = title;
    }
    // ReplaceAll drops the note appended before it, so the list becomes a, b, and the next Append
    // puts c at index 2.
    notes.ReplaceAll(loaded);
    notes.Append(std::make_shared<Note>());
    notes.At(2)->Title = "c";
    std::string order;
    for (const NoteRef& note : notes)
        order += note->Title;
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(notes.At(0), loaded[0]) << "the list holds the very notes, not copies";
}
