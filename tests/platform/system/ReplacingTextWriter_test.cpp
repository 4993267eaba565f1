/*
 * Tests ReplacingTextWriter, which collects text for a location and changes the file only on
 * Commit. A committed write keeps the replaced file's permission bits and follows symbolic links
 * to the file they name, even one not made yet. A writer destroyed without Commit leaves the old
 * file and no other entry in the folder, and constructing one in a missing folder throws IoError.
 */
#include "platform/system/IoError.h"
#include "platform/system/ReplacingTextWriter.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

// stat follows links, so for a link this reports the target's bits; 07777 keeps the permission and
// special bits.
mode_t ModeOf(const FileLocation& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.NativePath().c_str(), &status), 0) << file.NativePath();
    return status.st_mode & 07777;
}

// lstat does not follow links, so this reports whether the path itself is a link.
bool IsLink(const FileLocation& file) {
    struct stat status {};
    return ::lstat(file.NativePath().c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

// Every report file is written through this one step: a file it replaces keeps its access, a
// link keeps pointing where it did (also to a file not made yet), and the written bytes end up
// in the file the link names.
TEST(ReplacingTextWriterTest, ReplacingKeepsTheAccessAndFollowsLinks) {
    struct Case {
        const char* name;
        // Sets up the folder; answers the location the writer is given.
        std::function<FileLocation(const TempFolder&)> setUp;
        const char* written; // the file that ends up holding the bytes
        mode_t mode;
    };
    // With umask 022 a newly created file gets 0666 & ~022 = 0644; the old mask is restored after
    // the loop.
    const mode_t mask = ::umask(022);
    const Case cases[] = {
        {"a new file gets the usual access",
         [](const TempFolder& f) { return f.Child("new.xlsx"); }, "new.xlsx", 0644},
        {"a private file stays private",
         [](const TempFolder& f) {
             WriteFileBytes(f.Child("own.xlsx"), "old");
             ::chmod(f.Child("own.xlsx").NativePath().c_str(), 0600);
             return f.Child("own.xlsx");
         },
         "own.xlsx", 0600},
        {"a link to a file in another folder",
         [](const TempFolder& f) {
             ::mkdir(f.Child("real").NativePath().c_str(), 0755);
             WriteFileBytes(f.Child("real").Child("target.xlsx"), "old");
             ::chmod(f.Child("real").Child("target.xlsx").NativePath().c_str(), 0640);
             ::symlink("real/target.xlsx", f.Child("link.xlsx").NativePath().c_str());
             return f.Child("link.xlsx");
         },
         "real/target.xlsx", 0640},
        {"a link to a link",
         [](const TempFolder& f) {
             WriteFileBytes(f.Child("last.xlsx"), "old");
             ::chmod(f.Child("last.xlsx").NativePath().c_str(), 0604);
             ::symlink(f.Child("last.xlsx").NativePath().c_str(),
                       f.Child("middle.xlsx").NativePath().c_str());
             ::symlink("middle.xlsx", f.Child("first.xlsx").NativePath().c_str());
             return f.Child("first.xlsx");
         },
         "last.xlsx", 0604},
        {"a link to a file not made yet",
         [](const TempFolder& f) {
             ::symlink("later.xlsx", f.Child("early.xlsx").NativePath().c_str());
             return f.Child("early.xlsx");
         },
         "later.xlsx", 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const FileLocation location = c.setUp(folder);
        const bool link = IsLink(location);
        {
            ReplacingTextWriter writer(location);
            writer.Write("new ");
            // The length form writes the embedded NUL; 4 bytes and then 7 give the 11 checked
            // below.
            writer.Write("bytes\0!", 7);
            writer.Commit();
        }
        // c.written is relative to the case's folder, matching where each setUp put the real file.
        const FileLocation written(folder.Location().NativePath() + "/" + c.written);
        EXPECT_EQ(ReadFileBytes(written), std::string("new bytes\0!", 11));
        EXPECT_EQ(ModeOf(written), c.mode);
        // The given location stays a link if it was one, rather than being replaced by a plain
        // file.
        EXPECT_EQ(IsLink(location), link);
    }
    ::umask(mask);
}

TEST(ReplacingTextWriterTest, AnUncommittedWriterLeavesTheFileAsItWasAndNothingBeside) {
    TempFolder folder;
    const FileLocation file = folder.Child("report.html");
    WriteFileBytes(file, "the old report");
    {
        ReplacingTextWriter writer(file);
        // The writer leaves scope without Commit.
        writer.WriteLine("half of the new one");
    }
    EXPECT_EQ(ReadFileBytes(file), "the old report");
    // Only the original file remains, so no temporary entry is left beside it.
    EXPECT_EQ(FolderEntries(folder.Location()), Strings{"report.html"});
    // A parent folder that does not exist makes the constructor itself throw.
    EXPECT_THROW(ReplacingTextWriter(folder.Child("missing").Child("report.html")), IoError);
}
