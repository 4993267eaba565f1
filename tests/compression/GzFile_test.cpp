// The gz-file layer as the stream classes expose it: format written, round trips, interop with
// the system's gzip, header parsing, pass-through, errors and seeking.

#include "TessalyFixture.h"

#include <memory>
#include <random>
#include <zlib.h>

namespace {

// Exercises the ZStreamReader and ZStreamWriter host classes through the TessalyFixture helpers:
// Compress yields a gzip member, WriteGz and ReaderOnFile work through file locations, and
// ReaderOver or NewHostReader feed bytes from host reader objects. Most tests build or write a
// member, read it back with Read or ReadAll, then check LastError, EOF and Position; after a Seek,
// LastError answers the position reached or -1. RawInflate decodes bare deflate data by opening
// zlib with negative window bits and expects the stream to end, so the writer's deflate body can
// be checked apart from its framing.
std::string RawInflate(const std::string& data) {
    z_stream zs{};
    inflateInit2(&zs, -MAX_WBITS);
    std::string out;
    char buf[65536];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    int rc;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, sizeof buf - zs.avail_out);
    } while (rc == Z_OK);
    inflateEnd(&zs);
    EXPECT_EQ(rc, Z_STREAM_END);
    return out;
}

} // namespace

// Fixture on a loaded plugin whose two helpers build writer and reader objects on file locations
// by path.
class GzFileTest : public LoadedTessalyTest {
protected:
    // Writes text through a ZStreamWriter on a file location; answers its error value.
    int64_t WriteGz(const std::string& path, const std::string& text) {
        // LastError is read only after Close, so a failure while finishing the member shows in the
        // answer too.
        HeldObject zw = HostNew("ZStreamWriter", decl::WriterToFile, NewHostFileLocation(path));
        HostCall(zw.Get(), decl::Write, text);
        HostCall(zw.Get(), decl::Close);
        return LastError(zw.Get());
    }

    HeldObject ReaderOnFile(const std::string& path) {
        return HostNew("ZStreamReader", decl::ReaderFromFile, NewHostFileLocation(path));
    }
};

// The member is a fixed 10-byte header, the raw deflate data, and an 8-byte trailer with the
// CRC-32 and the length 3, each little-endian; 10 + 8 = 18 framing bytes, so the size check guards
// the substr calls below.
TEST_F(GzFileTest, WritesHeaderRawDeflateAndTrailer) {
    const std::string gz = Compress("abc");
    ASSERT_GT(gz.size(), 18u);
    EXPECT_EQ(gz.substr(0, 10), std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10));
    EXPECT_EQ(gz.substr(gz.size() - 8), Le32(Crc32("abc")) + Le32(3));
    // Cuts away the 10 header and 8 trailer bytes, leaving only what RawInflate must decode to
    // "abc".
    const std::string deflate = gz.substr(10, gz.size() - 18);
    EXPECT_EQ(RawInflate(deflate), "abc");
    // Every close ends the data with a full-flush point before the final block.
    EXPECT_NE(deflate.find(std::string("\0\0\xff\xff", 4)), std::string::npos);
    // Without the header only the deflate data are written.
    EXPECT_EQ(Compress("abc", false), deflate);
}

struct RoundTrip {
    const char* name;
    size_t size;
    // true reads a gz file written by WriteGz; false reads a member built by Compress through a
    // host reader object.
    bool onFile;
    size_t readerPiece; // bytes a host reader hands out per Read; 0 = as many as asked
    int64_t chunk;      // bytes asked per Read of the stream
};

