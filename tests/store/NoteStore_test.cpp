/*
 * Exercises NoteStore's load and rewrite of the SQLite notes file end to end. This covers round
 * trips of every field and reading columns by name. It covers files that cannot be read being
 * moved aside or kept, and failed rewrites leaving the old file as it was. It also covers links,
 * folder and file modes, killed or space-starved writers and stale write-ahead logs. A load that
 * cannot read a file, because another program holds it or because it cannot be moved aside, makes
 * later rewrites refuse until a load reads it. Most tests end by checking that the folder holds
 * only Notes.sqlite.
 */
#include "platform/system/Text.h"
#include "store/Database.h"
#include "store/DatabaseFileCopy.h"
#include "store/NoteStore.h"
#include "store/ReplacedFile.h"
#include "store/Statement.h"
#include "support/ChildProcess.h"
#include "support/LockedDatabase.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Only title and priority are set; every other field keeps Note's default.
NoteRef MakeNote(const std::string& title, std::int64_t priority = 0) {
    auto note = std::make_shared<Note>();
    note->Title = title;
    note->Priority = priority;
    return note;
}

// Titles come in list order, so one comparison checks both contents and order.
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
    // setuid runs only in the child, so the test process keeps its own user; a root run that
    // cannot drop reports that text instead of running work.
    return InChild([&]() -> std::string {
        if (::geteuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            return "cannot drop privileges";
        // No answer from work becomes the text no message, so callers can tell success from a
        // child that was never run (nullopt).
        return work().value_or("no message");
    });
}

// Each test gets its own temporary folder; Notes.sqlite is only a path there until a test makes
// the file.
class NoteStoreTest : public ::testing::Test {
protected:
    TempFolder temp;
    FileLocation file = temp.Child("Notes.sqlite");

    // A Note table of the given shape, filled by the given SQL.
    void MakeTable(const std::string& createSql, const std::string& fillSql = "") {
        // Create mode also opens an existing file, so createSql can be any statement, as the
        // DELETE in a later test shows.
        Database db(file.NativePath(), Database::Mode::Create);
        db.Exec(createSql);
        if (!fillSql.empty())
            db.Exec(fillSql);
    }

    // Gives a known readable file of three notes; a Rewrite message fails the test right there.
    NoteList ThreeOldNotes() {
        NoteList notes;
        for (const char* title : {"old one", "old two", "old three"})
            notes.Append(MakeNote(title));
        EXPECT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
        return notes;
    }

    // Loads into a fresh list, so the result is only what the file holds.
    std::vector<std::string> StoredTitles() {
        NoteList loaded;
        EXPECT_EQ(NoteStore::Load(file, loaded), std::nullopt);
        return Titles(loaded);
    }
};

} // namespace

TEST_F(NoteStoreTest, RoundTripKeepsEveryValueAndTheOrder) {
    NoteList notes;
    // SQL-like text in a title must come back as plain text, with the table untouched.
    auto tricky = MakeNote("It's \"quoted\"; DROP TABLE Note; --", 42);
    tricky->Category = -3;
    tricky->Stage = 7;
    tricky->Varozora = -15;
    tricky->Details = "line one\nline two\r\n\ttabbed\n";
    tricky->EntryDate = "03/07/2024";
    // Multibyte UTF-8 in a date field must come back byte for byte.
    tricky->DueDate = "Zo\xC3\xAB \xE2\x80\x91 \xE2\x80\x99 \xF0\x9F\x98\x80";
    tricky->StartedDate = "2024-03-07";
    tricky->CompletionDate = "";
    // INT64_MAX and INT64_MIN check that integers are stored without narrowing.
    auto huge = MakeNote("", INT64_MAX);
    huge->Varozora = INT64_MIN;
    notes.Append(MakeNote("first"));
    notes.Append(tricky);
    notes.Append(huge);
    // Notes with equal fields are still stored as separate rows.
    notes.Append(MakeNote("first")); // equal fields, still its own row

    ASSERT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
    NoteList loaded;
    // A note already in the list must be replaced by the load, not kept in front of the loaded
    // ones.
    loaded.Append(MakeNote("replaced by the load"));
    ASSERT_EQ(NoteStore::Load(file, loaded), std::nullopt);

    ASSERT_EQ(loaded.Count(), notes.Count());
    for (std::size_t i = 0; i < notes.Count(); ++i) {
        const Note& a = *notes.At(i);
        const Note& b = *loaded.At(i);
        // Load makes new Note objects, so their addresses differ from the saved ones.
        EXPECT_NE(&a, &b);
        EXPECT_EQ(std::tie(a.Category, a.Details, a.Title, a.Priority, a.Stage, a.EntryDate,
                           a.Varozora, a.DueDate, a.CompletionDate, a.StartedDate),
                  std::tie(b.Category, b.Details, b.Title, b.Priority, b.Stage, b.EntryDate,
                           b.Varozora, b.DueDate, b.CompletionDate, b.StartedDate))
            << "note " << i;
    }
}

