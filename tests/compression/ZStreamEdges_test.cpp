// The stream classes at the edges of what they own and can tell: what stands at a writer's
// destination, a host that cannot make a text, a file whose close fails, positions and sizes
// past 32 bits, and a Buffer with no room.

#include "TessalyFixture.h"
#include "compression/ZStream.h"
#include "support/ChildProcess.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file type bits of what stands at the path, without following a link; 0 when nothing does.
mode_t KindAt(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace

class ZStreamEdgesTest : public LoadedTessalyTest {
protected:
    void TearDown() override {
        Host().LimitServiceStrings(-1);
        TessalyTest::TearDown();
    }

    HeldObject WriterOn(const std::string& path) {
        return HostNew("ZStreamWriter", decl::WriterToFile, NewHostFileLocation(path));
    }

    // The layer under a stream, reached as the host lays instances out, to stand in for one that
    // has come a long way without pushing gigabytes through a test.
    tessaly::gz_stream* LayerOf(HostObject stream) {
        const uint64_t offset = Host().ClassByName("ZStream")->dataOffset;
        return reinterpret_cast<tessaly::ZStreamData*>(reinterpret_cast<char*>(stream) + offset)
            ->gz;
    }
};

TEST_F(ZStreamEdgesTest, AWriterRefusesWhatIsNoRegularWritableFileAndLeavesItAsItWas) {
    const std::string fifo = TempPath("fifo"), folder = TempPath("folder"),
                      locked = TempPath("locked");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    WriteFile(locked, "keep me");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);

    for (const std::string& path : {fifo, folder, locked}) {
        const mode_t kind = KindAt(path);
        HeldObject zw = WriterOn(path);
        EXPECT_EQ(LastError(zw.Get()), 1) << path;
        HostCall(zw.Get(), decl::Write, "never written");
        HostCall(zw.Get(), decl::Close);
        EXPECT_EQ(KindAt(path), kind) << path;
    }
    // A read-only file is refused even to a process that could write it anyway (root).
    EXPECT_EQ(ReadFile(locked), "keep me");
    struct stat st;
    ASSERT_EQ(stat(locked.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(ZStreamEdgesTest, AWriterOnALinkWritesThroughItToItsTarget) {
    const std::string target = TempPath("target.gz"), link = TempPath("link.gz");
    WriteFile(target, "old contents, longer than what replaces them");
    ASSERT_EQ(symlink("target.gz", link.c_str()), 0);
    {
        HeldObject zw = WriterOn(link);
        EXPECT_EQ(LastError(zw.Get()), 0);
        HostCall(zw.Get(), decl::Write, "new");
        HostCall(zw.Get(), decl::Close);
        EXPECT_EQ(LastError(zw.Get()), 0);
    }
    EXPECT_EQ(KindAt(link), S_IFLNK);
    EXPECT_EQ(Shell("gzip -t '" + target + "'"), 0);
    EXPECT_EQ(ReadFile(target), Compress("new"));
}

TEST_F(ZStreamEdgesTest, ABlockTheHostCannotHandOverIsAFailedWrite) {
    const std::string text = MixedText(200000, 6);
    // Texts beyond 1,000 bytes cannot be made: the header goes out, the first block does not.
    Host().LimitServiceStrings(1000);
    std::string sink;
    HeldObject zw = HostNew("ZStreamWriter", decl::WriterToObject, NewHostWriterInto(sink));
    EXPECT_EQ(LastError(zw.Get()), 0);
    bool refused = false;
    for (size_t at = 0; at < text.size(); at += 20000) {
        HostCall(zw.Get(), decl::Write, text.substr(at, 20000));
        refused = refused || LastError(zw.Get()) == 1;
    }
    EXPECT_TRUE(refused);
    HostCall(zw.Get(), decl::Close);
    EXPECT_EQ(LastError(zw.Get()), -1);
    EXPECT_EQ(sink, Compress("").substr(0, 10)); // nothing after the block that was lost
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "UncompressedSize"), 0);

    // No text at all: even the header is lost, so the writer fails from the start.
    Host().LimitServiceStrings(0);
    std::string none;
    HeldObject mute = HostNew("ZStreamWriter", decl::WriterToObject, NewHostWriterInto(none));
    EXPECT_EQ(LastError(mute.Get()), -1);
    HostCall(mute.Get(), decl::Write, "text");
    EXPECT_EQ(LastError(mute.Get()), 1);
    HostCall(mute.Get(), decl::Close);
    EXPECT_EQ(LastError(mute.Get()), -1);
    EXPECT_EQ(none, "");
}

TEST_F(ZStreamEdgesTest, AFailedCloseOfTheFileKeepsTheOldSizes) {
    const std::string text = MixedText(5000, 8);
    const std::string whole = Compress(text);
    const std::string path = TempPath("full.gz");
    // Room for all but the final block and trailer (10 bytes), which only the file's close
    // writes out: the disk fills up just then.
    const std::string answer = InChild([&] {
        LimitFileSize(whole.size() - 10);
        HeldObject zw = WriterOn(path);
        HostCall(zw.Get(), decl::Write, text);
        HostCall(zw.Get(), decl::Close);
        return std::to_string(LastError(zw.Get())) + " " +
               std::to_string(HostGet<int64_t>(zw.Get(), "UncompressedSize")) + " " +
               std::to_string(HostGet<int64_t>(zw.Get(), "CompressedSize")) + " " +
               std::to_string(HostGet<uint32_t>(zw.Get(), "CRC"));
    });
    EXPECT_EQ(answer, "-1 0 0 0");
    EXPECT_EQ(ReadFile(path), whole.substr(0, whole.size() - 10));
}

TEST_F(ZStreamEdgesTest, SeeksBeyond32BitsAreRefusedWithoutMoving) {
    const std::string text = MixedText(1000, 4);
    HeldObject zr = ReaderOver(Compress(text));
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), text.substr(0, 10));
    for (int64_t offset : {(int64_t(1) << 32) + 200, int64_t(INT32_MAX) + 1, -(int64_t(1) << 32)}) {
        for (bool relative : {false, true}) {
            HostCall(zr.Get(), decl::Seek, offset, relative);
            EXPECT_EQ(LastError(zr.Get()), -1) << offset;
            EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), 10);
        }
    }
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), text.substr(10, 10));

    std::string sink;
    HeldObject zw = HostNew("ZStreamWriter", decl::WriterToObject, NewHostWriterInto(sink));
    HostCall(zw.Get(), decl::Seek, (int64_t(1) << 32) + 200, false);
    EXPECT_EQ(LastError(zw.Get()), -1);
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "UncompressedSize"), 0); // no zeros written
}

