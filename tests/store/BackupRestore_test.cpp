/*
 * Runs BackupRestore's backup and restore on real SQLite files inside a temporary home folder,
 * with ScriptedDialogs answering the file dialogs and recording the messages. Each test queues the
 * files a user would pick in FileAnswers and calls Backup or Restore through the fixture helpers.
 * It then checks the returned success, the messages shown, the dialogs requested and the note
 * titles read back with NoteStore::Load. Both calls get the live location from a callback, so
 * clearing liveLocation makes it unknown, and Restore also gets a reload callback that counts its
 * calls.
 */
#include "platform/system/Text.h"
#include "store/BackupRestore.h"
#include "store/FileTypeGroups1.h"
#include "store/NoteStore.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class BackupRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileTypeGroups1::_Initialize();
        // The dialogs are expected to open on this folder, so it must exist.
        desktop.CreateAsFolder();
    }

    // Load returns no error when it succeeds, and the titles come back in the list's order.
    static Strings Titles(const FileLocation& file) {
        NoteList notes;
        EXPECT_FALSE(NoteStore::Load(file, notes));
        Strings titles;
        for (const NoteRef& note : notes)
            titles.push_back(note->Title);
        return titles;
    }

    bool Backup() {
        return BackupRestore::Backup([this] { return liveLocation; });
    }
    bool Restore() {
        // reloads counts how often Restore asks for the notes to be reloaded.
        return BackupRestore::Restore([this] { return liveLocation; }, [this] { ++reloads; });
    }

    TempFolder home;
    // HOME and XDG_CONFIG_HOME point into the temporary folder, so the Desktop and any
    // configuration stay inside it.
    ScopedEnvironment homeVariable{"HOME", home.Location().NativePath()};
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", home.Child("config").NativePath()};
    FileLocation desktop = home.Child("Desktop");
    FileLocation live = home.Child("Notes.sqlite");
    // Cleared to nullopt wherever a test needs the database location to be unknown.
    std::optional<FileLocation> liveLocation = live;
    // A file request with no queued answer behaves as a cancel, which the first test relies on.
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
    int reloads = 0;
};

} // namespace

TEST_F(BackupRestoreTest, BothDialogsOpenOnTheDesktopSuggestingNotesSqliteAsSQLiteFiles) {
    EXPECT_FALSE(Backup());
    EXPECT_FALSE(Restore());
    EXPECT_TRUE(dialogs.Messages.empty()); // cancelled: silent
    ASSERT_EQ(dialogs.FileRequests.size(), 2u);
    // Backup asks with a save dialog and Restore with an open one, both with the same folder, name
    // and filter.
    for (const auto& request : dialogs.FileRequests) {
        EXPECT_EQ(request.InitialFolder, desktop.NativePath());
        EXPECT_EQ(request.SuggestedName, "Notes.sqlite");
        EXPECT_EQ(request.FilterName, "Data/SQLite");
    }
    EXPECT_TRUE(dialogs.FileRequests[0].Save);
    EXPECT_FALSE(dialogs.FileRequests[1].Save);
}

TEST_F(BackupRestoreTest, BackupCopiesTheLiveFileOverAnyTarget) {
    WriteNoteTitles(live.NativePath(), {"one", "two"});
    const FileLocation target = desktop.Child("Backup.sqlite");
    // The older backup is not a database and must be replaced whole.
    WriteFileBytes(target, "an older backup");

    // The live file itself is also a valid target: copying it onto itself still succeeds and keeps
    // its notes.
    for (const FileLocation& chosen : {desktop.Child("New.sqlite"), target, live}) {
        dialogs.FileAnswers.push_back(chosen);
        EXPECT_TRUE(Backup()) << chosen.NativePath();
        EXPECT_EQ(Titles(chosen), (Strings{"one", "two"}));
    }
    EXPECT_EQ(dialogs.Messages, Strings(3, "Your data has been copied."));
}