class GzRoundTripTest : public GzFileTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(GzRoundTripTest, ReadsBackWhatWasWritten) {
    const RoundTrip& c = GetParam();
    std::string text = MixedText(c.size, 7);
    // Only the 1 << 20 cases take this branch: for 1,048,576 bytes every byte from index 524,288
    // on is replaced by a value derived from its index.
    if (c.size > 500000) // incompressible tail: output spans many 16 KiB blocks
        for (size_t i = c.size / 2; i < text.size(); i++)
            text[i] = char((i * 2654435761u) >> 13);
    std::string back;
    if (c.onFile) {
        const std::string path = TempPath("round.gz");
        ASSERT_EQ(WriteGz(path, text), 0);
        HeldObject zr = ReaderOnFile(path);
        // The file case checks the error value before reading; the object case checks it after,
        // where EOF must also be true once ReadAll is done.
        EXPECT_EQ(LastError(zr.Get()), 0);
        back = ReadAll(zr.Get(), c.chunk);
    } else {
        HeldObject zr = ReaderOver(Compress(text), c.readerPiece);
        back = ReadAll(zr.Get(), c.chunk);
        EXPECT_EQ(LastError(zr.Get()), 0);
        EXPECT_TRUE(HostCall<bool>(zr.Get(), decl::EOF_));
    }
    // Sizes are compared first so a mismatch reports two numbers; the == inside EXPECT_TRUE avoids
    // printing megabytes of text on failure.
    EXPECT_EQ(back.size(), text.size());
    EXPECT_TRUE(back == text);
}

