/*
 * Checks that OpenTextWriter replaces an existing file with exactly the bytes written, WriteLine
 * adding LineEnd (a single newline here), and that failures raise IoError carrying errno, either
 * at the open or only at Close.
 */
#include "platform/system/IoError.h"
#include "platform/system/TextWriter.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(TextWriter, ReplacesTheFileWithWhatIsWritten) {
    TempFolder temp;
    const FileLocation file = temp.Child("out.txt");
    // The old content is longer than the new, so any bytes left behind would show after "tail".
    WriteFileBytes(file, "old content that is longer\n");
    TextWriter writer = OpenTextWriter(file);
    writer.WriteLine("Zo\xC3\xAB");
    writer.Write("tail");
    writer.Close();
    EXPECT_EQ(ReadFileBytes(file), "Zo\xC3\xAB" + LineEnd() + "tail");
    EXPECT_EQ(LineEnd(), "\n");
}

TEST(TextWriter, FailsWithErrno) {
    TempFolder temp;
    try {
        // A missing parent folder makes the open itself fail.
        OpenTextWriter(temp.Child("no/such.txt"));
        FAIL();
    } catch (const IoError& error) {
        EXPECT_EQ(error.Number(), ENOENT);
    }
    // /dev/full takes the open but refuses the bytes; Close is where that shows.
    TextWriter writer = OpenTextWriter(FileLocation("/dev/full"));
    writer.WriteLine("x");
    try {
        writer.Close();
        FAIL();
    } catch (const IoError& error) {
        EXPECT_EQ(error.Number(), ENOSPC);
    }
}