TEST_F(BackupRestoreTest, BackupWithoutALiveDatabaseOrAWritablePlaceFails) {
    const FileLocation target = desktop.Child("Backup.sqlite");
    const FileLocation nowhere = desktop.Child("no-folder").Child("Backup.sqlite");
    struct Case {
        bool haveLocation;
        bool haveFile;
        FileLocation chosen;
        std::string message;
    };
    // The failure names the file the user chose, never the hidden copy made beside it.
    const Case cases[] = {
        {false, false, target, "The live database does not exist."},
        {true, false, target, "The live database does not exist."},
        {true, true, nowhere,
         "Backup failed: cannot copy " + QuotedText(live.NativePath()) + " to " +
             QuotedText(nowhere.NativePath()) + ": " + std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        // The first case has no location at all, the second a location with no file behind it, and
        // the third a live file but a target in a folder that doesn't exist.
        liveLocation = c.haveLocation ? std::optional<FileLocation>(live) : std::nullopt;
        if (c.haveFile)
            WriteNoteTitles(live.NativePath(), {"kept"});
        dialogs.Messages.clear();
        dialogs.FileAnswers.push_back(c.chosen);
        EXPECT_FALSE(Backup());
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0], c.message);
        // A failed backup never leaves a file at the chosen place.
        EXPECT_FALSE(c.chosen.Exists());
    }
    // The live file written in the third case is left as it was.
    EXPECT_EQ(Titles(live), (Strings{"kept"}));
}

TEST_F(BackupRestoreTest, RestoreReplacesOrCreatesTheLiveFileAndReloadsInStoredOrder) {
    const FileLocation chosen = desktop.Child("Saved.sqlite");
    WriteNoteTitles(chosen.NativePath(), {"c", "a", "b"});
    // The first pass has no live file, so Restore must create one; the second has one to replace.
    for (const bool liveExists : {false, true}) {
        if (liveExists)
            WriteNoteTitles(live.NativePath(), {"old"});
        dialogs.FileAnswers.push_back(chosen);
        EXPECT_TRUE(Restore());
        // Titles come back in the order they were stored, not sorted.
        EXPECT_EQ(Titles(live), (Strings{"c", "a", "b"}));
    }
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(dialogs.Messages, Strings(2, "Your data has been restored."));

    // Restoring the live file itself keeps it and reloads it.
    dialogs.FileAnswers.push_back(live);
    EXPECT_TRUE(Restore());
    EXPECT_EQ(Titles(live), (Strings{"c", "a", "b"}));
    EXPECT_EQ(reloads, 3);
}

TEST_F(BackupRestoreTest, RestoreRefusesWhatItCannotUseAndTouchesNothing) {
    WriteNoteTitles(live.NativePath(), {"live"});
    const FileLocation text = desktop.Child("words.sqlite");
    WriteFileBytes(text, "These are words, not a database, and long enough to say so.");
    const FileLocation empty = desktop.Child("empty.sqlite");
    WriteFileBytes(empty, "");
    struct Case {
        FileLocation chosen;
        bool haveLocation;
        std::string message;
    };
    // Each refusal shows a single message. The cases are a missing choice, an unknown location, a
    // file that isn't SQLite, and an empty file that has no Note table.
    const Case cases[] = {
        {desktop.Child("missing.sqlite"), true, "That file doesn\u2019t exist."},
        {text, false, "The application\u2019s database location is unknown."},
        {text, true, "Restore failed: file is not a database"},
        {empty, true, "Restore failed: no such table: Note"},
    };
    for (const Case& c : cases) {
        liveLocation = c.haveLocation ? std::optional<FileLocation>(live) : std::nullopt;
        dialogs.Messages.clear();
        dialogs.FileAnswers.push_back(c.chosen);
        EXPECT_FALSE(Restore());
        EXPECT_EQ(dialogs.Messages, Strings{c.message});
    }
    // None of the refusals reloads the notes or changes the live file.
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(Titles(live), (Strings{"live"}));
}