TEST_F(NoteStoreTest, RewriteMakesExactlyTheNoteTableAndNothingBeside) {
    // Starting from a file with an unrelated table shows that Rewrite keeps nothing of the old
    // schema.
    MakeTable("CREATE TABLE Other (x)", "INSERT INTO Other VALUES (1)");
    ::chmod(file.NativePath().c_str(), 0600);

    // Even an empty list writes a file with an empty Note table.
    ASSERT_EQ(NoteStore::Rewrite(file, NoteList()), std::nullopt);

    Database db(file.NativePath(), Database::Mode::ReadOnly);
    Statement schema(db, "SELECT type, name, sql FROM sqlite_master");
    // Exactly one schema row, the Note table made by CreateTableSql, and nothing else such as an
    // index.
    ASSERT_TRUE(schema.Step());
    EXPECT_EQ(schema.Text(1), "Note");
    EXPECT_EQ(schema.Text(2), NoteStore::CreateTableSql);
    EXPECT_FALSE(schema.Step());
    Statement mode(db, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    // The new file uses the delete journal mode, so no -wal or -shm file stays beside it.
    EXPECT_EQ(mode.Text(0), "delete");
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
    struct stat info;
    ASSERT_EQ(::stat(file.NativePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the user's access settings are kept";

    NoteList loaded;
    loaded.Append(MakeNote("x"));
    EXPECT_EQ(NoteStore::Load(file, loaded), std::nullopt);
    // The empty table loads as an empty list, dropping the placeholder note.
    EXPECT_EQ(loaded.Count(), 0u);
}

TEST_F(NoteStoreTest, LoadReadsColumnsByNameAndNullAsEmpty) {
    // Columns in an odd order, plus extra ones, show that Load finds columns by name and ignores
    // the rest.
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
    // OR of the four integers is zero only when each is zero, so every NULL read as 0.
    EXPECT_EQ(nulls.Category | nulls.Priority | nulls.Stage | nulls.Varozora, 0);
}

TEST_F(NoteStoreTest, FileThatCannotBeReadIsMovedAsideWholeAndANewOneBegun) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* error;
    } const cases[] = {
        {"missing column",
         [&] {
             MakeTable("CREATE TABLE Note (Priority, Category, Title, Details, Stage, EntryDate, "
                       "DueDate, StartedDate, CompletionDate)",
                       "INSERT INTO Note (Title) VALUES ('kept in the file')");
         },
         "no such column: Varozora"},
        {"no table", [&] { MakeTable("CREATE TABLE Other (x)"); }, "no such table: Note"},
        {"empty file", [&] { WriteFileBytes(file, ""); }, "no such table: Note"},
        {"not a database", [&] { WriteFileBytes(file, std::string(4096, 'x')); },
         "file is not a database"},
    };
    // The folder is cleared between cases, so after the load it holds exactly two entries:
    // Notes.sqlite and the one moved-aside copy.
    for (const Case& c : cases) {
        for (const std::string& name : FolderEntries(temp.Location()))
            ::unlink(temp.Child(name).NativePath().c_str());
        c.prepare();
        const std::string original = ReadFileBytes(file);
        NoteList notes;
        const NoteRef kept = MakeNote("kept");
        notes.Append(kept);

        // Load leaves the in-memory list as it was and writes a new file from it, as StoredTitles
        // shows below.
        const std::string message = NoteStore::Load(file, notes).value_or("no message");

        const std::vector<std::string> entries = FolderEntries(temp.Location());
        ASSERT_EQ(entries.size(), 2u) << c.what;
        // FolderEntries gives sorted names, and Notes.sqlite sorts before its longer moved-aside
        // name.
        const std::string aside = entries[1];
        EXPECT_EQ(aside.rfind("Notes.sqlite.unreadable-", 0), 0u) << c.what << ": " << aside;
        // The part after unreadable- has a fixed length, the same as in the sample name.
        EXPECT_EQ(aside.size(), std::string("Notes.sqlite.unreadable-20261212-153000").size());
        EXPECT_EQ(ReadFileBytes(temp.Child(aside)), original) << c.what;
        EXPECT_EQ(message, "The notes could not be read, so the file was moved aside to \u201C" +
                               temp.Child(aside).NativePath() +
                               "\u201D and a new Notes.sqlite begun: " + c.error)
            << c.what;
        ASSERT_EQ(notes.Count(), 1u) << c.what;
        EXPECT_EQ(notes.At(0), kept) << c.what;
        EXPECT_EQ(StoredTitles(), std::vector<std::string>{"kept"}) << c.what;
    }
}

TEST_F(NoteStoreTest, FileAnotherProgramHoldsIsNeverReplacedUntilALoadReadsIt) {
    ThreeOldNotes();
    const std::string original = ReadFileBytes(file);
    NoteList notes;
    notes.Append(MakeNote("typed meanwhile"));
    {
        // While another connection holds the lock, Load cannot read the file, yet must not treat
        // it as unreadable: nothing is moved aside.
        LockedDatabase other(file.NativePath());
        EXPECT_EQ(NoteStore::Load(file, notes).value_or("no message"),
                  "The notes could not be read while another program holds \u201C" +
                      file.NativePath() +
                      "\u201D; it is left as it is and will not be overwritten: database is "
                      "locked");
    }
    // The lock is gone by now, but Rewrite still refuses. What counts is that the load failed to
    // read the file, not whether the file is locked at this moment.
    EXPECT_EQ(NoteStore::Rewrite(file, notes).value_or("no message"),
              "Could not overwrite Notes.sqlite: \u201C" + file.NativePath() +
                  "\u201D could not be read when the notes were loaded and is kept as it is");
    EXPECT_EQ(ReadFileBytes(file), original);
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});

    // A load that reads it (as after a restore) ends that state.
    EXPECT_EQ(NoteStore::Load(file, notes), std::nullopt);
    // The load that reads the file replaces the list, dropping the note typed meanwhile, and lifts
    // the refusal so the next rewrite succeeds.
    EXPECT_EQ(Titles(notes), (std::vector<std::string>{"old one", "old two", "old three"}));
    notes.Append(MakeNote("new"));
    EXPECT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"old one", "old two", "old three", "new"}));
}

