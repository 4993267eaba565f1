// The gz-file layer's own operations that no stream member reaches: seeking from the end, the
// character and formatted helpers, rewinding, parameters and error texts. They run on stdio
// files, so the host is not involved.

#include "compression/GzFile.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Streams on files never call the host.
namespace gzhost {
// Runs the gz layer's functions directly on temporary stdio files, with the gzhost hooks stubbed
// to answer null or false. Each test gets a fresh file from mkstemp in SetUp, deleted in TearDown;
// Write fills it with one gzip member through ez_open, ezwrite and ezclose, and OpenRead opens the
// same path for reading. Tests check return codes, the text read back, positions and error texts,
// and close each stream they open.
String BuildString(const void*, size_t) {
    return nullptr;
}
void ReleaseString(String) {}
bool StringBytes(String, const char**, size_t*) {
    return false;
}
ReadMethod FindRead(Object) {
    return nullptr;
}
LastErrorMethod FindLastError(Object) {
    return nullptr;
}
} // namespace gzhost

using namespace tessaly;

class GzLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkstemp replaces XXXXXX with a unique suffix and creates the file; the descriptor is
        // closed at once because the layer opens the file by path.
        char pattern[] = "/tmp/tessaly-layer-XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = pattern;
    }
    void TearDown() override { unlink(path_.c_str()); }

    // Writes the text through the layer; answers ezclose's result.
    int32_t Write(const std::string& text, const char* mode = "wb") {
        // Tests treat an ezclose result of 0 as a member finished without error.
        gz_stream* s = ez_open(path_.c_str(), mode, nullptr, nullptr, nullptr, true);
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(ezwrite(s, text.data(), uint32_t(text.size())), int32_t(text.size()));
        return ezclose(s, nullptr, nullptr, nullptr);
    }
    gz_stream* OpenRead() { return ez_open(path_.c_str(), "rb", nullptr, nullptr, nullptr, true); }

    std::string path_;
};

