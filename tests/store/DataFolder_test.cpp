/*
 * Checks how DataFolder finds and makes the program's data folders under XDG_DATA_HOME, which the
 * fixture points at a temporary folder. Asking for the SQLite or the settings file creates the
 * maker and program folders, private to the user, but not the files; NoteStore writes the database
 * on its first rewrite. When a folder can't be made, Locate throws, and NoteStore reports the
 * failure as a message instead.
 */
#include "platform/system/IoError.h"
#include "store/DataFolder.h"
#include "store/NoteStore.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    TempFolder temp;
    ScopedEnvironment xdg{"XDG_DATA_HOME", temp.Child("data").NativePath()};
    // The maker folder's name has a non-breaking hyphen, U+2011.
    FileLocation maker = temp.Child("data").Child("Brevant\xE2\x80\x91Software");
    FileLocation program = maker.Child("Brevant Varozora");
};

} // namespace

TEST_F(DataFolderTest, FirstRunMakesBothFoldersPrivateButNoFile) {
    EXPECT_FALSE(maker.Exists());
    // With umask 0 new folders would be open to everyone, so the 0700 mode checked below has to
    // come from the code itself.
    const mode_t umask = ::umask(0);
    EXPECT_EQ(DataFolder::SQLiteFile(), program.Child("Notes.sqlite"));
    EXPECT_TRUE(maker.IsFolder());
    EXPECT_TRUE(program.IsFolder());
    for (const FileLocation& folder : {maker, program}) {
        struct stat info;
        ASSERT_EQ(::stat(folder.NativePath().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u)
            << "private to the user, even with umask 0: " << folder.NativePath();
    }
    EXPECT_EQ(DataFolder::SettingsFile(), program.Child("DidorazaVodivivo.txt"));
    EXPECT_FALSE(program.Child("Notes.sqlite").Exists());
    EXPECT_FALSE(program.Child("DidorazaVodivivo.txt").Exists());
    ::umask(umask);

    // The first close writes an empty table there.
    EXPECT_EQ(NoteStore::Rewrite(NoteList()), std::nullopt);
    EXPECT_TRUE(program.Child("Notes.sqlite").Exists());
}

TEST_F(DataFolderTest, FolderDeletedWhileRunningComesBack) {
    DataFolder::Locate();
    program.Remove();
    // Asking for the settings file after the folder is gone makes the folder again.
    DataFolder::SettingsFile();
    EXPECT_TRUE(program.IsFolder());
}

TEST_F(DataFolderTest, FolderThatCannotBeMadeIsReportedByTheStore) {
    temp.Child("data").CreateAsFolder();
    // A plain file at the maker folder's path makes creating that folder fail with EEXIST.
    WriteFileBytes(maker, "a file where the folder belongs");
    EXPECT_THROW(DataFolder::Locate(), IoError);

    NoteList notes;
    notes.Append(std::make_shared<Note>());
    // Both the load and the rewrite turn the thrown error into a message carrying the system's
    // reason.
    for (const auto& message : {NoteStore::Load(notes), NoteStore::Rewrite(notes)}) {
        ASSERT_TRUE(message);
        EXPECT_EQ(message->rfind("Could not create the data folder: ", 0), 0u) << *message;
        EXPECT_NE(message->find(std::strerror(EEXIST)), std::string::npos) << *message;
    }
    // The failed load leaves the list as it was.
    EXPECT_EQ(notes.Count(), 1u);
}
