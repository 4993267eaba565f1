/*
 * Checks DatabaseFileCopy on files in a fresh folder under /tmp, which each test gets in SetUp and
 * TearDown removes. ReplaceWithCopy must either put a full copy at the target or throw IoError
 * with the target unchanged. It must leave no stray file, remove the replaced file's journal, and
 * refuse a source that another connection is writing. NoteDatabaseProblem says why a file can't be
 * loaded as notes, and SameFile says whether two paths lead to one file.
 */
#include "platform/system/IoError.h"
#include "store/DatabaseFileCopy.h"
#include "store/NoteStore.h"
#include "support/OtherConnection.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"

#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DatabaseFileCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place with a unique name and creates the folder, so pattern
        // holds its path afterwards.
        char pattern[] = "/tmp/brevant-copy-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    FileLocation At(const std::string& name) const { return FileLocation(folder + "/" + name); }

    static void Write(const FileLocation& file, const std::string& bytes) {
        std::ofstream(file.NativePath(), std::ios::binary) << bytes;
    }
    static std::string Read(const FileLocation& file) {
        std::ifstream in(file.NativePath(), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The names left in the folder, compared whole to show that no temporary file remains.
    std::vector<std::string> Entries() const { return FolderEntries(FileLocation(folder)); }

    std::string folder;
};

} // namespace

TEST_F(DatabaseFileCopyTest, ReplacesOrCreatesTheTargetAndLeavesNothingElse) {
    // 200000 bytes with a marker at the end, so a copy that stops short shows up in the
    // comparison.
    Write(At("source"), std::string(200000, 'x') + "end");
    for (const bool targetExists : {false, true}) {
        if (targetExists) {
            // The existing target gets mode 0600, which the replaced file must keep.
            Write(At("target"), "old and longer than nothing");
            ::chmod(At("target").NativePath().c_str(), 0600);
        }
        DatabaseFileCopy::ReplaceWithCopy(At("source"), At("target"));
        EXPECT_EQ(Read(At("target")), Read(At("source")));
        EXPECT_EQ(Entries(), (std::vector<std::string>{"source", "target"}));
        struct stat info;
        ASSERT_EQ(::stat(At("target").NativePath().c_str(), &info), 0);
        if (targetExists) {
            EXPECT_EQ(info.st_mode & 0777, 0600u) << "a replaced file keeps its access";
        }
    }
}

TEST_F(DatabaseFileCopyTest, AFailedCopyLeavesTheTargetWholeAndNoTemporaryFile) {
    Write(At("target"), "the live database");
    ASSERT_EQ(::mkdir((folder + "/unreadable").c_str(), 0700), 0); // reading a folder fails
    // A folder or a missing path as the source must fail before the target is touched.
    EXPECT_THROW(DatabaseFileCopy::ReplaceWithCopy(At("unreadable"), At("target")), IoError);
    EXPECT_THROW(DatabaseFileCopy::ReplaceWithCopy(At("missing"), At("target")), IoError);
    EXPECT_EQ(Read(At("target")), "the live database");
    // Neither failure leaves a temporary file beside the target.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"target", "unreadable"}));

    Write(At("source"), "data");
    // A target whose folder doesn't exist fails too.
    EXPECT_THROW(DatabaseFileCopy::ReplaceWithCopy(At("source"), At("no-folder/target")), IoError);
}

TEST_F(DatabaseFileCopyTest, AStaleJournalOfTheReplacedFileIsRemoved) {
    Write(At("source"), "data");
    // A journal left by the file being replaced belongs to its old contents, so it must go with
    // them.
    Write(At("target-journal"), "hot journal of the old file");
    DatabaseFileCopy::ReplaceWithCopy(At("source"), At("target"));
    EXPECT_FALSE(At("target-journal").Exists());
}