// A null path or mode, and a mode of only "b" with no direction letter, are refused; a null stream
// gives -2, zlib's Z_STREAM_ERROR, from read, write and close, -1 from seek and 0 from eof.
TEST_F(GzLayerTest, OpenRefusesMissingTextsAndModesWithoutDirection) {
    EXPECT_EQ(ez_open(nullptr, "rb", nullptr, nullptr, nullptr, true), nullptr);
    EXPECT_EQ(ez_open(path_.c_str(), nullptr, nullptr, nullptr, nullptr, true), nullptr);
    EXPECT_EQ(ez_open(path_.c_str(), "b", nullptr, nullptr, nullptr, true), nullptr);
    EXPECT_EQ(ezread(nullptr, nullptr, 1), -2);
    EXPECT_EQ(ezwrite(nullptr, "x", 1), -2);
    EXPECT_EQ(ezclose(nullptr, nullptr, nullptr, nullptr), -2);
    EXPECT_EQ(ezseek(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(ezeof(nullptr), 0);
}

// After seeking to 3 and rewinding, one ezgetc moves the position to 1.
TEST_F(GzLayerTest, SeekFromTheEndIsNeverSupported) {
    ASSERT_EQ(Write("0123456789"), 0);
    gz_stream* s = OpenRead();
    EXPECT_EQ(ezseek(s, 0, SEEK_END), -1);
    EXPECT_EQ(ezseek(s, 3, SEEK_SET), 3);
    EXPECT_EQ(ezgetc(s), '3');
    EXPECT_EQ(gzrewind(s), 0);
    EXPECT_EQ(ezgetc(s), '0');
    EXPECT_EQ(eztell(s), 1);
    EXPECT_EQ(ezclose(s, nullptr, nullptr, nullptr), 0);
}

// fputs writes no gzip header, so the file is read as plain data; rewind must still reset eztell
// to 0.
TEST_F(GzLayerTest, RewindingPlainInputStartsItsPositionAgain) {
    FILE* f = fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("0123456789", f);
    fclose(f);
    gz_stream* s = OpenRead();
    char buf[4] = {};
    EXPECT_EQ(ezread(s, buf, 4), 4);
    EXPECT_EQ(gzrewind(s), 0);
    EXPECT_EQ(eztell(s), 0);
    EXPECT_EQ(ezread(s, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "012");
    EXPECT_EQ(eztell(s), 3);
    EXPECT_EQ(ezclose(s, nullptr, nullptr, nullptr), 0);
}

TEST_F(GzLayerTest, CharacterLineAndFormattedHelpers) {
    gz_stream* w = ez_open(path_.c_str(), "wb9", nullptr, nullptr, nullptr, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ezputc(w, 'A'), 'A');
    // "line one\n" and "line two\n" are 9 bytes each, 18 in all; "%d-%s\n" with 42 and "x" gives
    // "42-x\n", 5 bytes.
    EXPECT_EQ(ezputs(w, "line one\nline two\n"), 18);
    EXPECT_EQ(gzprintf(w, "%d-%s\n", 42, "x"), 5);
    EXPECT_EQ(gzprintf(w, "%s", ""), 0);
    // Output longer than the 4,096-byte buffer is cut.
    EXPECT_EQ(gzprintf(w, "%s", std::string(5000, 'z').c_str()), 4095);
    // The level drops from 9 to 1 between writes; the reads below show data from both levels comes
    // back.
    EXPECT_EQ(gzsetparams(w, 1, Z_DEFAULT_STRATEGY), Z_OK);
    EXPECT_EQ(ezputs(w, "end"), 3);
    uint32_t size = 0, compressed = 0, crc = 0;
    EXPECT_EQ(ezclose(w, &size, &compressed, &crc), 0);
    // 1 + 18 + 5 + 4095 + 3 = 4122 uncompressed bytes.
    EXPECT_EQ(size, 1u + 18 + 5 + 4095 + 3);

    gz_stream* r = OpenRead();
    // On a read stream, parameter changes and writes are refused.
    EXPECT_EQ(gzsetparams(r, 1, 0), Z_STREAM_ERROR);
    EXPECT_EQ(ezputc(r, 'x'), -1);
    char line[64];
    // 'A' was written without a newline, so the first line starts with it; a 5-byte buffer then
    // takes 4 characters plus the terminator.
    EXPECT_STREQ(ezgets(r, line, sizeof line), "Aline one\n");
    EXPECT_STREQ(ezgets(r, line, 5), "line");
    EXPECT_STREQ(ezgets(r, line, sizeof line), " two\n");
    EXPECT_STREQ(ezgets(r, line, sizeof line), "42-x\n");
    // A null buffer or a zero length returns nullptr without consuming data.
    EXPECT_EQ(ezgets(r, nullptr, 10), nullptr);
    EXPECT_EQ(ezgets(r, line, 0), nullptr);
    // Skips the 4095 z's: 1 + 18 + 5 = 24, plus 4095 gives 4119.
    EXPECT_EQ(ezseek(r, 4095, SEEK_CUR), 1 + 18 + 5 + 4095);
    // "end" has no newline, so ezgets returns it at the end of the data and the next call returns
    // nullptr.
    EXPECT_STREQ(ezgets(r, line, sizeof line), "end");
    EXPECT_EQ(ezgets(r, line, sizeof line), nullptr);
    EXPECT_EQ(ezgetc(r), -1);
    EXPECT_EQ(ezeof(r), 1);
    EXPECT_EQ(ezclose(r, nullptr, nullptr, nullptr), 0);
}

// Nothing written from no buffer, and nothing read into none, as zlib's own gz functions allow:
// the member's CRC still covers exactly its data, for gzip and for the layer reading it back.
TEST_F(GzLayerTest, NothingWrittenOrReadWithNoBufferLeavesTheMemberWhole) {
    gz_stream* w = ez_open(path_.c_str(), "wb", nullptr, nullptr, nullptr, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ezwrite(w, "Hello, ", 7), 7);
    EXPECT_EQ(ezwrite(w, nullptr, 0), 0);
    EXPECT_EQ(ezwrite(w, "world", 5), 5);
    uint32_t crc = 0;
    ASSERT_EQ(ezclose(w, nullptr, nullptr, &crc), 0);
    // The CRC covers only the 12 bytes of "Hello, world", so the empty write added nothing.
    EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>("Hello, world"), 12));
    EXPECT_EQ(std::system(("gzip -t '" + path_ + "' 2>&1").c_str()), 0);

    gz_stream* r = OpenRead();
    ASSERT_NE(r, nullptr);
    char text[32] = {};
    EXPECT_EQ(ezread(r, text, 5), 5);
    EXPECT_EQ(ezread(r, nullptr, 0), 0);
    // Asks for at most 26 bytes at text + 5, so the array's last byte stays 0 and the string is
    // terminated; 7 bytes remain.
    EXPECT_EQ(ezread(r, text + 5, sizeof text - 6), 7);
    EXPECT_STREQ(text, "Hello, world");
    EXPECT_EQ(ezread(r, text, 1), 0) << "the end, not a data error";
    EXPECT_EQ(ezclose(r, nullptr, nullptr, nullptr), 0);
}

TEST_F(GzLayerTest, ErrorTextsNameThePathAndZlibsMessage) {
    int status = 0;
    EXPECT_STREQ(tessaly::gzerror(nullptr, &status), "stream error");
    EXPECT_EQ(status, Z_STREAM_ERROR);

    FILE* f = fopen(path_.c_str(), "wb");
    // A header with a reserved flag bit is refused as soon as the stream opens.
    fputs("\x1f\x8b\x08\x20 header with a reserved flag", f);
    fclose(f);
    gz_stream* s = OpenRead();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(gzerror(s, &status)), path_ + ": data error");
    EXPECT_EQ(status, Z_DATA_ERROR);
    // Reading after the refused header fails with -1, and close reports Z_DATA_ERROR.
    EXPECT_EQ(ezread(s, &status, 1), -1);
    EXPECT_EQ(ezclose(s, nullptr, nullptr, nullptr), Z_DATA_ERROR);

    // An empty file opens at the stream end: gzerror reports it with Z_STREAM_END, yet close
    // answers 0.
    f = fopen(path_.c_str(), "wb");
    fclose(f);
    s = OpenRead();
    EXPECT_EQ(std::string(gzerror(s, &status)), path_ + ": stream end");
    EXPECT_EQ(status, Z_STREAM_END);
    EXPECT_EQ(ezclose(s, nullptr, nullptr, nullptr), 0);

    ASSERT_EQ(Write("fine"), 0);
    s = OpenRead();
    EXPECT_STREQ(gzerror(s, &status), "");
    EXPECT_EQ(status, Z_OK);
    EXPECT_EQ(ezclose(s, nullptr, nullptr, nullptr), 0);
}

