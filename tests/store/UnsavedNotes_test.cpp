#include "store/NoteStore.h"
#include "store/UnsavedNotes.h"
#include "support/ChildProcess.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Titles = std::vector<std::string>;

// Each run of the program has a file of its own, written over at each of its commands: two runs
// that close on a held file leave two files, and a start names both, oldest first.
TEST(UnsavedNotesTest, EachRunKeepsOneFileOfItsOwnAndAStartNamesThemAll) {
    TempFolder temp;
    const FileLocation file = temp.Child("Notes.sqlite");
    WriteNoteTitles(file.NativePath(), {"Stored"});
    ::sleep(1); // the names carry the second they were begun in
    for (const std::string run : {"first", "second"}) {
        const std::string answer = InChild([&] {
            for (const std::string note : {"one", "two"}) {
                NoteList notes;
                notes.Append(std::make_shared<Note>());
                notes.At(0)->Title = run + " run, note " + note;
                if (auto failed = UnsavedNotes::Write(file, notes))
                    return *failed;
            }
            return std::string("written");
        });
        ASSERT_EQ(answer, "written");
    }

    const Titles names = FolderEntries(temp.Location(), "Notes.sqlite.unsaved-");
    ASSERT_EQ(names.size(), 2u);
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(temp.Child(name).NativePath());
    EXPECT_EQ(UnsavedNotes::Untold(file), paths);
    EXPECT_EQ(QuerySql(paths[0], "SELECT Title FROM Note"), Titles{"first run, note two"});
    EXPECT_EQ(QuerySql(paths[1], "SELECT Title FROM Note"), Titles{"second run, note two"});

    // Another program's write to the notes file tells nobody of them (where the file system keeps
    // when files were made; elsewhere the file's last change has to do); once the program has
    // written it again, no run's notes are waiting unsaid.
    ::sleep(1);
    if (temp.KeepsBirthTimes()) {
        RunSql(file.NativePath(), "INSERT INTO Note (Title) VALUES ('From another program')");
        EXPECT_EQ(UnsavedNotes::Untold(file), paths);
    }
    NoteList notes;
    ASSERT_EQ(NoteStore::Load(file, notes), std::nullopt);
    ASSERT_EQ(NoteStore::Rewrite(file, notes), std::nullopt);
    EXPECT_EQ(UnsavedNotes::Untold(file), Titles{});
}

} // namespace
