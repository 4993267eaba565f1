// The stream classes' own behaviour: constructions, block members and the pump, sizes and CRC,
// closed and failed streams, and the holds the instances keep on the objects they are given.

#include "TessalyFixture.h"

#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <zlib.h>

namespace {

// zlib's CRC-32 of the whole string, started from 0, which is the value the writer's CRC property
// is compared with.
uint32_t Crc(const std::string& s) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// Copies bytes to the start of the block. The fatal assertion returns only from this helper, so if
// it fails the caller carries on with an unfilled block.
void Fill(HostObject block, const std::string& bytes) {
    ASSERT_GE(HostMemoryBlockSize(block), int64_t(bytes.size()));
    memcpy(HostMemoryBlockBytes(block), bytes.data(), bytes.size());
}

} // namespace

using ZStreamTest = LoadedTessalyTest;

// Round trip through both ZStream constructors: the Boolean chooses writing or reading, and on
// objects the side not used is passed as null.
TEST_F(ZStreamTest, GeneralStreamWritesAndReadsOnFilesAndObjects) {
    const std::string text = MixedText(20000);
    const std::string path = TempPath("zstream.gz");
    {
        HeldObject zs = HostNew("ZStream", decl::StreamOnFile, NewHostFileLocation(path), true);
        HostCall(zs.Get(), decl::Write, text);
        HostCall(zs.Get(), decl::Close);
        EXPECT_EQ(LastError(zs.Get()), 0);
    }
    HeldObject fromFile = HostNew("ZStream", decl::StreamOnFile, NewHostFileLocation(path), false);
    EXPECT_TRUE(ReadAll(fromFile.Get()) == text);

    std::string sink;
    {
        HeldObject zs =
            HostNew("ZStream", decl::StreamOnObjects, true, NewHostWriterInto(sink), nullptr);
        HostCall(zs.Get(), decl::Write, text);
        HostCall(zs.Get(), decl::Close);
    }
    HeldObject fromObject =
        HostNew("ZStream", decl::StreamOnObjects, false, nullptr, NewHostReaderOver(sink));
    EXPECT_EQ(LastError(fromObject.Get()), 0);
    EXPECT_TRUE(ReadAll(fromObject.Get()) == text);
    EXPECT_EQ(HostGet<int64_t>(fromObject.Get(), "ErrorValue"), 0);
}

// While the writer is open, sizes, CRC and Position track the bytes written; after Close, sizes
// and CRC stay and Position reads 0.
TEST_F(ZStreamTest, SizesAndCrcWhileOpenAndAfterClose) {
    const std::string text = MixedText(100000);
    const std::string path = TempPath("sizes.gz");
    HeldObject zw = HostNew("ZStreamWriter", decl::WriterToFile, NewHostFileLocation(path));
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "UncompressedSize"), 0);
    HostCall(zw.Get(), decl::Write, text);
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "UncompressedSize"), int64_t(text.size()));
    EXPECT_EQ(HostGet<uint32_t>(zw.Get(), "CRC"), Crc(text));
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "Position"), int64_t(text.size()));
    HostCall(zw.Get(), decl::Close);
    EXPECT_EQ(LastError(zw.Get()), 0);

    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "UncompressedSize"), int64_t(text.size()));
    EXPECT_EQ(HostGet<uint32_t>(zw.Get(), "CRC"), Crc(text));
    // The deflate data only: the file less its 10-byte header and 8-byte trailer.
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "CompressedSize"), int64_t(ReadFile(path).size()) - 18);
    EXPECT_EQ(HostGet<int64_t>(zw.Get(), "Position"), 0);
}

