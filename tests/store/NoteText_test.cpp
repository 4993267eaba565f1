/*
 * Checks that NoteText keeps any byte sequence exactly, from empty or NUL-holding or non-UTF-8 to
 * 100000 bytes, through construction, copies, moves, every kind of assignment and self-assignment.
 * It also checks that a Note's Title and Details join, compare and print as std::string does.
 */
#include "store/Note.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Texts a title or details may hold, also from another tool: empty, one byte, lines, a NUL
// inside, bytes that are not UTF-8, and a long one.
const std::vector<std::string> Texts = {
    "",
    "a",
    "Untitled",
    "Line one\nline two\r\n\ttabbed",
    std::string("before\0after", 12),
    "\xff\xfe not UTF-8 \xe2\x80",
    std::string(100000, 'd'),
};

} // namespace

TEST(NoteText, HoldsEveryTextByteForByteAcrossCopiesMovesAndReassignments) {
    for (const std::string& text : Texts) {
        // Only the first 40 bytes go into the trace, so the 100000-byte text does not flood a
        // failure message.
        SCOPED_TRACE(text.substr(0, 40));
        NoteText held(text);
        EXPECT_EQ(std::string(held), text);
        EXPECT_EQ(held.size(), text.size());
        EXPECT_EQ(held.empty(), text.empty());
        // The terminator must sit just past size even when the text holds a NUL of its own, as the
        // fifth text does at byte 6.
        EXPECT_EQ(held.c_str()[held.size()], '\0');

        NoteText copy(held);
        NoteText moved(std::move(held));
        EXPECT_EQ(copy, text);
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(held.empty()) << "a moved-from text is empty";
        // Comparing c_str with an empty string needs the moved-from text to still give a pointer
        // to a lone terminator.
        EXPECT_EQ(held.c_str(), std::string());

        // Every pair, each text with itself included, both grows and shrinks the held text, e.g.
        // "a" replaced by the 100000-byte text.
        for (const std::string& other : Texts) {
            NoteText changed(text);
            changed = other;
            EXPECT_EQ(std::string_view(changed), other);
            NoteText assigned(other);
            assigned = copy;
            EXPECT_EQ(assigned, text);
            assigned = NoteText(other);
            EXPECT_EQ(assigned, other);
        }
        // A text given a piece of itself, or itself.
        NoteText self(text);
        // The view points into self's own buffer, so assignment must take its bytes before freeing
        // them; "Untitled" (8 bytes) becomes "tled".
        self = std::string_view(self).substr(self.size() / 2);
        EXPECT_EQ(self, text.substr(text.size() / 2));
        self = self;
        EXPECT_EQ(self, text.substr(text.size() / 2));
        self.clear();
        EXPECT_TRUE(self.empty());
    }
}

TEST(NoteText, JoinsComparesAndPrintsAsAString) {
    Note note;
    EXPECT_EQ(note.Title, "Untitled");
    EXPECT_TRUE(note.Details.empty());
    note.Title = std::string("Call the bank");
    note.EntryDate = "03/07/2024";
    const std::string joined = note.Title + ", " + note.Details + note.EntryDate;
    EXPECT_EQ(joined, "Call the bank, 03/07/2024");
    std::ostringstream printed;
    printed << note.Title;
    EXPECT_EQ(printed.str(), "Call the bank");
    // Comparison is exact: one trailing space makes the texts unequal.
    EXPECT_NE(note.Title, "Call the bank ");
}
