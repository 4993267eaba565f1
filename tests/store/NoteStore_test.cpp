#include "store/Database.h"
#include "store/NoteStore.h"
#include "store/Statement.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <dirent.h>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

NoteRef MakeNote(const std::string& title, std::int64_t priority = 0) {
    auto note = std::make_shared<Note>();
    note->Title = title;
    note->Priority = priority;
    return note;
}

std::vector<std::string> Titles(const NoteList& notes) {
    std::vector<std::string> titles;
    for (const NoteRef& note : notes)
        titles.push_back(note->Title);
    return titles;
}

// Runs `work` in a child process as an ordinary user (dropping to "nobody" when running as root,
// for root is not stopped by permissions) and answers its message; nothing when no such user.
std::optional<std::string> AsOrdinaryUser(const std::function<std::optional<std::string>()>& work) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && !nobody)
        return std::nullopt;
    return InChild([&]() -> std::string {
        if (::geteuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            return "cannot drop privileges";
        return work().value_or("no message");
    });
}

class NoteStoreTest : public ::testing::Test {
protected:
    TempFolder temp;
    FileLocation file = temp.Child("Notes.sqlite");

    // A Note table of the given shape, filled by the given SQL.
    void MakeTable(const std::string& createSql, const std::string& fillSql = "") {
        Database db(file.NativePath(), Database::Mode::Create);
        db.Exec(createSql);
        if (!fillSql.empty())
            db.Exec(fillSql);
    }

    NoteList ThreeOldNotes() {
        NoteList notes;
        for (const char* title : {"old one", "old two", "old three"})
            notes.Append(MakeNote(title));
        EXPECT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
        return notes;
    }

    std::vector<std::string> StoredTitles() {
        NoteList loaded;
        EXPECT_EQ(NoteStore::Load(file, loaded), std::nullopt);
        return Titles(loaded);
    }
};

} // namespace

TEST_F(NoteStoreTest, RoundTripKeepsEveryValueAndTheOrder) {
    NoteList notes;
    auto tricky = MakeNote("It's \"quoted\"; DROP TABLE Note; --", 42);
    tricky->Category = -3;
    tricky->Stage = 7;
    tricky->Varozora = -15;
    tricky->Details = "line one\nline two\r\n\ttabbed\n";
    tricky->EntryDate = "03/07/2024";
    tricky->DueDate = "Zo\xC3\xAB \xE2\x80\x91 \xE2\x80\x99 \xF0\x9F\x98\x80";
    tricky->StartedDate = "2024-03-07";
    tricky->CompletionDate = "";
    auto huge = MakeNote("", INT64_MAX);
    huge->Varozora = INT64_MIN;
    notes.Append(MakeNote("first"));
    notes.Append(tricky);
    notes.Append(huge);
    notes.Append(MakeNote("first")); // equal fields, still its own row

    ASSERT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
    NoteList loaded;
    loaded.Append(MakeNote("replaced by the load"));
    ASSERT_EQ(NoteStore::Load(file, loaded), std::nullopt);

    ASSERT_EQ(loaded.Count(), notes.Count());
    for (std::size_t i = 0; i < notes.Count(); ++i) {
        const Note& a = *notes.At(i);
        const Note& b = *loaded.At(i);
        EXPECT_NE(&a, &b);
        EXPECT_EQ(std::tie(a.Category, a.Details, a.Title, a.Priority, a.Stage, a.EntryDate,
                           a.Varozora, a.DueDate, a.CompletionDate, a.StartedDate),
                  std::tie(b.Category, b.Details, b.Title, b.Priority, b.Stage, b.EntryDate,
                           b.Varozora, b.DueDate, b.CompletionDate, b.StartedDate))
            << "note " << i;
    }
}

