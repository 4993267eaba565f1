// Compressing and decompressing 64 MiB of mixed text through the compression library's stream
// classes on files, beside the gzip tool doing the same on the same data in the same run:
// ZStreamWriter against `gzip -6`, ZStreamReader against `gzip -dc`. Prints the ratios
// ours/gzip (goal: at most 1.05 both ways). Run by hand: build/bench/bench_gz [runs] [MiB]

#include "platform/host/HostBuiltins.h"
#include "platform/host/HostCall.h"
#include "platform/host/PluginHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string ProgramFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

// Words, numbers, dates and line breaks in a varying mix, as the program's reports hold them.
std::string MixedText(size_t size) {
    static const char* const words[] = {
        "note",    "task",     "reminder", "project", "idea",  "due",        "Waiting",
        "Done",    "priority", "report",   "the",     "a",     "of",         "supplier",
        "invoice", "quarter",  "contract", "call",    "about", "delivery",   "Brevant",
        "Tuesday", "agreed",   "changed",  "check",   "final", "In Varozora"};
    std::string text;
    text.reserve(size + 64);
    unsigned x = 12345;
    while (text.size() < size) {
        x = x * 1103515245u + 12345u;
        unsigned r = x >> 8;
        switch (r % 11) {
        case 0:
            text += std::to_string(r % 1000000);
            break;
        case 1:
            text += std::to_string(1 + r % 12) + "/" + std::to_string(1 + r % 28) + "/20" +
                    std::to_string(10 + r % 20);
            break;
        default:
            text += words[(r / 11) % std::size(words)];
        }
        text += (r % 17 == 0) ? "\n" : (r % 23 == 0 ? ", " : " ");
    }
    text.resize(size);
    return text;
}

// Best wall time of `runs` runs, in seconds.
double Best(int runs, const std::function<void()>& work) {
    double best = 1e99;
    for (int i = 0; i < runs; i++) {
        auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const size_t mib = argc > 2 ? size_t(std::max(1, std::atoi(argv[2]))) : 64;
    PluginHost& host = PluginHost::Instance();
    host.LoadProgramPlugins(ProgramFolder() + "/../bin");
    if (!host.ClassByName("ZStreamWriter")) {
        std::fprintf(stderr, "libTessaly.so not loaded: %s\n", host.LastLoadError().c_str());
        return 1;
    }

    char pattern[] = "/tmp/bench-gz-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string plain = dir + "/text", ours = dir + "/ours.gz", theirs = dir + "/gzip.gz";
    const std::string text = MixedText(mib << 20);
    std::ofstream(plain, std::ios::binary) << text;
    const size_t piece = 1 << 20;

    const double write = Best(runs, [&] {
        // The text arrives in 1 MiB pieces, as a caller streaming a file would give it.
        HeldObject zw =
            HostNew("ZStreamWriter", "Constructor(dst: FileLocation)", NewHostFileLocation(ours));
        for (size_t at = 0; at < text.size(); at += piece)
            HostCall(zw.Get(), "Write(data: Text)", std::string_view(text).substr(at, piece));
        HostCall(zw.Get(), "Close()");
    });
    const double gzipWrite = Best(runs, [&] { Shell("gzip -6 -c " + plain + " > " + theirs); });

    size_t readBack = 0;
    const double read = Best(runs, [&] {
        HeldObject zr =
            HostNew("ZStreamReader", "Constructor(src: FileLocation)", NewHostFileLocation(ours));
        readBack = 0;
        for (;;) {
            HeldText got =
                HostCall<HeldText>(zr.Get(), "Read(count: Integer) -> Text", int64_t(piece));
            if (got.View().empty())
                break;
            readBack += got.View().size();
        }
    });
    const double gzipRead = Best(runs, [&] { Shell("gzip -dc " + ours + " > /dev/null"); });

    std::ifstream o(ours, std::ios::binary | std::ios::ate),
        t(theirs, std::ios::binary | std::ios::ate);
    std::printf("%zu MiB of mixed text, best of %d runs\n", mib, runs);
    std::printf("  compress    ours %.3f s  gzip -6  %.3f s  ratio %.3f   (sizes %lld / %lld)\n",
                write, gzipWrite, write / gzipWrite, (long long)o.tellg(), (long long)t.tellg());
    std::printf("  decompress  ours %.3f s  gzip -dc %.3f s  ratio %.3f   (%s)\n", read, gzipRead,
                read / gzipRead, readBack == text.size() ? "all bytes back" : "SIZE MISMATCH");
    Shell("rm -rf " + dir);
    return 0;
}
