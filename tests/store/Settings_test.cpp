/*
 * Exercises Settings::Read and Settings::Write on a file in a fresh temporary folder, then on the
 * default file found through XDG_DATA_HOME. Read gives the trimmed first line, no name for a
 * missing or empty file, and an error text when reading fails. Write replaces the file with one
 * trimmed line and a line end. Failures are checked by their message's start and a number in
 * parentheses, and a failed write must leave the old file and no stray file behind.
 */
#include "platform/system/Text.h"
#include "store/Settings.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    TempFolder temp;
    // The fixture is made anew for each test, so the file starts absent in an empty folder.
    FileLocation file = temp.Child("DidorazaVodivivo.txt");
};

} // namespace

TEST_F(SettingsTest, ReadsTheTrimmedFirstLine) {
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // none: no file
        std::optional<std::string> name;  // none: the window is not to be reached
    } const cases[] = {
        {"missing", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt},
        {"blank first line", "   \n", ""},
        {"only a line end", "\n", ""},
        {"several lines", "  Ann Lee \nBob\n", "Ann Lee"},
        {"no line end", "Ann", "Ann"},
        {"crlf", "Ann\r\n", "Ann"},
        {"Latin-1, kept as its bytes", " Jos\xE9\n", "Jos\xE9"},
    };
    // The one file is reused across cases, so each first unlinks it; with no bytes it stays
    // absent, which is the "missing" case.
    for (const Case& c : cases) {
        ::unlink(file.NativePath().c_str());
        if (c.bytes)
            WriteFileBytes(file, *c.bytes);
        // "  Ann Lee \nBob\n" keeps the first line only and trims both ends to "Ann Lee"; an empty
        // file gives no name, but "\n" gives an empty one.
        const SettingsRead read = Settings::Read(file);
        EXPECT_EQ(read.Name, c.name) << c.what;
        EXPECT_EQ(read.Error, std::nullopt) << c.what;
    }
}

TEST_F(SettingsTest, WritesOneTrimmedLine) {
    struct Case {
        const char* name;
        const char* bytes;
    } const cases[] = {
        {"  Ann Lee  ", "Ann Lee\n"}, {"", "\n"}, {" \t ", "\n"}, {"Jos\xE9", "Jos\xE9\n"}};
    // Two old lines are there first, so the first case shows that Write replaces the file rather
    // than appending.
    WriteFileBytes(file, "old\nlines\n");
    for (const Case& c : cases) {
        EXPECT_EQ(Settings::Write(file, c.name), std::nullopt);
        EXPECT_EQ(ReadFileBytes(file), c.bytes);
        // Reading back gives the trimmed name, so " \t " returns as an empty name, not as no name.
        EXPECT_EQ(Settings::Read(file).Name, TrimText(c.name));
    }
}

TEST_F(SettingsTest, FailuresGiveMessageAndNumber) {
    file.CreateAsFolder(); // can be opened, but neither read nor replaced
    const SettingsRead read = Settings::Read(file);
    EXPECT_EQ(read.Name, std::nullopt);
    ASSERT_TRUE(read.Error);
    EXPECT_EQ(read.Error->rfind("Error reading settings: cannot read ", 0), 0u) << *read.Error;
    // The message ends with the system's error text and then the number in parentheses, here
    // EISDIR's text followed by " (21)".
    EXPECT_NE(read.Error->find(std::string(": ") + std::strerror(EISDIR) + " (21)"),
              std::string::npos)
        << *read.Error;

    const auto written = Settings::Write(file, "Ann");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->rfind("Error saving notes: cannot replace ", 0), 0u) << *written;
    EXPECT_NE(written->find(std::string(": ") + std::strerror(EISDIR) + " (21)"), std::string::npos)
        << *written;
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFile) {
    WriteFileBytes(file, "Ann\n");
    // The size limit is set in a child process so it ends with the child instead of staying on the
    // test process.
    const std::string message = InChild([&] {
        LimitFileSize(0); // no file may grow at all, as on a full disk
        return Settings::Write(file, "Bob").value_or("no message");
    });

    EXPECT_EQ(message.rfind("Error saving notes: cannot write ", 0), 0u) << message;
    EXPECT_NE(message.find("(27)"), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(file), "Ann\n");
    // Only the settings file itself may remain in the folder.
    EXPECT_EQ(FolderEntries(temp.Location()).size(), 1u) << "no temporary file is left";
}

TEST_F(SettingsTest, DataFolderThatCannotBeMade) {
    const ScopedEnvironment xdg("XDG_DATA_HOME", temp.Child("data").NativePath());
    temp.Child("data").CreateAsFolder();
    // A plain file stands where the data folder's parent must be made, so making the folder fails
    // for both Read and Write.
    WriteFileBytes(temp.Child("data").Child("Brevant\xE2\x80\x91Software"), "in the way");

    const SettingsRead read = Settings::Read();
    EXPECT_EQ(read.Name, std::nullopt);
    ASSERT_TRUE(read.Error);
    EXPECT_EQ(read.Error->rfind("Could not create the data folder: ", 0), 0u) << *read.Error;

    const auto written = Settings::Write("Ann");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->rfind("Error saving notes: ", 0), 0u) << *written;
    EXPECT_NE(written->find("(17)"), std::string::npos) << *written;
}

TEST_F(SettingsTest, RoundTripThroughTheDataFolder) {
    const ScopedEnvironment xdg("XDG_DATA_HOME", temp.Child("data").NativePath());
    // A fresh data home holds no settings yet, so no name comes back.
    EXPECT_EQ(Settings::Read().Name, std::nullopt);
    EXPECT_EQ(Settings::Write("  Zo\xC3\xAB  "), std::nullopt);
    EXPECT_EQ(Settings::Read().Name, "Zo\xC3\xAB");
}