TEST_F(NoteStoreTest, ValuesThatAreNotWholeNumbersAreReadAsBeforeAndCountedOnce) {
    // Row 1's '7' and 3.0 convert exactly and are not counted. Row 2's 'high' becomes 0 and is the
    // first counted value. Row 3's 2.5 and '45%' lose parts, which makes 3 in all.
    MakeTable(NoteStore::CreateTableSql,
              "INSERT INTO Note (Title, Category, Priority, Varozora, Stage) VALUES "
              "('plain', 1, '7', 3.0, NULL),"
              "('text', 2, 'high', 45, 0),"
              "('fraction and percent', 2.5, 1, '45%', 1)");
    NoteList notes;
    EXPECT_EQ(NoteStore::Load(file, notes).value_or("no message"),
              "Values that are not whole numbers were read as whole numbers and will be saved "
              "that way: 3 values, the first in column Priority of row 2");
    ASSERT_EQ(notes.Count(), 3u);
    EXPECT_EQ(notes.At(0)->Priority, 7);
    EXPECT_EQ(notes.At(0)->Varozora, 3);
    EXPECT_EQ(notes.At(1)->Priority, 0);
    EXPECT_EQ(notes.At(2)->Category, 2);
    EXPECT_EQ(notes.At(2)->Varozora, 45);

    // Clears the existing table and adds one row; a single value gives the singular wording.
    MakeTable("DELETE FROM Note; INSERT INTO Note (Title, Stage) VALUES ('one', 'done')");
    EXPECT_EQ(NoteStore::Load(file, notes).value_or("no message"),
              "Values that are not whole numbers were read as whole numbers and will be saved "
              "that way: 1 value, in column Stage of row 1");
}

