/*
 * Backs the compression fixture: each test gets a fresh temporary folder, which TearDown removes
 * through the shell, and the library is loaded into the process-wide plug-in host on demand.
 * Compress, ReaderOver and ReadAll drive the host's ZStreamWriter and ZStreamReader over in-memory
 * host streams. RawDeflate, Crc32, Le32 and GzipMember build reference gzip bytes directly with
 * zlib, so tests can compare the library's output against them.
 */
#include "TessalyFixture.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <zlib.h>

void TessalyTest::SetUp() {
    char pattern[] = "/tmp/tessaly-test-XXXXXX";
    // mkdtemp fills in the X's and returns null on failure; in that case folder_ stays empty and
    // TearDown removes nothing.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
}

void TessalyTest::TearDown() {
    if (!folder_.empty())
        Shell("rm -rf '" + folder_ + "'");
}

void TessalyTest::LoadTessaly() {
    Host().LoadProgramPlugins(TESSALY_DIR);
    ASSERT_NE(Host().ClassByName("ZStreamWriter"), nullptr) << Host().LastLoadError();
}

std::string TessalyTest::Compress(const std::string& text, bool header) {
    std::string sink;
    {
        HeldObject out = NewHostWriterInto(sink);
        HeldObject zw = HostNew("ZStreamWriter", decl::WriterToStream, out, header);
        HostCall(zw.Get(), decl::Write, text);
        HostCall(zw.Get(), decl::Close);
        // A failed close is reported here, but the partial sink is still returned to the caller.
        EXPECT_EQ(LastError(zw.Get()), 0);
    }
    return sink;
}

std::string TessalyTest::ReadAll(HostObject reader, int64_t chunk) {
    std::string all;
    for (;;) {
        HeldText piece = HostCall<HeldText>(reader, decl::Read, chunk);
        if (piece.View().empty())
            break;
        all += piece.Str();
    }
    return all;
}

HeldObject TessalyTest::ReaderOver(const std::string& source, size_t piece) {
    auto state = std::make_shared<std::pair<std::string, size_t>>(source, 0);
    HeldObject in = NewHostReader([state, piece](int64_t count) -> std::optional<std::string> {
        // Answers at most count, at most what remains, and at most piece when piece is nonzero. At
        // the end it answers empty, which ReadAll takes as the end. Example: 25 bytes, piece 10,
        // count 1000 gives 10, 10, 5, then empty.
        size_t n = std::min<size_t>(size_t(count), state->first.size() - state->second);
        if (piece != 0)
            n = std::min(n, piece);
        std::string out = state->first.substr(state->second, n);
        state->second += n;
        return out;
    });
    return HostNew("ZStreamReader", decl::ReaderFromObject, in);
}

std::string TessalyTest::RawDeflate(const std::string& text) {
    z_stream zs{};
    // Negative window bits give raw deflate with no zlib wrapper, and deflateBound's room lets a
    // single Z_FINISH call finish.
    deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, text.size()) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = uInt(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string TessalyTest::Le32(uint32_t x) {
    return std::string{char(x), char(x >> 8), char(x >> 16), char(x >> 24)};
}

uint32_t TessalyTest::Crc32(const std::string& bytes) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

std::string TessalyTest::GzipMember(const std::string& text, int flags) {
    std::string m = {'\x1f', '\x8b', '\x08', char(flags), 0, 0, 0, 0, 0, 3};
    // Optional fields follow in gzip's order: extra with a two-byte length of 5, then name, then
    // comment, then the header CRC over every byte before it.
    if (flags & 0x04)
        m += std::string("\x05\x00", 2) + "extra";
    if (flags & 0x08)
        m += std::string("name.txt") + '\0';
    if (flags & 0x10)
        m += std::string("a comment") + '\0';
    if (flags & 0x02)
        m += Le32(Crc32(m)).substr(0, 2); // the low 16 bits of the header's CRC-32
    return m + RawDeflate(text) + Le32(Crc32(text)) + Le32(uint32_t(text.size()));
}

int TessalyTest::Shell(const std::string& command) {
    int status = std::system(command.c_str());
    // Returns -1 when the command did not exit normally, for example when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TessalyTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void TessalyTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TessalyTest::MixedText(size_t size, unsigned seed) {
    static const char* const words[] = {"note", "task",    "reminder", "project",  "idea",
                                        "due",  "Waiting", "Done",     "priority", "report",
                                        "the",  "a",       "of",       "zlib",     "Brevant"};
    std::string text;
    text.reserve(size + 32);
    unsigned x = seed * 2654435761u + 1;
    while (text.size() < size) {
        x = x * 1103515245u + 12345u;
        // Each step is a deterministic 32-bit linear congruential update. Tokens whose r is a
        // multiple of 7 become numbers below 100000, and a multiple of 13 ends the token with a
        // newline.
        unsigned r = x >> 8;
        if (r % 7 == 0)
            text += std::to_string(r % 100000);
        else
            text += words[r % std::size(words)];
        text += (r % 13 == 0) ? "\n" : " ";
    }
    // The last token can overshoot, hence the reserve slack; resize cuts the text to exactly size
    // bytes.
    text.resize(size);
    return text;
}