// Chunks run from 3 to 100000 bytes, both far under and far over the 16 KiB blocks;
// ObjectInTinyPieces has the host reader hand out 7 bytes per Read, so headers and blocks arrive
// split.
INSTANTIATE_TEST_SUITE_P(Cases, GzRoundTripTest,
                         ::testing::Values(RoundTrip{"SmallFile", 11, true, 0, 1000},
                                           RoundTrip{"MultiBlockFile", 300000, true, 0, 5000},
                                           RoundTrip{"IncompressibleFile", 1 << 20, true, 0, 70000},
                                           RoundTrip{"SmallObject", 11, false, 0, 3},
                                           RoundTrip{"MultiBlockObject", 300000, false, 0, 4096},
                                           RoundTrip{"IncompressibleObject", 1 << 20, false, 0,
                                                     100000},
                                           RoundTrip{"ObjectInTinyPieces", 20000, false, 7, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// gzip -t checks the whole member, CRC and length included; gzip -dc then decompresses it to a
// second file that must equal the text byte for byte.
TEST_F(GzFileTest, GzipToolAcceptsOurOutputAndGivesTheTextBack) {
    const std::string text = MixedText(200000, 3);
    const std::string path = TempPath("ours.gz");
    ASSERT_EQ(WriteGz(path, text), 0);
    EXPECT_EQ(Shell("gzip -t '" + path + "'"), 0);
    ASSERT_EQ(Shell("gzip -dc '" + path + "' > '" + TempPath("ours.txt") + "'"), 0);
    EXPECT_TRUE(ReadFile(TempPath("ours.txt")) == text);
}

// -k keeps the text files, and cat joins the two .gz files into one file of two members; the
// reader has to go on past the first trailer to deliver first + second.
TEST_F(GzFileTest, ReadsGzipOutputIncludingConcatenatedMembers) {
    const std::string first = MixedText(100000, 4), second = MixedText(50000, 5);
    WriteFile(TempPath("first.txt"), first);
    WriteFile(TempPath("second.txt"), second);
    // gzip stores the file name (FNAME) when it compresses a named file.
    ASSERT_EQ(Shell("cd '" + TempPath("") + "' && gzip -6 -k first.txt second.txt && " +
                    "cat first.txt.gz second.txt.gz > both.gz"),
              0);

    HeldObject one = ReaderOnFile(TempPath("first.txt.gz"));
    EXPECT_TRUE(ReadAll(one.Get(), 8192) == first);
    EXPECT_EQ(LastError(one.Get()), 0);

    HeldObject both = ReaderOnFile(TempPath("both.gz"));
    EXPECT_TRUE(ReadAll(both.Get(), 8192) == first + second);
    EXPECT_EQ(LastError(both.Get()), 0);

    // Through a reader object in small pieces the second header arrives split across reads.
    HeldObject pieces = ReaderOver(ReadFile(TempPath("both.gz")), 3);
    EXPECT_TRUE(ReadAll(pieces.Get(), 8192) == first + second);
    EXPECT_EQ(LastError(pieces.Get()), 0);
}

// error is the LastError expected right after construction: 0, or -3, zlib's data-error code, for
// a refused header.
struct HeaderCase {
    const char* name;
    int flags;
    int64_t error; // after construction
};

class GzHeaderTest : public GzFileTest, public ::testing::WithParamInterface<HeaderCase> {};

// The member arrives 5 bytes per read, so optional fields can be split across reads; a refused
// header delivers nothing at all.
TEST_P(GzHeaderTest, SkipsOptionalFieldsAndRefusesReservedFlags) {
    const std::string text = "header fields are skipped";
    HeldObject zr = ReaderOver(GzipMember(text, GetParam().flags), 5);
    EXPECT_EQ(LastError(zr.Get()), GetParam().error);
    EXPECT_EQ(ReadAll(zr.Get()), GetParam().error == 0 ? text : "");
}

// The case names tie 0x02 to the header CRC, 0x04 extra, 0x08 name and 0x10 comment; All is
// 0x02|0x04|0x08|0x10 = 0x1e; the 0x80 case also sets the name bit, so a reserved bit is refused
// even beside a valid one.
INSTANTIATE_TEST_SUITE_P(Flags, GzHeaderTest,
                         ::testing::Values(HeaderCase{"None", 0, 0}, HeaderCase{"Extra", 0x04, 0},
                                           HeaderCase{"Name", 0x08, 0},
                                           HeaderCase{"Comment", 0x10, 0},
                                           HeaderCase{"HeaderCrc", 0x02, 0},
                                           HeaderCase{"All", 0x1e, 0},
                                           HeaderCase{"Reserved20", 0x20, -3},
                                           HeaderCase{"Reserved80", 0x80 | 0x08, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bare deflate data, plain text, and two strings whose first byte matches the gzip magic's but
// whose second does not must all come back unchanged.
TEST_F(GzFileTest, InputWithoutGzipHeaderIsPassedThroughUnchanged) {
    const std::string raw = Compress(MixedText(30000), false);
    const std::string sources[] = {raw, "plain text, not compressed", std::string("\x1fZ", 2),
                                   std::string("\x1f\x8c rest", 7)};
    for (const std::string& source : sources) {
        // Piece 0 hands out as much as asked; piece 1 gives one byte per Read, so the two magic
        // bytes arrive in separate reads.
        for (size_t piece : {size_t(0), size_t(1)}) {
            HeldObject zr = ReaderOver(source, piece);
            EXPECT_EQ(LastError(zr.Get()), 0);
            // The streamed text names the source size and piece size of a failing case.
            EXPECT_TRUE(ReadAll(zr.Get(), 999) == source) << source.size() << "/" << piece;
        }
    }
    // The same from a file, where asking the position does not lose the read-ahead.
    WriteFile(TempPath("plain.txt"), "plain text on a file");
    HeldObject zr = ReaderOnFile(TempPath("plain.txt"));
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 6).Str(), "plain ");
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), 6);
    EXPECT_EQ(ReadAll(zr.Get()), "text on a file");
    // Seeking back after the end finds the data again, and EOF says so.
    EXPECT_TRUE(HostCall<bool>(zr.Get(), decl::EOF_));
    // An absolute seek back to 6 on a finished file; LastError answers the position reached, 6.
    HostCall(zr.Get(), decl::Seek, 6, false);
    EXPECT_EQ(LastError(zr.Get()), 6);
    EXPECT_FALSE(HostCall<bool>(zr.Get(), decl::EOF_));
    EXPECT_EQ(ReadAll(zr.Get()), "text on a file");
}

// Plain data from a reader object: after 4 of 16 bytes Position says 4 and the other 12 still come
// through, so the bytes taken to test for a header are not lost.
TEST_F(GzFileTest, AskingThePositionOfPlainInputFromAnObjectKeepsItsData) {
    HeldObject zr = ReaderOver("0123456789abcdef", 0);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 4).Str(), "0123");
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), 4);
    EXPECT_EQ(ReadAll(zr.Get()), "456789abcdef");
}

