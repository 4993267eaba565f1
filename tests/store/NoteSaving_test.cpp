#include "platform/system/Text.h"
#include "store/NoteSaving.h"
#include "store/NoteStore.h"
#include "store/ReplacedFile.h"
#include "store/UnsavedNotes.h"
#include "support/LockedDatabase.h"
#include "support/OtherConnection.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

using Titles = std::vector<std::string>;

NoteRef MakeNote(const std::string& title) {
    auto note = std::make_shared<Note>();
    note->Title = title;
    return note;
}

Titles TitlesOf(const NoteList& notes) {
    Titles titles;
    for (const NoteRef& note : notes)
        titles.push_back(note->Title);
    return titles;
}

class NoteSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteNoteTitles(database, {"Stored"});
        ASSERT_EQ(NoteStore::Load(file, notes), std::nullopt);
        notes.Append(MakeNote("Typed"));
    }

    Titles StoredTitles() const { return QuerySql(database, "SELECT Title FROM Note"); }

    TempFolder temp;
    FileLocation file = temp.Child("Notes.sqlite");
    std::string database = file.NativePath();
    NoteList notes;
};

struct OtherWriteCase {
    const char* name;
    std::vector<const char*> statements; // another program's, between two saves
    Titles stored;                       // what the file holds after the second save
};

void PrintTo(const OtherWriteCase& c, std::ostream* out) {
    *out << c.name;
}

class OtherWriteTest : public NoteSavingTest,
                       public ::testing::WithParamInterface<OtherWriteCase> {};

