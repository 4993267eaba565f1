#include "platform/system/Shell.h"
#include "support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Waits for the started program to leave its mark; generous, since a busy machine may be slow.
bool AppearsSoon(const FileLocation& file) {
    for (int tries = 0; tries < 400; ++tries) {
        if (file.Exists())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

} // namespace

TEST(Shell, StartsTheProgramWithItsArgumentsAsTheyAreAndDoesNotWaitForIt) {
    TempFolder folder;
    const FileLocation go = folder.Child("go");
    const FileLocation done = folder.Child("done");
    // The program waits for a file that appears only after Run has returned.
    RunShellCommand({"sh", "-c", "while [ ! -e \"$1\" ]; do sleep 0.02; done; touch \"$2\"", "sh",
                     go.NativePath(), done.NativePath()});
    WriteFileBytes(go, "");
    EXPECT_TRUE(AppearsSoon(done));

    // A shell would have split, substituted or unquoted this name; the file bears it whole.
    const FileLocation odd = folder.Child("a \"b\" $(echo x) `echo y` 'c' \\.html");
    RunShellCommand({"touch", odd.NativePath()});
    EXPECT_TRUE(AppearsSoon(odd));
}

TEST(Shell, AProgramThatCannotBeStartedIsNoError) {
    EXPECT_NO_THROW(RunShellCommand({"brevant-no-such-viewer", "/tmp/x.html"}));
    EXPECT_NO_THROW(RunShellCommand({}));
}