TEST_F(NoteStoreTest, DatabaseThatIsALinkStaysOne) {
    TempFolder synced;
    const FileLocation target = synced.Child("Notes.sqlite");
    // Notes.sqlite becomes a link to a file, in another folder, that does not exist yet.
    ASSERT_EQ(::symlink(target.NativePath().c_str(), file.NativePath().c_str()), 0);

    NoteList notes;
    notes.Append(MakeNote("first"));
    ASSERT_EQ(NoteStore::Rewrite(file, notes), std::nullopt) << "a link to no file yet";
    notes.Append(MakeNote("second"));
    ASSERT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);

    struct stat info;
    // lstat checks the name itself is still a link, so the rewrite wrote through it rather than
    // putting a plain file in its place.
    ASSERT_EQ(::lstat(file.NativePath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(QuerySql(target.NativePath(), "SELECT Title FROM Note"),
              (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
    // Neither the link's folder nor the target's keeps any other file after the two rewrites.
    EXPECT_EQ(FolderEntries(synced.Location()), std::vector<std::string>{"Notes.sqlite"});

    // A restore copies onto the linked file too.
    const FileLocation chosen = synced.Child("chosen.sqlite");
    WriteNoteTitles(chosen.NativePath(), {"restored"});
    // ReplaceWithCopy follows the link as well, so the target takes the chosen file's contents and
    // the link stays.
    DatabaseFileCopy::ReplaceWithCopy(chosen, file);
    ASSERT_EQ(::lstat(file.NativePath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(QuerySql(target.NativePath(), "SELECT Title FROM Note"),
              std::vector<std::string>{"restored"});
}

TEST_F(NoteStoreTest, RewriteKilledMidwayLeavesOnlyHiddenFilesOfItsOwnThatStartUpRemoves) {
    NoteList many;
    // 20000 notes of 400-byte details, about 8 MB, make the rewrite last long enough for a kill to
    // land inside it.
    for (int i = 0; i < 20000; ++i) {
        many.Append(MakeNote("note " + std::to_string(i)));
        many.At(i)->Details = std::string(400, 'd');
    }
    ThreeOldNotes();
    // The user's own files that only look alike stay.
    const std::vector<std::string> users = {"Notes.sqlite.backup", ".Notes.sqlite.backup1",
                                            "Notes.sqlite.brevant-abcdef"};
    for (const std::string& name : users)
        WriteFileBytes(temp.Child(name), "mine");

    std::vector<std::string> leftovers;
    // Try n kills the child after 20 ms plus 10 ms per earlier try, stopping once some leftover
    // appears or after 20 tries.
    for (int attempt = 0; attempt < 20 && leftovers.empty(); ++attempt) {
        const pid_t child = ::fork();
        if (child == 0) {
            NoteStore::Rewrite(file, many);
            ::_exit(0);
        }
        ::usleep(20000 + attempt * 10000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (const std::string& name : FolderEntries(temp.Location()))
            if (name != "Notes.sqlite" &&
                std::find(users.begin(), users.end(), name) == users.end())
                leftovers.push_back(name);
    }
    ASSERT_FALSE(leftovers.empty()) << "no kill landed inside a rewrite";
    for (const std::string& name : leftovers) {
        // Each leftover is a hidden name made of a dot, the notes file's name and .brevant-, and
        // IsOwnTemporary must recognize it.
        EXPECT_EQ(name.rfind(".Notes.sqlite.brevant-", 0), 0u) << name;
        EXPECT_TRUE(ReplacedFile::IsOwnTemporary(name)) << name;
    }
    // IsOwnTemporary also accepts the hidden temporary of another file name, so it does not depend
    // on Notes.sqlite.
    EXPECT_TRUE(ReplacedFile::IsOwnTemporary(".DidorazaVodivivo.txt.a1B2c3"));

    // Cleanup removes only the leftovers: user files that only look alike stay, and the old notes
    // still load.
    ReplacedFile::RemoveStaleTemporaries(temp.Location());
    std::vector<std::string> expected = users;
    expected.push_back("Notes.sqlite");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(temp.Location()), expected);
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"old one", "old two", "old three"}));
}

TEST_F(NoteStoreTest, NoFileLoadsNothingSilently) {
    NoteList notes;
    notes.Append(MakeNote("kept"));
    // A missing file is no error: the list stays as it was, and the load makes no file.
    EXPECT_EQ(NoteStore::Load(file, notes), std::nullopt);
    EXPECT_EQ(notes.Count(), 1u);
    EXPECT_FALSE(file.Exists());
}

TEST_F(NoteStoreTest, RewriteInAReadOnlyFolderKeepsTheOldFile) {
    ThreeOldNotes();
    NoteList changed;
    changed.Append(MakeNote("new"));
    ::chmod(temp.Location().NativePath().c_str(), 0555);

    // Runs without root, since root ignores the 0555 folder. The message names the notes file and
    // EACCES.
    const auto message = AsOrdinaryUser([&] { return NoteStore::Rewrite(file, changed); });
    if (!message)
        GTEST_SKIP() << "running as root with no unprivileged user to drop to";

    EXPECT_EQ(*message, "Could not overwrite Notes.sqlite: cannot write " +
                            QuotedText(file.NativePath()) + ": " + std::strerror(EACCES));
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"old one", "old two", "old three"}));
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
}