// XOR changes the first trailer byte, which the first test shows is the CRC's lowest byte; all
// 5000 bytes come out in one Read before the mismatch at the trailer, then the -3 stays and
// ReadBlock and Position answer -1.
TEST_F(GzFileTest, WrongCrcDeliversTheDataThenFails) {
    const std::string text = MixedText(5000);
    std::string gz = Compress(text);
    gz[gz.size() - 8] ^= 0x55;
    HeldObject zr = ReaderOver(gz);
    EXPECT_TRUE(HostCall<HeldText>(zr.Get(), decl::Read, 100000).Str() == text);
    EXPECT_EQ(LastError(zr.Get()), -3);
    EXPECT_EQ(HostCall<int64_t>(zr.Get(), decl::ReadBlock), -1);
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), -1);
}

// Drops the last 2 of the 8 trailer bytes, cutting into the length field: the text is still
// delivered, then the error is -3.
TEST_F(GzFileTest, CutShortTrailerIsADataError) {
    const std::string text = "cut short";
    const std::string gz = Compress(text);
    HeldObject zr = ReaderOver(gz.substr(0, gz.size() - 2));
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 1000).Str(), text);
    EXPECT_EQ(LastError(zr.Get()), -3);
}

// Bytes after the first member that do not begin a gzip header are neither delivered nor an error:
// further reads answer empty and EOF is true.
TEST_F(GzFileTest, BytesAfterAMemberThatAreNoHeaderEndTheData) {
    const std::string text = MixedText(40000);
    const std::string path = TempPath("garbage.gz");
    WriteFile(path, Compress(text) + "this is not gzip");
    HeldObject zr = ReaderOnFile(path);
    EXPECT_TRUE(ReadAll(zr.Get(), 3000) == text);
    EXPECT_EQ(LastError(zr.Get()), 0);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), "");
    EXPECT_TRUE(HostCall<bool>(zr.Get(), decl::EOF_));
    // The member can still be read again from its start.
    HostCall(zr.Get(), decl::Seek, 0, false);
    EXPECT_EQ(LastError(zr.Get()), 0);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 20).Str(), text.substr(0, 20));
    EXPECT_FALSE(HostCall<bool>(zr.Get(), decl::EOF_));
}

// An empty file and an empty reader object both report 1, zlib's stream-end code, straight after
// construction; the first Read answers empty and sets the error value to 0.
TEST_F(GzFileTest, EmptySourceStartsAtTheEnd) {
    WriteFile(TempPath("empty"), "");
    HeldObject sources[] = {ReaderOnFile(TempPath("empty")), ReaderOver("")};
    for (HeldObject& zr : sources) {
        EXPECT_EQ(LastError(zr.Get()), 1);
        EXPECT_TRUE(HostCall<bool>(zr.Get(), decl::EOF_));
        EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), "");
        EXPECT_EQ(LastError(zr.Get()), 0);
    }
}

struct ReaderFailure {
    const char* name;
    bool gzip;         // the source is a gzip member, else plain data
    bool greedy;       // the reader fails by answering more than asked, else with no text
    size_t failsAfter; // bytes the reader hands out before it fails
};

// Gives gtest a printer, so a failing case shows its name instead of the struct's raw bytes.
void PrintTo(const ReaderFailure& c, std::ostream* out) {
    *out << c.name;
}

class ReaderFailureTest : public GzFileTest, public ::testing::WithParamInterface<ReaderFailure> {};