TEST_F(ZStreamEdgesTest, AReaderPast2GiBOfASparseFileAnswersMinusOneButKeepsReading) {
    // 2 GiB and a bit of plain data, nearly all a hole, with a mark where 31 bits run out.
    const std::string path = TempPath("sparse");
    const int64_t edge = INT32_MAX;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "ABCDEFGH", 8, edge - 4), 8);
    ASSERT_EQ(ftruncate(fd, edge + 4096), 0);
    close(fd);

    HeldObject zr = HostNew("ZStreamReader", decl::ReaderFromFile, NewHostFileLocation(path));
    HostCall(zr.Get(), decl::Seek, edge - 4, false);
    EXPECT_EQ(LastError(zr.Get()), edge - 4);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 4).Str(), "ABCD");
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), edge);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 4).Str(), "EFGH");
    EXPECT_EQ(LastError(zr.Get()), 0);
    // 2^31 + 3 does not fit: -1 and a status, never a wrapped number.
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), -1);
    EXPECT_EQ(LastError(zr.Get()), -2);
    HostCall(zr.Get(), decl::Seek, 1, true);
    EXPECT_EQ(LastError(zr.Get()), -1);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 3).Str(), std::string(3, '\0'));
    EXPECT_EQ(LastError(zr.Get()), 0);
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "CompressedBytesRead"), edge + 7);
    // Back to where positions fit again.
    HostCall(zr.Get(), decl::Seek, edge - 2, false);
    EXPECT_EQ(LastError(zr.Get()), edge - 2);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 2).Str(), "CD");
}

TEST_F(ZStreamEdgesTest, AWriterPast32BitsAnswersSizesThatFitAndMinusOneForTheRest) {
    const uint64_t threeBillion = 3000000000u, pastFourGiB = (uint64_t(1) << 32) + 5;
    std::string sink;
    HeldObject zw = HostNew("ZStreamWriter", decl::WriterToObject, NewHostWriterInto(sink));
    HostCall(zw.Get(), decl::Write, "abc");
    LayerOf(zw.Get())->stream.total_in = threeBillion;
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "Position"), -1);
    EXPECT_EQ(LastError(zw.Get()), -2);
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "UncompressedSize"), int64_t(threeBillion));
    HostCall(zw.Get(), decl::Seek, 10, true); // would end past 2^31 - 1
    EXPECT_EQ(LastError(zw.Get()), -1);
    HostCall(zw.Get(), decl::Close);
    EXPECT_EQ(LastError(zw.Get()), 0);
    // The size after closing is the one seen while open, not a negative 32-bit reading of it.
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "UncompressedSize"), int64_t(threeBillion));
    EXPECT_EQ(sink.substr(sink.size() - 8), Le32(Crc32("abc")) + Le32(uint32_t(threeBillion)));

    std::string big;
    HeldObject far = HostNew("ZStreamWriter", decl::WriterToObject, NewHostWriterInto(big));
    HostCall(far.Get(), decl::Write, "abc");
    LayerOf(far.Get())->stream.total_in = pastFourGiB;
    EXPECT_EQ(HostGet<int64_t>(far.Get(), "UncompressedSize"), -1);
    EXPECT_EQ(LastError(far.Get()), -2);
    HostCall(far.Get(), decl::Close);
    EXPECT_EQ(LastError(far.Get()), 0);
    EXPECT_EQ(HostGet<int64_t>(far.Get(), "UncompressedSize"), -1);
    EXPECT_EQ(LastError(far.Get()), -2);
    EXPECT_EQ(HostGet<uint32_t>(far.Get(), "CRC"), Crc32("abc"));
    // The trailer holds the length modulo 2^32, as gzip defines it.
    EXPECT_EQ(big.substr(big.size() - 4), Le32(5));
}

TEST_F(ZStreamEdgesTest, AnEmptyBufferIsRefusedNotTakenForTheEnd) {
    const std::string text = MixedText(3000, 2);
    HeldObject empty = NewHostMemoryBlock(0);
    HeldObject zr = HostNew("ZStreamReader", decl::ReaderFromObjectWithBuffer,
                            NewHostReaderOver(Compress(text)), empty);
    std::vector<int64_t> counts;
    HostCall(zr.Get(), decl::Bind,
             NewHostBlockWriter([&](int64_t count) { counts.push_back(count); }));
    EXPECT_EQ(HostCall<int64_t>(zr.Get(), decl::ReadBlock), -2);
    EXPECT_EQ(LastError(zr.Get()), -2);
    HostCall(zr.Get(), decl::ProcessBoundBlock);
    EXPECT_EQ(counts, std::vector<int64_t>{-2});
    EXPECT_FALSE(HostCall<bool>(zr.Get(), decl::EOF_));
    // Nothing was taken from the data.
    EXPECT_TRUE(ReadAll(zr.Get()) == text);
}
