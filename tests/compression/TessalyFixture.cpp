#include "TessalyFixture.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>

void TessalyTest::SetUp() {
    char pattern[] = "/tmp/tessaly-test-XXXXXX";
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
        size_t n = std::min<size_t>(size_t(count), state->first.size() - state->second);
        if (piece != 0)
            n = std::min(n, piece);
        std::string out = state->first.substr(state->second, n);
        state->second += n;
        return out;
    });
    return HostNew("ZStreamReader", decl::ReaderFromObject, in);
}

int TessalyTest::Shell(const std::string& command) {
    int status = std::system(command.c_str());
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
        unsigned r = x >> 8;
        if (r % 7 == 0)
            text += std::to_string(r % 100000);
        else
            text += words[r % std::size(words)];
        text += (r % 13 == 0) ? "\n" : " ";
    }
    text.resize(size);
    return text;
}