// A reader object's failure is an input failure that stays, whether it comes at the first Read or
// in the middle, on compressed or plain data: what came before is delivered, then every read
// answers -1. Plain data must not pass for whole.
TEST_P(ReaderFailureTest, IsAnInputErrorThatStays) {
    const ReaderFailure& c = GetParam();
    // Bytes deflate cannot shrink, so that the failure falls inside the compressed data too.
    std::mt19937 bits(18);
    std::string text(200000, '\0');
    for (char& b : text)
        b = char(bits());
    text[0] = 'p'; // plain data: no gzip magic
    const std::string source = c.gzip ? Compress(text) : text;
    // At least 16384 bytes must follow the failure point, so a failure truly cuts the data short.
    ASSERT_GT(source.size(), c.failsAfter + 16384);

    // Both callbacks capture these shared_ptrs by value, so they share the counters and keep them
    // alive as long as the callbacks exist.
    auto taken = std::make_shared<size_t>(0);
    auto failed = std::make_shared<bool>(false);
    HeldObject in = NewHostReader(
        [&, taken, failed](int64_t count) -> std::optional<std::string> {
            // Once failsAfter bytes are out every call fails: greedy ones answer count + 1 bytes,
            // more than asked, the others no text at all.
            if (*taken >= c.failsAfter) {
                *failed = true;
                if (c.greedy)
                    return std::string(size_t(count) + 1, 'x');
                return std::nullopt;
            }
            // Never hands out past failsAfter, so the data always stop at exactly 53248 however
            // large the asks are.
            size_t n = std::min<size_t>(size_t(count), c.failsAfter - *taken);
            *taken += n;
            return source.substr(*taken - n, n);
        },
        [failed] { return *failed ? 7 : 0; });
    HeldObject zr = HostNew("ZStreamReader", decl::ReaderFromObject, in);
    // With failsAfter 0 the failure is already met during construction, which then reports -1.
    EXPECT_EQ(LastError(zr.Get()), c.failsAfter == 0 ? -1 : 0);

    std::string delivered;
    for (;;) {
        HeldText piece = HostCall<HeldText>(zr.Get(), decl::Read, 4096);
        if (piece.View().empty())
            break;
        delivered += piece.Str();
    }
    EXPECT_EQ(LastError(zr.Get()), -1);
    if (c.gzip) {
        // Random bytes compress to more than their size, so the first 53248 compressed bytes
        // decode to fewer text bytes, and these must be a prefix of the text.
        EXPECT_LT(delivered.size(), c.failsAfter);
        EXPECT_TRUE(delivered == text.substr(0, delivered.size()));
    } else {
        // Plain data: exactly the bytes handed out before the failure come through, no more.
        EXPECT_EQ(delivered.size(), c.failsAfter);
        EXPECT_TRUE(delivered == text.substr(0, c.failsAfter));
    }
    // Every later call keeps the failure: EOF is true, Read is empty, and LastError, ReadBlock and
    // Position answer -1.
    EXPECT_TRUE(HostCall<bool>(zr.Get(), decl::EOF_));
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), "");
    EXPECT_EQ(LastError(zr.Get()), -1);
    EXPECT_EQ(HostCall<int64_t>(zr.Get(), decl::ReadBlock), -1);
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), -1);
    EXPECT_TRUE(HostCall<bool>(zr.Get(), decl::EOF_));
}

// 53248 lies well inside the 200000-byte text, leaving 146752 bytes after it, far more than the
// 16384 the assertion asks.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderFailureTest,
                         ::testing::Values(ReaderFailure{"NoTextAtOnce", false, false, 0},
                                           ReaderFailure{"TooMuchAtOnce", false, true, 0},
                                           ReaderFailure{"NoTextInPlainData", false, false, 53248},
                                           ReaderFailure{"TooMuchInPlainData", false, true, 53248},
                                           ReaderFailure{"NoTextInGzipData", true, false, 53248},
                                           ReaderFailure{"TooMuchInGzipData", true, true, 53248}),
                         [](const auto& info) { return std::string(info.param.name); });

