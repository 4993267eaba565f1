// The spreadsheet report of 100,000 notes, written by the program's own export steps and by a
// bare constant-memory writer in C (bench/reports_xlsx_peer.c: the same cells and formats with
// inline strings, straight through zlib's raw deflate into a minimal zip). Each runs in a fresh
// process of its own, alternately; each times itself from opening the database to the closed
// file, on the clock and in processor time (which other work on a busy machine disturbs less),
// and tells its resident memory before that and at its peak (VmHWM of a fresh process). Prints
// the medians, and the median of each run's ratio ours/peer beside the peer run next to it (a
// busy machine slows both of a pair alike): time (goal at most 1.0), and memory (goal at most 2.0)
// both as the whole process's peak and as what the export adds to the process it runs in.
// Our side runs in bench_reports_xlsx_ours, which links only the export's own code, as the peer
// links only its writer; what grows with the report is the second figure.
//
// Run by hand: build/bench/bench_reports_xlsx [runs] [notes]

#include "BenchSupport.h"
#include "platform/system/Text.h"
#include "store/NoteStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kOwner = "Ada Lovelace";

NoteList MakeNotes(int count) {
    return bench::MakeNotes(count, [](int i) {
        return "Call them about the delivery dates and the \"final\" price.\n"
               "Check the contract, the invoices from last quarter and what the "
               "team agreed on Tuesday; note anything that changed since. <" +
               IntegerText(i * 7919 % 100003) + "> & co.";
    });
}

struct Run {
    double seconds;
    double cpuSeconds;
    double peakMb;
    double addedMb; // the peak less the memory before the export
};

// Runs a program that prints its own seconds and peak memory; answers them.
Run Measure(const std::vector<std::string>& words, const std::string& folder) {
    const std::string timeFile = folder + "/seconds";
    bench::RunProgram(words, timeFile);
    FILE* file = std::fopen(timeFile.c_str(), "r");
    double seconds = 0, cpuSeconds = 0;
    long beforeKb = 0, peakKb = 0;
    if (!file ||
        std::fscanf(file, "%lf %lf %ld %ld", &seconds, &cpuSeconds, &beforeKb, &peakKb) != 4) {
        std::fprintf(stderr, "%s told no time\n", words[0].c_str());
        std::exit(1);
    }
    std::fclose(file);
    return {seconds, cpuSeconds, peakKb / 1024.0, (peakKb - beforeKb) / 1024.0};
}

// The median of the ratios of each run's pair.
double MedianRatio(const std::vector<double>& ours, const std::vector<double>& peer) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / peer[i]);
    return bench::Median(ratios);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;

    char folderName[] = "/tmp/bench-reports-xlsx-XXXXXX";
    if (!mkdtemp(folderName))
        return 1;
    const std::string folder = folderName;
    const std::string database = folder + "/Notes.sqlite";
    if (auto error = NoteStore::Rewrite(FileLocation(database), MakeNotes(count))) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    const std::string ours = bench::ExecutableFolder() + "/bench_reports_xlsx_ours";
    const std::string peer = bench::ExecutableFolder() + "/bench_reports_xlsx_peer";

    std::vector<double> ourSeconds, peerSeconds, ourCpu, peerCpu, ourMb, peerMb, ourAdded,
        peerAdded;
    for (int i = 0; i < runs; ++i) {
        const Run o = Measure({ours, database, folder + "/ours.xlsx"}, folder);
        const Run p = Measure({peer, database, folder + "/peer.xlsx", kOwner}, folder);
        ourSeconds.push_back(o.seconds);
        ourCpu.push_back(o.cpuSeconds);
        peerCpu.push_back(p.cpuSeconds);
        ourMb.push_back(o.peakMb);
        peerSeconds.push_back(p.seconds);
        peerMb.push_back(p.peakMb);
        ourAdded.push_back(o.addedMb);
        peerAdded.push_back(p.addedMb);
    }
    const auto fileMb = [&](const char* name) {
        struct stat status {};
        ::stat((folder + "/" + name).c_str(), &status);
        return status.st_size / 1048576.0;
    };
    std::printf("XLSX of %d notes, median of %d runs (files: ours %.1f MB, peer %.1f MB)\n", count,
                runs, fileMb("ours.xlsx"), fileMb("peer.xlsx"));
    std::printf("%-12s %10s %10s %7s\n", "", "ours", "peer", "ratio");
    std::printf("%-12s %10.3f %10.3f %7.2f  (goal <= 1.0)\n", "time s", bench::Median(ourSeconds),
                bench::Median(peerSeconds), MedianRatio(ourSeconds, peerSeconds));
    std::printf("%-12s %10.3f %10.3f %7.2f  (goal <= 1.0)\n", "cpu s", bench::Median(ourCpu),
                bench::Median(peerCpu), MedianRatio(ourCpu, peerCpu));
    std::printf("%-12s %10.1f %10.1f %7.2f  (goal <= 2.0)\n", "peak MB", bench::Median(ourMb),
                bench::Median(peerMb), MedianRatio(ourMb, peerMb));
    std::printf("%-12s %10.1f %10.1f %7.2f  (goal <= 2.0)\n", "added MB", bench::Median(ourAdded),
                bench::Median(peerAdded), MedianRatio(ourAdded, peerAdded));
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