TEST_F(NoteStoreTest, RewriteMakesExactlyTheNoteTableAndNothingBeside) {
    MakeTable("CREATE TABLE Other (x)", "INSERT INTO Other VALUES (1)");
    ::chmod(file.NativePath().c_str(), 0600);

    ASSERT_EQ(NoteStore::Rewrite(file, NoteList()), std::nullopt);

    Database db(file.NativePath(), Database::Mode::ReadOnly);
    Statement schema(db, "SELECT type, name, sql FROM sqlite_master");
    ASSERT_TRUE(schema.Step());
    EXPECT_EQ(schema.Text(1), "Note");
    EXPECT_EQ(schema.Text(2), NoteStore::CreateTableSql);
    EXPECT_FALSE(schema.Step());
    Statement mode(db, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "delete");
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
    struct stat info;
    ASSERT_EQ(::stat(file.NativePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the user's access settings are kept";

    NoteList loaded;
    loaded.Append(MakeNote("x"));
    EXPECT_EQ(NoteStore::Load(file, loaded), std::nullopt);
    EXPECT_EQ(loaded.Count(), 0u);
}

TEST_F(NoteStoreTest, LoadReadsColumnsByNameAndNullAsEmpty) {
    MakeTable("CREATE TABLE Note (Extra BLOB, Title TEXT, CompletionDate TEXT, StartedDate TEXT, "
              "Stage INTEGER, Priority INTEGER, Varozora INTEGER, Details TEXT, DueDate TEXT, "
              "EntryDate TEXT, Category INTEGER, More TEXT)",
              "INSERT INTO Note (Extra, Title, Priority, Category, More) "
              "VALUES (x'00', 'extra columns', 4, 2, 'ignored');"
              "INSERT INTO Note (Title) VALUES (NULL);");
    NoteList loaded;
    ASSERT_EQ(NoteStore::Load(file, loaded), std::nullopt);
    ASSERT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(loaded.At(0)->Title, "extra columns");
    EXPECT_EQ(loaded.At(0)->Priority, 4);
    EXPECT_EQ(loaded.At(0)->Category, 2);
    const Note& nulls = *loaded.At(1);
    EXPECT_EQ(nulls.Title, "") << "NULL replaces the default title too";
    EXPECT_EQ(nulls.Details + nulls.EntryDate + nulls.DueDate + nulls.StartedDate +
                  nulls.CompletionDate,
              "");
    EXPECT_EQ(nulls.Category | nulls.Priority | nulls.Stage | nulls.Varozora, 0);
}

TEST_F(NoteStoreTest, LoadFailuresKeepTheList) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* message;
    } const cases[] = {
        {"missing column",
         [&] {
             MakeTable("CREATE TABLE Note (Priority, Category, Title, Details, Stage, EntryDate, "
                       "DueDate, StartedDate, CompletionDate)");
         },
         "Query failed: no such column: Varozora"},
        {"no table", [&] { MakeTable("CREATE TABLE Other (x)"); },
         "Query failed: no such table: Note"},
        {"empty file", [&] { WriteFileBytes(file, ""); }, "Query failed: no such table: Note"},
        {"not a database", [&] { WriteFileBytes(file, std::string(4096, 'x')); },
         "Query failed: file is not a database"},
    };
    for (const Case& c : cases) {
        ::unlink(file.NativePath().c_str());
        c.prepare();
        NoteList notes;
        const NoteRef kept = MakeNote("kept");
        notes.Append(kept);
        EXPECT_EQ(NoteStore::Load(file, notes).value_or("no message"), c.message) << c.what;
        ASSERT_EQ(notes.Count(), 1u) << c.what;
        EXPECT_EQ(notes.At(0), kept) << c.what;
    }
}

TEST_F(NoteStoreTest, NoFileLoadsNothingSilently) {
    NoteList notes;
    notes.Append(MakeNote("kept"));
    EXPECT_EQ(NoteStore::Load(file, notes), std::nullopt);
    EXPECT_EQ(notes.Count(), 1u);
    EXPECT_FALSE(file.Exists());
}