// The old contents are not gzip, so they must be gone entirely, or the reader would not return
// just the new text.
TEST_F(ZStreamTest, WriterOnAFileReplacesItAndFailedOpensAnswerOne) {
    const std::string path = TempPath("old.gz");
    WriteFile(path, "old contents that are not gzip");
    {
        HeldObject zw = HostNew("ZStreamWriter", decl::WriterToFile, NewHostFileLocation(path));
        EXPECT_EQ(LastError(zw.Get()), 0);
        HostCall(zw.Get(), decl::Write, "new");
    }
    HeldObject zr = HostNew("ZStreamReader", decl::ReaderFromFile, NewHostFileLocation(path));
    EXPECT_EQ(ReadAll(zr.Get()), "new"); // the destructor closed the writer

    // A path in a missing folder, a missing file and a null location each fail at construction
    // with status 1.
    HeldObject missing = HostNew("ZStreamWriter", decl::WriterToFile,
                                 NewHostFileLocation(TempPath("no/such/folder.gz")));
    EXPECT_EQ(LastError(missing.Get()), 1);
    HeldObject noFile =
        HostNew("ZStreamReader", decl::ReaderFromFile, NewHostFileLocation(TempPath("absent")));
    EXPECT_EQ(LastError(noFile.Get()), 1);
    HeldObject none = HostNew("ZStreamReader", decl::ReaderFromFile, nullptr);
    EXPECT_EQ(LastError(none.Get()), 1);
    // A failed stream answers only its error value, sizes, Position 0 and EOF false.
    HostCall(noFile.Get(), decl::Seek, 5, false);
    // Seek on the failed stream sets no position: Position stays 0 and LastError now reads 0.
    EXPECT_EQ(LastError(noFile.Get()), 0);
    EXPECT_EQ(HostGet<int64_t>(noFile.Get(), "Position"), 0);
    EXPECT_FALSE(HostCall<bool>(noFile.Get(), decl::EOF_));
    EXPECT_EQ(HostCall<int64_t>(noFile.Get(), decl::ReadBlock), 0);
}

// An object lacking Read, here a block writer, is refused as the reader. The message the library
// prints to stdout is compared byte for byte, so changing that text breaks this test.
TEST_F(ZStreamTest, ReaderObjectWithoutReadFailsToOpenAndSaysSo) {
    HeldObject notAReader = NewHostBlockWriter([](int64_t) {});
    testing::internal::CaptureStdout();
    HeldObject zr = HostNew("ZStream", decl::StreamOnObjects, false, nullptr, notAReader);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to open reader)");
    EXPECT_EQ(LastError(zr.Get()), 1);
}

TEST_F(ZStreamTest, ReadEdgeCases) {
    HeldObject zr = ReaderOver(Compress("0123456789"));
    // For an absolute Seek, LastError answers the new position, which is 4 here.
    HostCall(zr.Get(), decl::Seek, 4, false);
    EXPECT_EQ(LastError(zr.Get()), 4);
    // A count of 0 or a negative count returns empty without touching the status or the position,
    // so the next Read starts at 4.
    for (int64_t count : {0, -5}) {
        EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, count).Str(), "");
        EXPECT_EQ(LastError(zr.Get()), 4); // left as it was
    }
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 3).Str(), "456");

    std::string sink;
    HeldObject zw = HostNew("ZStreamWriter", decl::WriterToObject, NewHostWriterInto(sink));
    HostCall(zw.Get(), decl::Seek, 3, false);
    EXPECT_EQ(LastError(zw.Get()), 3);
    // A relative Seek by 0 on the writer answers 0, not the position 3.
    HostCall(zw.Get(), decl::Seek, 0, true);
    EXPECT_EQ(LastError(zw.Get()), 0);
    // Reading a stream opened for writing gives nothing and the stream's own status.
    HeldObject zs =
        HostNew("ZStream", decl::StreamOnObjects, true, NewHostWriterInto(sink), nullptr);
    // Seek on a writing ZStream answers 7, yet Read gives empty and sets the status to 0.
    HostCall(zs.Get(), decl::Seek, 7, false);
    EXPECT_EQ(LastError(zs.Get()), 7);
    EXPECT_EQ(HostCall<HeldText>(zs.Get(), decl::Read, 5).Str(), "");
    EXPECT_EQ(LastError(zs.Get()), 0);
}

// Close on a reader stops every member: Read, ReadBlock, Seek and EOF answer empty, 0 or false,
// CompressedBytesRead drops to 0, and a second Close is accepted.
TEST_F(ZStreamTest, AfterCloseTheMembersDoNothing) {
    HeldObject zr = ReaderOver(Compress("some data"));
    HostCall(zr.Get(), decl::Close);
    EXPECT_EQ(LastError(zr.Get()), 0);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 5).Str(), "");
    EXPECT_EQ(HostCall<int64_t>(zr.Get(), decl::ReadBlock), 0);
    HostCall(zr.Get(), decl::ProcessBoundBlock);
    HostCall(zr.Get(), decl::Seek, 3, false);
    EXPECT_EQ(LastError(zr.Get()), 0);
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), 0);
    EXPECT_FALSE(HostCall<bool>(zr.Get(), decl::EOF_));
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "CompressedBytesRead"), 0);
    HostCall(zr.Get(), decl::Close);

    std::string sink;
    HeldObject zw = HostNew("ZStreamWriter", decl::WriterToObject, NewHostWriterInto(sink));
    HostCall(zw.Get(), decl::Close);
    // The sink size right after Close is the baseline: a late Write or WriteBlock must add nothing
    // and leave status 0.
    const size_t closedSize = sink.size();
    HostCall(zw.Get(), decl::Write, "late");
    HostCall(zw.Get(), decl::WriteBlock, 10);
    EXPECT_EQ(sink.size(), closedSize);
    EXPECT_EQ(LastError(zw.Get()), 0);
}