// Rows another program commits while the program runs were never in its list; the next save must
// not take them away with the old file, and says so when it keeps them.
TEST_P(OtherWriteTest, RowsAnotherProgramCommittedStayAndTheUserIsTold) {
    const OtherWriteCase& c = GetParam();
    ASSERT_EQ(NoteSaving::Save(file, notes, false), std::nullopt);
    {
        OtherConnection other(database);
        for (const char* sql : c.statements)
            ASSERT_EQ(other.Run(sql), "ok") << sql;
    }
    notes.Append(MakeNote("Typed later"));

    const auto message = NoteSaving::Save(file, notes, false);
    EXPECT_EQ(StoredTitles(), c.stored);
    const bool kept = c.stored.size() > 3;
    EXPECT_EQ(NoteSaving::Merged(), kept);
    EXPECT_EQ(TitlesOf(notes), c.stored) << "the list shows what the file holds";
    if (kept) {
        EXPECT_NE(message.value_or("").find("Another program changed"), std::string::npos)
            << message.value_or("no message");
    } else {
        EXPECT_EQ(message, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, OtherWriteTest,
    ::testing::Values(
        OtherWriteCase{"Inserted",
                       {"INSERT INTO Note (Title) VALUES ('Theirs')"},
                       {"Stored", "Typed", "Typed later", "Theirs"}},
        OtherWriteCase{"InsertedTwiceACopyOfAListedOne",
                       {"INSERT INTO Note (Title) SELECT Title FROM Note",
                        "INSERT INTO Note (Title) VALUES ('Theirs')"},
                       {"Stored", "Typed", "Typed later", "Stored", "Typed", "Theirs"}},
        OtherWriteCase{"InsertedInWalMode",
                       {"PRAGMA journal_mode=WAL", "INSERT INTO Note (Title) VALUES ('Theirs')"},
                       {"Stored", "Typed", "Typed later", "Theirs"}},
        OtherWriteCase{
            "RolledBack",
            {"BEGIN IMMEDIATE", "INSERT INTO Note (Title) VALUES ('Theirs')", "ROLLBACK"},
            {"Stored", "Typed", "Typed later"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A commit of another program right after a save may leave the file's size and time as they
// were (timestamps are coarse); SQLite's own change counter tells it all the same.
TEST_F(NoteSavingTest, AChangeThatLeavesSizeAndTimeAsTheyWereIsSeen) {
    ASSERT_EQ(NoteSaving::Save(file, notes, false), std::nullopt);
    struct stat before;
    ASSERT_EQ(::stat(database.c_str(), &before), 0);
    {
        OtherConnection other(database);
        ASSERT_EQ(other.Run("UPDATE Note SET Details = 'theirs' WHERE Title = 'Stored'"), "ok");
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, database.c_str(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(::stat(database.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);

    const auto message = NoteSaving::Save(file, notes, false);
    EXPECT_NE(message.value_or("").find("Another program changed"), std::string::npos)
        << message.value_or("no message");
    EXPECT_EQ(QuerySql(database, "SELECT Title || ':' || Details FROM Note"),
              (Titles{"Stored:", "Typed:", "Stored:theirs"}));
}

// A file another program changed so that the notes cannot be read from it is neither lost nor
// written over: it is moved aside, as the load does with such a file, and the list is written anew.
TEST_F(NoteSavingTest, AFileAnotherProgramMadeUnreadableIsMovedAsideWhole) {
    ASSERT_EQ(NoteSaving::Save(file, notes, false), std::nullopt);
    RunSql(database, "DROP TABLE Note; CREATE TABLE Note (Title TEXT); "
                     "INSERT INTO Note VALUES ('Theirs')");
    const std::string theirs = ReadFileBytes(file);

    const std::string message = NoteSaving::Save(file, notes, false).value_or("no message");
    const Titles aside = FolderEntries(temp.Location(), "Notes.sqlite.unreadable-");
    ASSERT_EQ(aside.size(), 1u) << message;
    EXPECT_EQ(ReadFileBytes(temp.Child(aside[0])), theirs);
    EXPECT_EQ(message, "Another program changed " + QuotedText(database) +
                           " so that its notes cannot be read, so it was moved aside to " +
                           QuotedText(temp.Child(aside[0]).NativePath()) +
                           " and a new Notes.sqlite begun: no such column: Category");
    EXPECT_EQ(StoredTitles(), (Titles{"Stored", "Typed"}));
}

// A file the notes cannot be read from is moved aside whole, but never from under another
// program's transaction: its journal is its own until it commits.
TEST(UnreadableNotesFileTest, AFileInTheMiddleOfAnotherProgramsWriteIsNotMovedAside) {
    TempFolder temp;
    const FileLocation file = temp.Child("Notes.sqlite");
    RunSql(file.NativePath(), "CREATE TABLE Other (x); INSERT INTO Other VALUES (1)");
    OtherConnection other(file.NativePath());
    for (const char* sql : {"BEGIN IMMEDIATE", "INSERT INTO Other VALUES (2)"})
        ASSERT_EQ(other.Run(sql), "ok") << sql;

    NoteList notes;
    const std::string message = NoteStore::Load(file, notes).value_or("no message");
    EXPECT_EQ(message.rfind("The notes could not be read, and " + QuotedText(file.NativePath()) +
                                " is left as it is",
                            0),
              0u)
        << message;
    EXPECT_EQ(other.Run("COMMIT"), "ok");
    other.Close();
    EXPECT_EQ(QuerySql(file.NativePath(), "SELECT count(*) FROM Other"), Titles{"2"});
    EXPECT_EQ(FolderEntries(temp.Location()), Titles{"Notes.sqlite"});
}

class OtherLockTest : public NoteSavingTest, public ::testing::WithParamInterface<const char*> {};

// Another program in the middle of a transaction (or attached to the file's write-ahead log) is
// never cut off: the file is left to it, the notes of the run go to a file of their own meanwhile,
// and once it has let go, its rows and the run's all end up in the notes file.
TEST_P(OtherLockTest, AFileInUseIsLeftToTheOtherProgramAndTheNotesGoBesideItMeanwhile) {
    ASSERT_EQ(NoteSaving::Save(file, notes, false), std::nullopt);
    OtherConnection other(database);
    for (const std::string& sql :
         {std::string(GetParam()), std::string("INSERT INTO Note (Title) VALUES ('Theirs')")})
        ASSERT_EQ(other.Run(sql), "ok") << sql;
    const std::string before = ReadFileBytes(file);
    notes.Append(MakeNote("Typed later"));

    const auto message = NoteSaving::Save(file, notes, false);
    const std::optional<std::string> aside = UnsavedNotes::Path(file);
    ASSERT_TRUE(aside) << message.value_or("no message");
    EXPECT_EQ(message.value_or(""), QuotedText(database) +
                                        " is in use by another program and is left as it is for "
                                        "now, so the notes of this run are saved to " +
                                        QuotedText(*aside) +
                                        " beside it after each change, until it can be written "
                                        "again.");
    EXPECT_EQ(QuerySql(*aside, "SELECT Title FROM Note"),
              (Titles{"Stored", "Typed", "Typed later"}));
    EXPECT_EQ(ReadFileBytes(file), before);
    notes.Append(MakeNote("Typed last"));
    EXPECT_EQ(NoteSaving::Save(file, notes, false), std::nullopt) << "said once is enough";
    EXPECT_EQ(QuerySql(*aside, "SELECT Title FROM Note").size(), 4u);

    if (std::string(GetParam()).rfind("BEGIN", 0) == 0) {
        EXPECT_EQ(other.Run("COMMIT"), "ok") << "the other program's transaction is whole";
    }
    other.Close();
    EXPECT_NE(NoteSaving::Save(file, notes, false), std::nullopt);
    const Titles all{"Stored", "Typed", "Typed later", "Typed last", "Theirs"};
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"), all);
    EXPECT_FALSE(FileLocation(*aside).Exists()) << "its notes are in the notes file now";
    EXPECT_EQ(FolderEntries(temp.Location()), Titles{"Notes.sqlite"});
}

INSTANTIATE_TEST_SUITE_P(Locks, OtherLockTest,
                         ::testing::Values("BEGIN IMMEDIATE", "BEGIN EXCLUSIVE",
                                           "PRAGMA journal_mode=WAL"),
                         [](const auto& info) {
                             return std::string(info.index == 0   ? "Immediate"
                                                : info.index == 1 ? "Exclusive"
                                                                  : "WalReader");
                         });

} // namespace
