// The spreadsheet report of 100,000 notes, written by the program's own export steps and by a
// bare constant-memory writer in C (bench/reports_xlsx_peer.c: the same cells and formats with
// inline strings, straight through zlib's raw deflate into a minimal zip). Each runs in a fresh
// process of its own, alternately; each times itself from opening the database to the closed
// file, on the clock and in processor time (which other work on a busy machine disturbs less),
// and tells its resident memory before that and at its peak (VmHWM of a fresh process). Prints
// the medians, and the median of each run's ratio ours/peer beside the peer run next to it (a
// busy machine slows both of a pair alike): time (goal at most 1.0), and memory (goal at most 2.0)
// both as the whole process's peak and as what the export adds to the process it runs in.
// The program's process starts larger than the peer's whatever it writes (the GUI toolkit's
// libraries); what grows with the report is the second figure.
//
// Run by hand: build/bench/bench_reports_xlsx [runs] [notes]

#include "components/ZipEngineHandle.h"
#include "components/sheetwriter/SheetWriterWorkbook.h"
#include "platform/host/PluginHost.h"
#include "platform/system/Text.h"
#include "reports/ExcelReport.h"
#include "reports/ReportDataSource.h"
#include "store/NoteStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char* const kAllNotes =
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note ORDER BY Priority";
const char* const kOwner = "Ada Lovelace";

NoteList MakeNotes(int count) {
    NoteList notes;
    for (int i = 0; i < count; ++i) {
        auto note = std::make_shared<Note>();
        note->Category = i % 5;
        note->Priority = i % 10;
        note->Stage = i % 3;
        note->Varozora = i % 101;
        note->Title = "Follow up on the supplier's quote #" + IntegerText(i);
        note->Details = "Call them about the delivery dates and the \"final\" price.\n"
                        "Check the contract, the invoices from last quarter and what the "
                        "team agreed on Tuesday; note anything that changed since. <" +
                        IntegerText(i * 7919 % 100003) + "> & co.";
        note->EntryDate = "03/07/2024";
        note->DueDate = i % 2 ? "04/15/2024" : "";
        note->StartedDate = i % 3 ? "03/09/2024" : "";
        note->CompletionDate = i % 4 ? "" : "05/01/2024";
        notes.Append(note);
    }
    return notes;
}

// The peak resident memory of this process in kB.
long PeakKb() {
    long peak = 0;
    char line[256];
    FILE* status = std::fopen("/proc/self/status", "r");
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld", &peak) == 1)
            break;
    if (status)
        std::fclose(status);
    return peak;
}

// The export as the program runs it once the file is chosen: the report's own connection and
// query, the workbook on the zip-engine handle, the sheet, the close.
int RunOurs(const std::string& database, const std::string& output) {
    ZipEngineHandle::Register();
    PluginHost::Instance().LoadProgramPlugins(BREVANT_BIN_DIR);
    const long before = PeakKb();
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    ReportDataSource source;
    if (auto error = source.Connect(FileLocation(database))) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    if (auto error = source.Query(kAllNotes)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    ZipEngineHandle engine = ZipEngineHandle::Obtain();
    std::string why;
    auto workbook = SheetWriterWorkbook::Create(FileLocation(output), engine, &why);
    engine = ZipEngineHandle();
    if (!workbook) {
        std::fprintf(stderr, "no workbook: %s\n", why.c_str());
        return 1;
    }
    SheetWriterWorksheet* sheet = workbook->AddWorksheet(ExcelReport::SheetName);
    if (auto error = ExcelReport::WriteSheet(*workbook, *sheet, kOwner, source)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    if (!workbook->Close()) {
        std::fprintf(stderr, "%s\n", workbook->Error().c_str());
        return 1;
    }
    std::printf("%.6f %.6f %ld %ld\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC, before, PeakKb());
    return 0;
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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, timeFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    FILE* file = std::fopen(timeFile.c_str(), "r");
    double seconds = 0, cpuSeconds = 0;
    long beforeKb = 0, peakKb = 0;
    if (!file ||
        std::fscanf(file, "%lf %lf %ld %ld", &seconds, &cpuSeconds, &beforeKb, &peakKb) != 4) {
        std::fprintf(stderr, "%s told no time\n", argv[0]);
        std::exit(1);
    }
    std::fclose(file);
    return {seconds, cpuSeconds, peakKb / 1024.0, (peakKb - beforeKb) / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of the ratios of each run's pair.
double MedianRatio(const std::vector<double>& ours, const std::vector<double>& peer) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / peer[i]);
    return Median(ratios);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--ours")
        return RunOurs(argv[2], argv[3]);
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
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    const std::string ours(self, static_cast<std::size_t>(length));
    const std::string peer = ours.substr(0, ours.rfind('/') + 1) + "bench_reports_xlsx_peer";

    std::vector<double> ourSeconds, peerSeconds, ourCpu, peerCpu, ourMb, peerMb, ourAdded,
        peerAdded;
    for (int i = 0; i < runs; ++i) {
        const Run o = Measure({ours, "--ours", database, folder + "/ours.xlsx"}, folder);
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
    std::printf("%-12s %10.3f %10.3f %7.2f  (goal <= 1.0)\n", "time s", Median(ourSeconds),
                Median(peerSeconds), MedianRatio(ourSeconds, peerSeconds));
    std::printf("%-12s %10.3f %10.3f %7.2f  (goal <= 1.0)\n", "cpu s", Median(ourCpu),
                Median(peerCpu), MedianRatio(ourCpu, peerCpu));
    std::printf("%-12s %10.1f %10.1f %7.2f  (goal <= 2.0)\n", "peak MB", Median(ourMb),
                Median(peerMb), MedianRatio(ourMb, peerMb));
    std::printf("%-12s %10.1f %10.1f %7.2f  (goal <= 2.0)\n", "added MB", Median(ourAdded),
                Median(peerAdded), MedianRatio(ourAdded, peerAdded));
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