// A folder the user may write in but not list (mode 0333 here) cannot be opened to sync its
// entries; no one can, SQLite included. The new file has taken the old one's name all the same,
// and that is no failure to report.
TEST_F(NoteStoreTest, RewriteInAFolderThatCannotBeListedSucceeds) {
    ThreeOldNotes();
    ::chmod(file.NativePath().c_str(), 0666);
    ::chmod(temp.Location().NativePath().c_str(), 0333);
    NoteList changed;
    changed.Append(MakeNote("new"));

    // Mode 0333 lets the user create and rename entries but not list them; the folder gets 0700
    // again right after, so it can be read and removed.
    const auto message = AsOrdinaryUser([&] { return NoteStore::Rewrite(file, changed); });
    ::chmod(temp.Location().NativePath().c_str(), 0700);
    if (!message)
        GTEST_SKIP() << "running as root with no unprivileged user to drop to";

    // no message means Rewrite returned nothing: a folder sync that could not open the folder is
    // not reported.
    EXPECT_EQ(*message, "no message");
    EXPECT_EQ(StoredTitles(), std::vector<std::string>{"new"});
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
}

TEST_F(NoteStoreTest, ReadOnlyFileInAWritableFolderIsReplacedAndStaysReadOnly) {
    ThreeOldNotes();
    ::chmod(temp.Location().NativePath().c_str(), 0777);
    ::chmod(file.NativePath().c_str(), 0444);
    NoteList changed;
    changed.Append(MakeNote("new"));

    // Only the folder's write permission matters for replacing the file, and the new file takes
    // the old one's 0444 mode.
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

TEST_F(NoteStoreTest, UnreadableFileThatCannotBeMovedAsideIsKept) {
    ThreeOldNotes();
    // A folder nobody may write in, so the file cannot be moved aside whoever runs the test.
    ::chmod(temp.Location().NativePath().c_str(), 0555);
    ::chmod(file.NativePath().c_str(), 0);
    // At mode 0 Load cannot open the file, and the 0555 folder stops it being moved aside. So the
    // list must stay as it was, and the Rewrite after it must refuse.
    const auto message = AsOrdinaryUser([&] {
        NoteList notes;
        notes.Append(MakeNote("kept"));
        auto answer = NoteStore::Load(file, notes);
        if (notes.Count() != 1 || notes.At(0)->Title != "kept")
            return std::optional<std::string>("list changed");
        return std::optional<std::string>(answer.value_or("no message") + "|" +
                                          NoteStore::Rewrite(file, notes).value_or("written"));
    });
    if (!message)
        GTEST_SKIP() << "running as root with no unprivileged user to drop to";
    const std::string quoted = QuotedText(file.NativePath());
    EXPECT_EQ(*message, "The notes could not be read, and " + quoted +
                            " is left as it is and will not be overwritten (cannot move " + quoted +
                            " aside: " + std::strerror(EACCES) + "): unable to open database file" +
                            "|Could not overwrite Notes.sqlite: " + quoted +
                            " could not be read when the notes were loaded and is kept as it is");
    ::chmod(file.NativePath().c_str(), 0644);
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"old one", "old two", "old three"}));
}

