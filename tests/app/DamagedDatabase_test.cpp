/*
 * Runs start-up once per damage case against a notes file holding two named notes and forty filler
 * rows, then checks what the user sees and what becomes of the file's bytes. Cases that load must
 * show both notes with no message and end with the undamaged bytes. The others must show one
 * "could not be read" message naming where the damaged bytes lie, an empty list, and exactly one
 * data-folder file holding those bytes. That file is either Notes.sqlite itself, when another
 * program held it, or an unreadable- copy beside a new empty database.
 */
#include "app/App.h"
#include "app/Startup.h"
#include "platform/system/Text.h"
#include "store/NoteStore.h"
#include "support/DataHomeTest.h"
#include "support/LockedDatabase.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "ui/NotesWindow.h"

#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

const char* const Titles[] = {"first", "second"};

struct DamageCase {
    const char* name;
    // Damages the database file once it holds the two notes; may hand back another program's
    // lock, held until the run has ended.
    std::function<std::unique_ptr<LockedDatabase>(const std::string& path)> damage;
    // Whether the notes are read all the same (after waiting, or after a rollback).
    bool loads;
};

// Lets GoogleTest name a failing case by its name instead of its raw bytes; it is found by
// argument-dependent lookup in this namespace.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

// Overwrites one page of the file with bytes that are no page.
void SpoilPage(const std::string& path, int page) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    const std::string junk(4096, '\xFF');
    // Pages count from 1 and the file is taken to use 4096-byte pages, so page 3 covers bytes 8192
    // to 12287.
    ASSERT_EQ(::pwrite(fd, junk.data(), junk.size(), (page - 1) * 4096), 4096);
    ::close(fd);
}

// Start-up runs once per process, and each case has a process of its own.
class DamagedDatabaseTest : public DataHomeTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // The data-folder files whose bytes are exactly these.
    std::vector<std::string> FilesHolding(const std::string& bytes) const {
        std::vector<std::string> found;
        // Skips folders and compares whole contents, so a file counts only when every byte
        // matches.
        for (const std::string& name : FolderEntries(Folder()))
            if (!Folder().Child(name).IsFolder() && ReadFileBytes(Folder().Child(name)) == bytes)
                found.push_back(name);
        return found;
    }
};

TEST_P(DamagedDatabaseTest, NoByteOfTheFileIsLostAndTheUserIsTold) {
    const DamageCase& c = GetParam();
    MakeFolder();
    const std::string database = Folder().Child("Notes.sqlite").NativePath();
    // In SQLite, printf('%.400c', 'd') repeats 'd' 400 times, so the forty filler rows add about
    // 16000 bytes and the file runs well past page 3, which DamagedPage spoils.
    RunSql(database, std::string(NoteStore::CreateTableSql) +
                         ";INSERT INTO Note (Title, Details) VALUES ('first', ''), ('second', '');"
                         "INSERT INTO Note (Title, Details) SELECT 'filler', "
                         "printf('%.400c', 'd') FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                         "ALL SELECT i + 1 FROM n WHERE i < 40) SELECT i FROM n);");
    // Kept to show that a rolled-back journal brings the file back byte for byte.
    const std::string undamaged = ReadFileBytes(Folder().Child("Notes.sqlite"));
    // Holds another program's lock in the lock cases and is null otherwise; it is let go only
    // after the event loop has ended.
    std::unique_ptr<LockedDatabase> other = c.damage(database);
    const std::string damaged = ReadFileBytes(Folder().Child("Notes.sqlite"));

    _EarlyStartup();
    App::Instance().Open(&_LateStartup);
    NotesWindow& window = *Window::Find<NotesWindow>();
    if (c.loads) {
        // GoogleTest streams the message only on failure, that is, only when Messages is not
        // empty.
        EXPECT_TRUE(dialogs->Messages.empty()) << dialogs->Messages[0];
        ASSERT_GE(window.NotesList().RowCount(), 2);
        EXPECT_EQ(window.NotesList().CellText(0, 1), "first");
        EXPECT_EQ(window.NotesList().CellText(1, 1), "second");
        EXPECT_EQ(FilesHolding(undamaged), std::vector<std::string>{"Notes.sqlite"})
            << "a journal left by a dead writer is rolled back into the file";
    } else {
        ASSERT_EQ(dialogs->Messages.size(), 1u);
        EXPECT_EQ(dialogs->Messages[0].rfind("The notes could not be read", 0), 0u)
            << dialogs->Messages[0];
        EXPECT_EQ(window.NotesList().RowCount(), 0);
        EXPECT_EQ(FilesHolding(damaged).size(), 1u);
    }

    CloseWindow(window);
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    // Released only now, so in the whole-run case the program never gets the file.
    other.reset();

    if (c.loads) {
        EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note WHERE Title != 'filler'"),
                  (std::vector<std::string>{"first", "second"}));
        return;
    }
    const std::vector<std::string> holding = FilesHolding(damaged);
    ASSERT_EQ(holding.size(), 1u) << "the file as it was is still in the data folder";
    EXPECT_NE(dialogs->Messages[0].find(Folder().Child(holding[0]).NativePath()), std::string::npos)
        << "the message says where it is: " << dialogs->Messages[0];
    // Notes.sqlite still holding the damaged bytes means it was left in place; any other holder is
    // a copy moved aside.
    if (holding[0] == "Notes.sqlite") {
        // Held by another program: left alone, and the close says so once more.
        ASSERT_EQ(dialogs->Messages.size(), 2u);
        EXPECT_EQ(dialogs->Messages[1], QuotedText(database) +
                                            " could not be read and is left as it is; this run "
                                            "added no notes.");
    } else {
        EXPECT_EQ(holding[0].rfind("Notes.sqlite.unreadable-", 0), 0u) << holding[0];
        EXPECT_EQ(dialogs->Messages.size(), 1u);
        // The original path now holds a newly made database with the table but no rows.
        EXPECT_TRUE(QuerySql(database, "SELECT * FROM Note").empty()) << "a new, empty file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedDatabaseTest,
    ::testing::Values(
        DamageCase{
            "LockedForOneSecond",
            [](const std::string& path) { return std::make_unique<LockedDatabase>(path, 1000); },
            true},
        DamageCase{"LockedForTheWholeRun",
                   [](const std::string& path) { return std::make_unique<LockedDatabase>(path); },
                   false},
        DamageCase{"HotJournal",
                   [](const std::string& path) {
                       // Leaves the journal of an update that never committed; the case expects
                       // the rollback to bring back 'first' and 'second'.
                       LeaveHotJournal(path, "UPDATE Note SET Title = 'half-written', Details = "
                                             "printf('%.900c', 'x')");
                       return nullptr;
                   },
                   true},
        DamageCase{"DamagedPage",
                   [](const std::string& path) {
                       SpoilPage(path, 3);
                       return nullptr;
                   },
                   false},
        DamageCase{"NotADatabase",
                   [](const std::string& path) {
                       // 8192 bytes of 'x' carry no SQLite header, so the file is no database at
                       // all.
                       WriteFileBytes(FileLocation(path), std::string(8192, 'x'));
                       return nullptr;
                   },
                   false},
        DamageCase{"MissingColumn",
                   [](const std::string& path) {
                       // The file stays a valid database but lacks a column of the program's
                       // table, and the case expects the notes not to be read.
                       RunSql(path, "ALTER TABLE Note DROP COLUMN Varozora");
                       return nullptr;
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