// WriteBlock(n) compresses the first n bytes of the writer's block. A count of 4 gives 0123; 17
// exceeds the 16-byte block and fails with 1; 0 changes nothing; 16 gives the whole block. The
// output therefore reads 0123 followed by all 16 bytes.
TEST_F(ZStreamTest, WriteBlockWritesFromTheBufferAndRefusesMoreThanItHolds) {
    std::string sink;
    HeldObject block = NewHostMemoryBlock(16);
    Fill(block.Get(), "0123456789abcdef");
    {
        HeldObject zw = HostNew("ZStreamWriter",
                                "Constructor(writer: IBinaryStreamWriter, "
                                "buffer: MemoryBlock)",
                                NewHostWriterInto(sink), block);
        HostCall(zw.Get(), decl::WriteBlock, 4);
        EXPECT_EQ(LastError(zw.Get()), 0);
        HostCall(zw.Get(), decl::WriteBlock, 17);
        EXPECT_EQ(LastError(zw.Get()), 1);
        HostCall(zw.Get(), decl::WriteBlock, 0);
        EXPECT_EQ(LastError(zw.Get()), 1); // nothing happens, not even a reset
        HostCall(zw.Get(), decl::WriteBlock, 16);
        EXPECT_EQ(LastError(zw.Get()), 0);
        // An empty Write before Close adds no bytes to the output.
        HostCall(zw.Get(), decl::Write, std::string());
        HostCall(zw.Get(), decl::Close);
    }
    HeldObject zr = ReaderOver(sink);
    EXPECT_EQ(ReadAll(zr.Get()), "01230123456789abcdef");
}

// The default Buffer is a 4096-byte block. Setting one adds the writer's hold to the test's, so
// Holds reads 2, and setting null releases the writer's hold.
TEST_F(ZStreamTest, BufferPropertyGivesAHeldBlockAndNoneMakesAFreshOne) {
    HeldObject zw =
        HostNew("ZStreamWriter", decl::WriterToFile, NewHostFileLocation(TempPath("b.gz")));
    HeldObject first = HostGet<HeldObject>(zw.Get(), "Buffer");
    EXPECT_EQ(HostMemoryBlockSize(first.Get()), 4096);
    HeldObject mine = NewHostMemoryBlock(100);
    HostSet(zw.Get(), "Buffer", mine);
    EXPECT_EQ(HostGet<HeldObject>(zw.Get(), "Buffer").Get(), mine.Get());
    EXPECT_EQ(Host().Holds(mine.Get()), 2);
    HostSet(zw.Get(), "Buffer", nullptr);
    EXPECT_EQ(Host().Holds(mine.Get()), 1);
    // With no buffer set, reading the property makes a new 4096-byte block, distinct from both the
    // first one and the one set by the test.
    HeldObject fresh = HostGet<HeldObject>(zw.Get(), "Buffer");
    EXPECT_NE(fresh.Get(), mine.Get());
    EXPECT_NE(fresh.Get(), first.Get());
    EXPECT_EQ(HostMemoryBlockSize(fresh.Get()), 4096);
}

