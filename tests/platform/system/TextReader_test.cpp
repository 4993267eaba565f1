/*
 * Checks that OpenTextReader splits a file's bytes into lines and reports failures as IoError
 * carrying errno. ReadAll drives a reader the way callers do: AtEnd before each ReadLine, then
 * Close. The cases pin the edges: an empty file gives no lines, a lone newline gives one empty
 * line, CRLF is stripped, a leading byte order mark is dropped and an invalid byte becomes U+FFFD.
 */
#include "platform/system/IoError.h"
#include "platform/system/TextReader.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <vector>

namespace {

// AtEnd is asked before every ReadLine, so an empty file yields an empty list and a last line
// without a newline is still returned.
std::vector<std::string> ReadAll(const FileLocation& file) {
    TextReader reader = OpenTextReader(file);
    std::vector<std::string> lines;
    while (!reader.AtEnd())
        lines.push_back(reader.ReadLine());
    reader.Close();
    return lines;
}

} // namespace

TEST(TextReader, ReadsLines) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string bytes;
        Lines lines;
    } const cases[] = {
        {"", {}},
        {"\n", {""}},
        {"one\ntwo\n", {"one", "two"}},
        {"no end", {"no end"}},
        {"crlf\r\nnext", {"crlf", "next"}},
        {"\xEF\xBB\xBFmark\n", {"mark"}},
        {"Zo\xC3\xAB \xE2\x80\x91 \xF0\x9F\x98\x80\n",
         {"Zo\xC3\xAB \xE2\x80\x91 \xF0\x9F\x98\x80"}},
        {"bad \xFF byte\n", {"bad \xEF\xBF\xBD byte"}},
    };
    TempFolder temp;
    // The same file is rewritten for each case; the case's bytes go with any failure message.
    for (const Case& c : cases) {
        WriteFileBytes(temp.Child("f.txt"), c.bytes);
        EXPECT_EQ(ReadAll(temp.Child("f.txt")), c.lines) << c.bytes;
    }
}

TEST(TextReader, FailsWithErrno) {
    TempFolder temp;
    try {
        OpenTextReader(temp.Child("missing.txt"));
        FAIL();
    } catch (const IoError& error) {
        EXPECT_EQ(error.Number(), ENOENT);
    }
    // A folder opens but cannot be read.
    try {
        // Opening a folder succeeds, and EISDIR comes only from the first read that AtEnd causes,
        // so both calls sit inside the try.
        TextReader reader = OpenTextReader(temp.Location());
        reader.AtEnd();
        FAIL();
    } catch (const IoError& error) {
        EXPECT_EQ(error.Number(), EISDIR);
    }
}
