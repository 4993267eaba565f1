#include "store/DateText.h"
#include "store/NoteStore.h"
#include "support/ReportReader.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Texts either side of the length kept in place, and bytes a date field may hold from another
// tool: a NUL inside, bytes that are not UTF-8.
const std::vector<std::string> Texts = {
    "",
    "03/07/2024",
    "14 bytes long!",
    "15 bytes long!!",
    std::string("03/07\0/2024", 11),
    std::string("2024-03-07 \xff\xfe and a long, long tail\0end", 40),
};

} // namespace

TEST(DateText, HoldsEveryTextByteForByteAcrossCopiesMovesAndReassignments) {
    for (const std::string& text : Texts) {
        SCOPED_TRACE(text);
        DateText date(text);
        EXPECT_EQ(std::string(date), text);
        EXPECT_EQ(date.size(), text.size());
        EXPECT_EQ(date.c_str()[date.size()], '\0');

        DateText copy(date);
        DateText moved(std::move(date));
        EXPECT_EQ(copy, text);
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(date.empty()) << "a moved-from text is empty";

        // Every change of length, in place and on the heap either way, keeps the new text whole.
        for (const std::string& other : Texts) {
            DateText changed(text);
            changed = other;
            EXPECT_EQ(std::string_view(changed), other);
            DateText assigned(other);
            assigned = copy;
            EXPECT_EQ(assigned, text);
        }
        // A text given a piece of itself.
        DateText self(text);
        self = std::string_view(self).substr(self.size() / 2);
        EXPECT_EQ(self, text.substr(text.size() / 2));
        self = self;
        EXPECT_EQ(self, text.substr(text.size() / 2));
    }
}

// No bytes at all, as SQLite hands over a NULL column: whatever the text held before, in place or
// on the heap, it ends empty and still a C string.
TEST(DateText, TakesTextWithNoBytesBehindIt) {
    for (const std::string& text : Texts) {
        SCOPED_TRACE(text);
        DateText assigned(text);
        assigned = std::string_view();
        DateText cleared(text);
        cleared.clear();
        for (const DateText* date : {&assigned, &cleared}) {
            EXPECT_TRUE(date->empty());
            EXPECT_STREQ(date->c_str(), "");
        }
    }
    const DateText made{std::string_view()};
    EXPECT_STREQ(made.c_str(), "");
}

// Notes another tool wrote (the sqlite3 program here) with NULL in date columns load with those
// dates empty and every other field as written; saved again, the dates are empty texts.
TEST(DateText, NullDatesWrittenBySqlite3LoadEmptyAndAreSavedAsEmptyTexts) {
    TempFolder temp;
    const FileLocation file = temp.Child("Notes.sqlite");
    const auto sqlite3 = [&](const std::string& sql) {
        return RunCommand("sqlite3 " + ShellQuoted(file.NativePath()) + " " + ShellQuoted(sql) +
                          " 2>&1");
    };
    const CommandOutput written = sqlite3(
        std::string(NoteTableSql) +
        "INSERT INTO Note VALUES (2, 4, 'No dates', 'none at all', 1, 50, NULL, NULL, NULL, NULL);"
        "INSERT INTO Note VALUES (0, 1, 'Some dates', '', 0, 0, '03/07/2024', NULL, "
        "'12/31/1999', NULL);");
    ASSERT_TRUE(written.Started && written.Status == 0)
        << "sqlite3 (Debian package sqlite3) could not write the notes: " << written.Text;

    NoteList notes;
    ASSERT_EQ(NoteStore::Load(file, notes), std::nullopt);
    ASSERT_EQ(notes.Count(), 2u);
    const Note& none = *notes.At(0);
    EXPECT_EQ(none.EntryDate.View(), "");
    EXPECT_EQ(none.DueDate.View(), "");
    EXPECT_EQ(none.StartedDate.View(), "");
    EXPECT_EQ(none.CompletionDate.View(), "");
    EXPECT_EQ(none.Title + "|" + none.Details, "No dates|none at all");
    EXPECT_EQ(none.Category, 4);
    EXPECT_EQ(none.Varozora, 50);
    const Note& some = *notes.At(1);
    EXPECT_EQ(some.EntryDate + "|" + some.DueDate + "|" + some.StartedDate + "|" +
                  some.CompletionDate,
              "03/07/2024||12/31/1999|");

    ASSERT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
    const CommandOutput saved = sqlite3(
        "SELECT quote(EntryDate), quote(DueDate), quote(StartedDate), quote(CompletionDate) "
        "FROM Note ORDER BY rowid;");
    ASSERT_EQ(saved.Status, 0) << saved.Text;
    EXPECT_EQ(saved.Text, "''|''|''|''\n'03/07/2024'|''|'12/31/1999'|''\n");
}