// Worked through: after 2 bytes a relative seek of 40000 reaches 40002, an absolute one to 40003
// adds a zero, seeks back to 10 or by -1 answer -1 and leave Position at 40003, and 2 more bytes
// make 40005; the gap of 40003 - 2 = 40001 bytes reads back as zeros.
TEST_F(GzFileTest, WriterSeeksForwardWithZerosButNeverBack) {
    std::string sink;
    {
        HeldObject zw = HostNew("ZStreamWriter", decl::WriterToObject, NewHostWriterInto(sink));
        HostCall(zw.Get(), decl::Write, "ab");
        HostCall(zw.Get(), decl::Seek, 40000, true);
        EXPECT_EQ(LastError(zw.Get()), 40002);
        HostCall(zw.Get(), decl::Seek, 40003, false);
        EXPECT_EQ(LastError(zw.Get()), 40003);
        HostCall(zw.Get(), decl::Seek, 10, false);
        EXPECT_EQ(LastError(zw.Get()), -1);
        HostCall(zw.Get(), decl::Seek, -1, true);
        EXPECT_EQ(LastError(zw.Get()), -1);
        EXPECT_EQ(HostGet<int64_t>(zw.Get(), "Position"), 40003);
        HostCall(zw.Get(), decl::Write, "cd");
        HostCall(zw.Get(), decl::Close);
        EXPECT_EQ(HostGet<int64_t>(zw.Get(), "UncompressedSize"), 40005);
    }
    HeldObject zr = ReaderOver(sink);
    EXPECT_TRUE(ReadAll(zr.Get(), 65536) == "ab" + std::string(40001, '\0') + "cd");
}

TEST_F(GzFileTest, ReaderOnAFileSeeksBothWays) {
    const std::string text = MixedText(100000, 9);
    const std::string path = TempPath("seek.gz");
    ASSERT_EQ(WriteGz(path, text), 0);

    HeldObject zr = ReaderOnFile(path);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 40).Str(), text.substr(0, 40));
    HostCall(zr.Get(), decl::Seek, 100, false); // forward: skips 60
    EXPECT_EQ(LastError(zr.Get()), 100);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), text.substr(100, 10));
    // A relative seek by 0 leaves LastError at 0 while Position still answers 110.
    HostCall(zr.Get(), decl::Seek, 0, true);
    EXPECT_EQ(LastError(zr.Get()), 0);
    EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), 110);
    HostCall(zr.Get(), decl::Seek, -100, true); // back: rewinds and skips to 10
    EXPECT_EQ(LastError(zr.Get()), 10);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), text.substr(10, 10));
    // Reads to the end so that the next absolute seek, to 70000, lies behind a finished stream and
    // has to rewind.
    ReadAll(zr.Get(), 30000); // to the end, then back again
    HostCall(zr.Get(), decl::Seek, 70000, false);
    EXPECT_EQ(LastError(zr.Get()), 70000);
    EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 5).Str(), text.substr(70000, 5));
    // 200000 lies past the 100000-byte text, so the seek is refused with -1.
    HostCall(zr.Get(), decl::Seek, 200000, false); // past the end
    EXPECT_EQ(LastError(zr.Get()), -1);
}

TEST_F(GzFileTest, AReaderObjectSeeksForwardByReadingAndARefusedSeekKeepsItsData) {
    const std::string text = MixedText(100000, 9);
    // Compressed and plain data alike: a reader object cannot be repositioned, so forward seeks
    // read their way there (past the read-ahead too), and backward ones leave the stream as it
    // was.
    for (const std::string& source : {Compress(text), text}) {
        HeldObject zr = ReaderOver(source);
        EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 50).Str(), text.substr(0, 50));
        // Absolute seek back to 20 from 50: refused with -1, Position stays 50 and the next read
        // goes on from 50.
        HostCall(zr.Get(), decl::Seek, 20, false);
        EXPECT_EQ(LastError(zr.Get()), -1);
        EXPECT_EQ(HostGet<int64_t>(zr.Get(), "Position"), 50);
        EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), text.substr(50, 10));
        EXPECT_EQ(LastError(zr.Get()), 0);
        // Forward to 40000 is reached by reading; LastError answers the new position.
        HostCall(zr.Get(), decl::Seek, 40000, false);
        EXPECT_EQ(LastError(zr.Get()), 40000);
        EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), text.substr(40000, 10));
        // Relative from 40010 after the 10-byte read: 40010 + 20000 = 60010.
        HostCall(zr.Get(), decl::Seek, 20000, true);
        EXPECT_EQ(LastError(zr.Get()), 60010);
        EXPECT_TRUE(ReadAll(zr.Get(), 7000) == text.substr(60010));
        EXPECT_EQ(LastError(zr.Get()), 0);
        EXPECT_TRUE(HostCall<bool>(zr.Get(), decl::EOF_));
    }
}