// When reader and writer share one 3000-byte block, each ProcessBoundBlock decodes into the block
// and the bound writer compresses those same bytes, so the sink ends up holding the text
// recompressed.
TEST_F(ZStreamTest, PumpMovesTheDataWhenReaderAndWriterShareTheBlock) {
    const std::string text = MixedText(50000);
    HeldObject shared = NewHostMemoryBlock(3000);
    std::string sink;
    {
        HeldObject zw = HostNew("ZStreamWriter",
                                "Constructor(writer: IBinaryStreamWriter, buffer: MemoryBlock)",
                                NewHostWriterInto(sink), shared);
        HeldObject zr = HostNew("ZStreamReader", decl::ReaderFromObjectWithBuffer,
                                NewHostReaderOver(Compress(text)), shared);
        HostCall(zr.Get(), decl::Bind, zw);
        // The cap of 100 calls stops a runaway loop; 50000 bytes take 17 blocks of 3000 before
        // EOF.
        for (int i = 0; i < 100 && !HostCall<bool>(zr.Get(), decl::EOF_); i++)
            HostCall(zr.Get(), decl::ProcessBoundBlock);
        HostCall(zr.Get(), decl::ProcessBoundBlock); // the end: a count of 0
        EXPECT_EQ(LastError(zr.Get()), 0);
        HostCall(zw.Get(), decl::Close);
        EXPECT_EQ(LastError(zw.Get()), 0);
    }
    HeldObject back = ReaderOver(sink);
    EXPECT_TRUE(ReadAll(back.Get()) == text);
}

// With separate blocks, the writer compresses its own buffer, not the decoded text. Each pump
// passes the count read, 4000, 4000, then 2000 of the 10000 bytes, so the sink holds 10000 'w's.
TEST_F(ZStreamTest, PumpWithSeparateBlocksCompressesTheWritersOwnBuffer) {
    const std::string text(10000, 'r');
    HeldObject readerBlock = NewHostMemoryBlock(4000);
    HeldObject writerBlock = NewHostMemoryBlock(4000);
    Fill(writerBlock.Get(), std::string(4000, 'w'));
    std::string sink;
    std::vector<int64_t> counts;
    {
        HeldObject zw = HostNew("ZStreamWriter",
                                "Constructor(writer: IBinaryStreamWriter, buffer: MemoryBlock)",
                                NewHostWriterInto(sink), writerBlock);
        HeldObject zr = HostNew("ZStreamReader", decl::ReaderFromObjectWithBuffer,
                                NewHostReaderOver(Compress(text)), readerBlock);
        HostCall(zr.Get(), decl::Bind, zw);
        // Four calls: three carry data, and the fourth reaches the end with a count of 0.
        for (int i = 0; i < 4; i++)
            HostCall(zr.Get(), decl::ProcessBoundBlock);
        HostCall(zw.Get(), decl::Close);

        // A program-side block writer sees each count, then 0 at the end.
        HeldObject again = HostNew("ZStreamReader", decl::ReaderFromObjectWithBuffer,
                                   NewHostReaderOver(Compress(text)), readerBlock);
        HostCall(again.Get(), decl::Bind,
                 NewHostBlockWriter([&](int64_t count) { counts.push_back(count); }));
        // Five calls on a fresh reader of the same data record 4000, 4000, 2000, and then 0 for
        // every call past the end.
        for (int i = 0; i < 5; i++)
            HostCall(again.Get(), decl::ProcessBoundBlock);
        // Bound to nothing, or to an object without WriteBlock, the pump still reads.
        HostCall(again.Get(), decl::Bind, nullptr);
        HostCall(again.Get(), decl::ProcessBoundBlock);
        // A host writer into sink has no WriteBlock, so nothing is appended and the sink still
        // decodes to 10000 'w's.
        HostCall(again.Get(), decl::Bind, NewHostWriterInto(sink));
        HostCall(again.Get(), decl::ProcessBoundBlock);
    }
    HeldObject back = ReaderOver(sink);
    EXPECT_EQ(ReadAll(back.Get()), std::string(10000, 'w'));
    EXPECT_EQ(counts, (std::vector<int64_t>{4000, 4000, 2000, 0, 0}));
}