TEST_F(NoteStoreTest, RewriteInAReadOnlyFolderKeepsTheOldFile) {
    ThreeOldNotes();
    NoteList changed;
    changed.Append(MakeNote("new"));
    ::chmod(temp.Location().NativePath().c_str(), 0555);

    const auto message = AsOrdinaryUser([&] { return NoteStore::Rewrite(file, changed); });
    if (!message)
        GTEST_SKIP() << "running as root with no unprivileged user to drop to";

    EXPECT_EQ(message->rfind("Could not overwrite Notes.sqlite: cannot create ", 0), 0u)
        << *message;
    EXPECT_NE(message->find("Permission denied"), std::string::npos) << *message;
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"old one", "old two", "old three"}));
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
}

TEST_F(NoteStoreTest, ReadOnlyFileInAWritableFolderIsReplacedAndStaysReadOnly) {
    ThreeOldNotes();
    ::chmod(temp.Location().NativePath().c_str(), 0777);
    ::chmod(file.NativePath().c_str(), 0444);
    NoteList changed;
    changed.Append(MakeNote("new"));

    const auto message = AsOrdinaryUser([&] { return NoteStore::Rewrite(file, changed); });
    if (!message)
        GTEST_SKIP() << "running as root with no unprivileged user to drop to";

    EXPECT_EQ(*message, "no message");
    EXPECT_EQ(StoredTitles(), std::vector<std::string>{"new"});
    struct stat info;
    ASSERT_EQ(::stat(file.NativePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
}

TEST_F(NoteStoreTest, UnreadableFileCannotBeOpened) {
    ThreeOldNotes();
    ::chmod(temp.Location().NativePath().c_str(), 0755);
    ::chmod(file.NativePath().c_str(), 0);
    const auto message = AsOrdinaryUser([&] {
        NoteList notes;
        notes.Append(MakeNote("kept"));
        auto answer = NoteStore::Load(file, notes);
        return notes.Count() == 1 && notes.At(0)->Title == "kept" ? answer : "list changed";
    });
    if (!message)
        GTEST_SKIP() << "running as root with no unprivileged user to drop to";
    EXPECT_EQ(*message, "Could not open database: unable to open database file");
}

TEST_F(NoteStoreTest, RewriteOntoAFolderKeepsItAndLeavesNoTemporaryFile) {
    file.CreateAsFolder();
    file.Child("inside").CreateAsFolder();
    const auto message = NoteStore::Rewrite(file, NoteList());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->rfind("Could not overwrite Notes.sqlite: cannot replace ", 0), 0u)
        << *message;
    EXPECT_TRUE(file.Child("inside").IsFolder());
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
}

TEST_F(NoteStoreTest, RewriteThatRunsOutOfSpaceKeepsTheOldFile) {
    ThreeOldNotes();
    NoteList many;
    for (int i = 0; i < 2000; ++i) {
        many.Append(MakeNote("note " + std::to_string(i)));
        many.At(i)->Details = std::string(500, 'd');
    }

    const std::string message = InChild([&] {
        LimitFileSize(64 * 1024);
        return NoteStore::Rewrite(file, many).value_or("no message");
    });

    EXPECT_EQ(message.rfind("Export failed: ", 0), 0u) << message;
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"old one", "old two", "old three"}));
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
}

TEST_F(NoteStoreTest, StaleWriteAheadLogOfTheOldFileIsNotPlayedIntoTheNewOne) {
    // A file written by other software in WAL mode, with committed pages still in its log.
    const std::string answer = InChild([&] {
        Database db(file.NativePath(), Database::Mode::Create);
        db.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
        db.Exec(NoteStore::CreateTableSql);
        db.Exec("INSERT INTO Note (Title) VALUES ('from the log')");
        ::_exit(0); // leaves the log as a crash would
        return std::string();
    });
    ASSERT_TRUE(temp.Child("Notes.sqlite-wal").Exists());

    NoteList notes;
    notes.Append(MakeNote("new"));
    ASSERT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
    EXPECT_EQ(StoredTitles(), std::vector<std::string>{"new"});
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
}