TEST_F(NoteStoreTest, ARewriteThatCannotStartNamesTheNotesFileNotItsHiddenCopy) {
    const FileLocation gone = temp.Child("gone").Child("Notes.sqlite");
    const FileLocation link = temp.Child("Linked.sqlite");
    ASSERT_EQ(::symlink(gone.NativePath().c_str(), link.NativePath().c_str()), 0);
    // Both a path in a missing folder and a link to it report ENOENT and name the final path,
    // never a hidden temporary.
    for (const FileLocation& notesFile : {gone, link}) {
        EXPECT_EQ(NoteStore::Rewrite(notesFile, NoteList()).value_or("no message"),
                  "Could not overwrite Notes.sqlite: cannot write " +
                      QuotedText(gone.NativePath()) + ": " + std::strerror(ENOENT))
            << notesFile.NativePath();
    }
}

TEST_F(NoteStoreTest, RewriteOntoAFolderKeepsItAndLeavesNoTemporaryFile) {
    file.CreateAsFolder();
    file.Child("inside").CreateAsFolder();
    const auto message = NoteStore::Rewrite(file, NoteList());
    // A non-empty folder cannot be replaced by the new file; Rewrite reports that, keeps the
    // folder and removes its temporary.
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

    // The child caps file size at 64 KiB while 2000 notes of 500-byte details need about 1 MB, so
    // the write fails partway; the cap stays in the child.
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
        // Automatic checkpoints are off and the child exits without closing, so the inserted row
        // lives only in the -wal file.
        db.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
        db.Exec(NoteStore::CreateTableSql);
        db.Exec("INSERT INTO Note (Title) VALUES ('from the log')");
        ::_exit(0); // leaves the log as a crash would
        return std::string();
    });
    ASSERT_TRUE(temp.Child("Notes.sqlite-wal").Exists());

    NoteList notes;
    notes.Append(MakeNote("new"));
    // The new file must hold only the new note: the old log is not replayed into it, and no -wal
    // file is left behind.
    ASSERT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
    EXPECT_EQ(StoredTitles(), std::vector<std::string>{"new"});
    EXPECT_EQ(FolderEntries(temp.Location()), std::vector<std::string>{"Notes.sqlite"});
}