// The compressed text must exceed 16384 bytes, so construction reads exactly one full block of
// that size.
TEST_F(ZStreamTest, CompressedBytesReadAndProcessed) {
    const std::string gz = Compress(MixedText(100000));
    ASSERT_GT(gz.size(), 16384u);
    const std::string path = TempPath("bytes.gz"), fifo = TempPath("bytes.fifo");
    WriteFile(path, gz);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // From a reader object, a file and a pipe, whose position cannot be asked: real counts of the
    // bytes taken, never a guess from a position.
    for (const char* source : {"object", "file", "pipe"}) {
        SCOPED_TRACE(source);
        std::thread feeder;
        HeldObject zr;
        if (source == std::string("object")) {
            zr = ReaderOver(gz);
        } else if (source == std::string("file")) {
            zr = HostNew("ZStreamReader", decl::ReaderFromFile, NewHostFileLocation(path));
        } else {
            // Opening a FIFO for writing blocks until a reader opens it, so the feeder runs on its
            // own thread and is joined once the reader is done.
            feeder = std::thread([&] { std::ofstream(fifo, std::ios::binary) << gz; });
            zr = HostNew("ZStreamReader", decl::ReaderFromFile, NewHostFileLocation(fifo));
        }
        // The first block was read at construction; its header is processed.
        EXPECT_EQ(HostGet<int64_t>(zr.Get(), "CompressedBytesRead"), 16384);
        EXPECT_EQ(HostGet<int64_t>(zr.Get(), "CompressedBytesProcessed"), 10);
        HostCall<HeldText>(zr.Get(), decl::Read, 1000);
        const int64_t processed = HostGet<int64_t>(zr.Get(), "CompressedBytesProcessed");
        // After 1000 bytes of output some deflate data has been consumed, but no more than the
        // first block held.
        EXPECT_GT(processed, 10);
        EXPECT_LE(processed, 16384);
        ReadAll(zr.Get(), 65536);
        // Both counters end at the full file size, trailer included, for every source kind.
        EXPECT_EQ(HostGet<int64_t>(zr.Get(), "CompressedBytesRead"), int64_t(gz.size()));
        EXPECT_EQ(HostGet<int64_t>(zr.Get(), "CompressedBytesProcessed"), int64_t(gz.size()));
        EXPECT_EQ(LastError(zr.Get()), 0);
        if (feeder.joinable())
            feeder.join();
    }
}

// Each object given to a stream gains one hold per stream that keeps it and loses that hold when
// the stream goes. Live objects and strings return to their starting counts, and no release is
// unmatched.
TEST_F(ZStreamTest, EveryObjectIsHeldOnceAndReleasedOnce) {
    const HostCounts before = Host().Counts();
    {
        std::string sink;
        HeldObject out = NewHostWriterInto(sink);
        HeldObject in = NewHostReaderOver(Compress("held once"));
        HeldObject block = NewHostMemoryBlock(64);
        HeldObject other = NewHostBlockWriter([](int64_t) {});
        HeldObject file = NewHostFileLocation(TempPath("held.gz"));
        {
            HeldObject zs = HostNew("ZStream", decl::StreamOnObjects, true, out, in);
            HeldObject zr = HostNew("ZStreamReader", decl::ReaderFromObjectWithBuffer, in, block);
            HeldObject zw = HostNew("ZStreamWriter", decl::WriterToFile, file);
            // out is held by the test and zs; in by the test, zs and zr; block by the test and zr.
            EXPECT_EQ(Host().Holds(out.Get()), 2);
            EXPECT_EQ(Host().Holds(in.Get()), 3);
            EXPECT_EQ(Host().Holds(block.Get()), 2);
            EXPECT_EQ(Host().Holds(file.Get()), 1); // only its path is used
            HostCall(zr.Get(), decl::Bind, other);
            // Binding the same object twice keeps a single hold, and binding another object
            // releases the previous one.
            HostCall(zr.Get(), decl::Bind, other);
            EXPECT_EQ(Host().Holds(other.Get()), 2);
            HostCall(zr.Get(), decl::Bind, zw);
            EXPECT_EQ(Host().Holds(other.Get()), 1);
            EXPECT_EQ(Host().Holds(zw.Get()), 2);
            HostCall(zr.Get(), decl::ProcessBoundBlock);
            HostCall(zs.Get(), decl::Write, "text");
            EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 100).Str(), "");
        }
        EXPECT_EQ(Host().Holds(out.Get()), 1);
        EXPECT_EQ(Host().Holds(in.Get()), 1);
        EXPECT_EQ(Host().Holds(block.Get()), 1);
        EXPECT_EQ(Host().Holds(other.Get()), 1);
        EXPECT_FALSE(sink.empty()); // the destructor closed the writing ZStream
    }
    const HostCounts& after = Host().Counts();
    // The counts are compared by value against the snapshot copied before the block, so any leak
    // inside it changes the live counts.
    EXPECT_EQ(after.LiveObjects(), before.LiveObjects());
    EXPECT_EQ(after.LiveStrings(), before.LiveStrings());
    EXPECT_EQ(after.strayReleases, 0);
}
