/*
 * Tests FileLocation: splitting a path into parent and name, joining children, making and removing
 * folders, and copying files. Each failure is expected to surface as an IoError that carries the
 * errno value and a message naming the path.
 */
#include "platform/system/FileLocation.h"
#include "platform/system/IoError.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <gtest/gtest.h>

// A trailing slash is dropped before splitting, and the parent of "/" is "/" with an empty name.
TEST(FileLocation, WalksThePath) {
    struct Case {
        const char* path;
        const char* parent;
        const char* name;
    } const cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt"},
        {"/a/b/", "/a", "b"},
        {"/a", "/", "a"},
        {"/", "/", ""},
    };
    for (const Case& c : cases) {
        const FileLocation location(c.path);
        EXPECT_EQ(location.Parent().NativePath(), c.parent) << c.path;
        EXPECT_EQ(location.Name(), c.name) << c.path;
    }
    EXPECT_EQ(FileLocation("/a").Child("b c").NativePath(), "/a/b c");
    // Joining onto the root adds no second slash.
    EXPECT_EQ(FileLocation("/").Child("x").NativePath(), "/x");
}

TEST(FileLocation, CreatesAndRemovesFolders) {
    TempFolder temp;
    const FileLocation folder = temp.Child("made");
    EXPECT_FALSE(folder.Exists());
    folder.CreateAsFolder();
    EXPECT_TRUE(folder.IsFolder());
    // Creating a folder that already exists does not throw.
    folder.CreateAsFolder(); // already there: still fine
    folder.Remove();
    EXPECT_FALSE(folder.Exists());
}

TEST(FileLocation, FailuresCarryErrnoAndThePath) {
    TempFolder temp;
    const FileLocation file = temp.Child("plain");
    WriteFileBytes(file, "x");
    struct Case {
        const char* what;
        std::function<void()> run;
        int number;
    } const cases[] = {
        {"folder over a file", [&] { file.CreateAsFolder(); }, EEXIST},
        {"folder without parent", [&] { temp.Child("no/such").CreateAsFolder(); }, ENOENT},
        {"remove missing", [&] { temp.Child("gone").Remove(); }, ENOENT},
        {"copy missing", [&] { temp.Child("gone").CopyFileTo(temp.Child("to")); }, ENOENT},
        {"copy onto existing", [&] { file.CopyFileTo(file); }, EEXIST},
    };
    // Each case must throw an IoError with the listed errno, and its message must contain the temp
    // folder's path.
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.Number(), c.number) << c.what;
            EXPECT_NE(std::string(error.what()).find(temp.Location().NativePath()),
                      std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(ReadFileBytes(file), "x"); // a copy onto itself must not truncate it
}

TEST(FileLocation, CopiesBytesAndLeavesNothingHalfWritten) {
    TempFolder temp;
    // 200000 bytes of i*7 taken modulo 256 include zero bytes and every byte value; for example i
    // = 37 gives 259, stored as 3.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    const FileLocation source = temp.Child("source");
    WriteFileBytes(source, bytes);
    source.CopyFileTo(temp.Child("copy"));
    EXPECT_EQ(ReadFileBytes(temp.Child("copy")), bytes);

    // A folder opens but cannot be read: the copy fails after making its target.
    const FileLocation folder = temp.Child("folder");
    folder.CreateAsFolder();
    EXPECT_THROW(folder.CopyFileTo(temp.Child("partial")), IoError);
    // The target that the failed copy made is removed again.
    EXPECT_FALSE(temp.Child("partial").Exists());
}
