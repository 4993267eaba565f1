/*
 * Tests how user folders are found from environment variables, each set only for the scope of a
 * ScopedEnvironment. AppDataFolder uses XDG_DATA_HOME when it is absolute, otherwise
 * $HOME/.local/share, and creates the folder. UserDesktopFolder prefers the desktop entry of
 * user-dirs.dirs, then ~/Desktop, then home, using only folders that exist. ExecutableLocation
 * names the running binary.
 */
#include "platform/system/Locations.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Locations, AppDataFolderFollowsXdgAndIsMade) {
    TempFolder temp;
    const ScopedEnvironment home("HOME", temp.Location().NativePath());
    {
        const std::string data = temp.Child("xdg/data").NativePath();
        const ScopedEnvironment xdg("XDG_DATA_HOME", data);
        // The result may be empty, so it is checked before it is dereferenced.
        ASSERT_TRUE(AppDataFolder());
        EXPECT_EQ(AppDataFolder()->NativePath(), data);
        struct stat info;
        ASSERT_EQ(::stat(data.c_str(), &info), 0);
        // The nested xdg/data folders did not exist beforehand, and the created folder has
        // permission bits 0700.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // A relative XDG_DATA_HOME is to be ignored, as is an empty one.
    for (const char* value : {"relative/data", ""}) {
        const ScopedEnvironment xdg("XDG_DATA_HOME", std::string(value));
        ASSERT_TRUE(AppDataFolder());
        EXPECT_EQ(AppDataFolder()->NativePath(), temp.Child(".local/share").NativePath());
        EXPECT_TRUE(AppDataFolder()->IsFolder());
    }
}

TEST(Locations, DesktopFolderFallsBackToHome) {
    TempFolder temp;
    const ScopedEnvironment home("HOME", temp.Location().NativePath());
    // nullopt unsets the variable, so the config file is read from $HOME/.config.
    const ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(UserDesktopFolder(), temp.Location());

    temp.Child("Desktop").CreateAsFolder();
    EXPECT_EQ(UserDesktopFolder(), temp.Child("Desktop"));

    temp.Child(".config").CreateAsFolder();
    WriteFileBytes(temp.Child(".config/user-dirs.dirs"),
                   "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    // $HOME in the file expands to the temp home, but the named folder is used only once it
    // exists.
    EXPECT_EQ(UserDesktopFolder(), temp.Child("Desktop")); // named, but not there
    temp.Child("Schreibtisch").CreateAsFolder();
    EXPECT_EQ(UserDesktopFolder(), temp.Child("Schreibtisch"));
}

TEST(Locations, ExecutableIsThisTestProgram) {
    // Holds only when the tests run from a binary named tests_platform.
    EXPECT_EQ(ExecutableLocation().Name(), "tests_platform");
    EXPECT_TRUE(ExecutableLocation().Parent().IsFolder());
}