// A copy is never taken from the middle of another program's write, whose changed pages may lie
// in the file already (a copy of them is a damaged database): it waits for SQLite's lock as the
// load does, and holds what was committed.
TEST_F(DatabaseFileCopyTest, ACopyIsNeverTakenFromTheMiddleOfAnotherProgramsWrite) {
    const std::string notes = At("Notes.sqlite").NativePath();
    const std::string backup = At("Backup.sqlite").NativePath();
    // 2000 committed rows, enough pages that the later update cannot stay within a 10-page cache.
    RunSql(notes, std::string(NoteStore::CreateTableSql) +
                      "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                      "i < 2000) INSERT INTO Note (Title) SELECT 'Committed' FROM n");
    OtherConnection other(notes);
    // A small page cache makes SQLite write changed pages into the file before the commit.
    for (const char* sql : {"PRAGMA cache_size=10", "BEGIN IMMEDIATE",
                            "UPDATE Note SET Title = printf('%.700c', 'x') WHERE rowid % 2 = 0"})
        ASSERT_EQ(other.Run(sql), "ok") << sql;

    // While the other connection holds its write lock, the copy fails with IoError instead of
    // copying.
    EXPECT_THROW(DatabaseFileCopy::ReplaceWithCopy(At("Notes.sqlite"), At("Backup.sqlite")),
                 IoError);
    // Only the source and its journal remain, so no backup file, whole or partial, was made.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Notes.sqlite", "Notes.sqlite-journal"}));
    ASSERT_EQ(other.Run("ROLLBACK"), "ok");
    other.Close();
    // Once the writer has rolled back and closed, the same copy succeeds.
    DatabaseFileCopy::ReplaceWithCopy(At("Notes.sqlite"), At("Backup.sqlite"));
    EXPECT_EQ(QuerySql(backup, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // The copy holds the committed titles and none of the rolled-back update.
    EXPECT_EQ(QuerySql(backup, "SELECT count(*) FROM Note WHERE Title = 'Committed'"),
              std::vector<std::string>{"2000"});
}

TEST_F(DatabaseFileCopyTest, OnlyAFileTheLoadCanReadIsANoteDatabase) {
    NoteList notes;
    notes.Append(std::make_shared<Note>());
    // Rewrite returns no message on success, so this is a note database the load can read.
    ASSERT_FALSE(NoteStore::Rewrite(At("notes.sqlite"), notes));
    Write(At("text.sqlite"), "just some words, long enough to be more than a header of a file");
    Write(At("empty.sqlite"), "");

    EXPECT_EQ(DatabaseFileCopy::NoteDatabaseProblem(At("notes.sqlite")), std::nullopt);
    EXPECT_EQ(DatabaseFileCopy::NoteDatabaseProblem(At("text.sqlite")),
              std::optional<std::string>("file is not a database"));
    EXPECT_EQ(DatabaseFileCopy::NoteDatabaseProblem(At("empty.sqlite")),
              std::optional<std::string>("no such table: Note"));
    // Looking never changes or makes a file.
    EXPECT_EQ(Read(At("empty.sqlite")), "");
    // A missing file counts as a problem too, and looking doesn't create it.
    EXPECT_TRUE(DatabaseFileCopy::NoteDatabaseProblem(At("missing.sqlite")).has_value());
    EXPECT_FALSE(At("missing.sqlite").Exists());
}

TEST_F(DatabaseFileCopyTest, SameFileSeesThroughOtherSpellingsAndLinks) {
    Write(At("a"), "x");
    Write(At("b"), "x");
    ASSERT_EQ(::symlink((folder + "/a").c_str(), (folder + "/link").c_str()), 0);
    // A path through "." and a symbolic link both count as the same file.
    EXPECT_TRUE(DatabaseFileCopy::SameFile(At("a"), FileLocation(folder + "/./a")));
    EXPECT_TRUE(DatabaseFileCopy::SameFile(At("a"), At("link")));
    // Equal contents don't make two files the same, and a missing file matches nothing.
    EXPECT_FALSE(DatabaseFileCopy::SameFile(At("a"), At("b")));
    EXPECT_FALSE(DatabaseFileCopy::SameFile(At("a"), At("missing")));
}