TEST_F(GzLayerTest, StrategyAndLevelLettersStillWriteValidMembers) {
    // Each w mode rewrites the file with one 29-byte text; "ab" adds a second member after the one
    // "wbh" left, so 58 bytes are read.
    for (const char* mode : {"wb1", "wbf", "wbh", "ab"}) {
        ASSERT_EQ(Write("some text some text some text", mode), 0) << mode;
        gz_stream* r = OpenRead();
        char buf[64] = {};
        // "a" appends a second member to the file the previous mode wrote.
        EXPECT_EQ(ezread(r, buf, sizeof buf), mode[0] == 'a' ? 58 : 29) << mode;
        EXPECT_EQ(ezclose(r, nullptr, nullptr, nullptr), 0);
    }
}

TEST_F(GzLayerTest, AppendingCountsFromTheFilesEndAsItsPositionDoes) {
    ASSERT_EQ(Write("first member"), 0);
    FILE* f = fopen(path_.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fseeko(f, 0, SEEK_END);
    // size is the file's byte length after the first member.
    const int64_t size = ftello(f);
    fclose(f);

    gz_stream* s = ez_open(path_.c_str(), "ab", nullptr, nullptr, nullptr, true);
    ASSERT_NE(s, nullptr);
    // The new member's header follows what the file held.
    EXPECT_EQ(ezsource_count(s), size + 10);
    EXPECT_EQ(ezclose(s, nullptr, nullptr, nullptr), 0);
}
