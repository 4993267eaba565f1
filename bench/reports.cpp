// The HTML and PDF reports beside their peers in the same run, each side in a process of its own
// so that its peak memory is its own: HTML of 100,000 notes against the sqlite3 shell's -html
// output of the same query (goal: at most 1.0 in time), PDF of 20,000 notes against a bare cairo
// and pango program drawing the same texts at the same places (bench_pdf_peer; goal: at most
// 1.5). Prints the median times, the ratios ours/peer and each side's peak memory.
// Needs GNU time (/usr/bin/time) for the peaks. Run by hand: build/bench/bench_reports [runs]

#include "BenchSupport.h"
#include "platform/system/Text.h"
#include "reports/HtmlReport.h"
#include "reports/PdfReport.h"
#include "reports/ReportDataSource.h"
#include "store/NoteStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kQuery = "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, "
                           "DueDate, StartedDate, CompletionDate FROM Note ORDER BY Priority";

NoteList MakeNotes(int count) {
    return bench::MakeNotes(count, [](int) {
        return "Call them about the delivery dates & the \"final\" price <today>.\n"
               "Check the contract, the invoices from last quarter and what the "
               "team agreed on Tuesday; note anything that changed since.";
    });
}

struct Run {
    double Seconds;
    long PeakKb;
};

// Runs a program under GNU time, which forks it from a small process of its own, so the peak
// memory it reports is the program's alone; standard output goes to /dev/null.
Run Program(const std::string& folder, std::vector<std::string> words) {
    const std::string peakFile = folder + "/peak";
    words.insert(words.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile});
    const auto start = bench::Clock::now();
    bench::RunProgram(words, "/dev/null", "", words[5]);
    const double seconds = bench::SecondsSince(start);
    long peak = 0;
    if (std::FILE* file = std::fopen(peakFile.c_str(), "r")) {
        if (std::fscanf(file, "%ld", &peak) != 1)
            peak = 0;
        std::fclose(file);
    }
    return {seconds, peak};
}

// The median time and the highest peak of `runs` runs.
Run Median(int runs, const std::function<Run()>& once) {
    std::vector<double> seconds;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = once();
        seconds.push_back(run.Seconds);
        peak = std::max(peak, run.PeakKb);
    }
    return {bench::Median(seconds), peak};
}

bool Succeeded(const std::optional<std::string>& message) {
    if (message)
        std::fprintf(stderr, "%s\n", message->c_str());
    return !message;
}

void Print(const char* what, int notes, Run ours, Run peer, const char* goal) {
    std::printf("%-5s %7d %10.1f %10.1f %7.2f %9.1f %9.1f  (goal %s)\n", what, notes,
                ours.Seconds * 1e3, peer.Seconds * 1e3, ours.Seconds / peer.Seconds,
                ours.PeakKb / 1024.0, peer.PeakKb / 1024.0, goal);
}

void Header(DrawingSurface& page, std::int64_t number, double margin) {
    ReportPages::PaintHeader(page, "Ada", number, margin);
}

} // namespace

// One side of a run, in a process of its own: "html" or "pdf", the database and the output. The
// report is timed from the query on, as a user waits for it, and the seconds are written to
// `times`: the program is long running when a report starts.
int RunOurs(const std::string& kind, const std::string& database, const std::string& output,
            const std::string& times) {
    const auto start = bench::Clock::now();
    ReportDataSource source;
    if (!Succeeded(source.Connect(FileLocation(database))) || !Succeeded(source.Query(kQuery)))
        return 1;
    const FileLocation file(output);
    const bool written = kind == "html" ? Succeeded(HtmlReport::Write(file, "Ada", source))
                                        : Succeeded(PdfReport::Write(file, Header, source));
    const double seconds = bench::SecondsSince(start);
    if (std::FILE* out = std::fopen(times.c_str(), "w")) {
        std::fprintf(out, "%.6f\n", seconds);
        std::fclose(out);
    }
    return written ? 0 : 1;
}

// Our side's own time of the run just made.
Run OwnTime(Run run, const std::string& times) {
    if (std::FILE* in = std::fopen(times.c_str(), "r")) {
        if (std::fscanf(in, "%lf", &run.Seconds) != 1)
            run.Seconds = 0;
        std::fclose(in);
    }
    return run;
}

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--ours")
        return RunOurs(argv[2], argv[3], argv[4], argv[5]);
    if (argc == 4 && std::string(argv[1]) == "--make")
        return Succeeded(NoteStore::Rewrite(FileLocation(argv[2]), MakeNotes(std::atoi(argv[3]))))
                   ? 0
                   : 1;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char folderName[] = "/tmp/bench-reports-XXXXXX";
    if (!mkdtemp(folderName))
        return 1;
    const std::string folder = folderName;
    const std::string self = bench::ExecutableFolder() + "/bench_reports";
    const std::string peerPdf = bench::ExecutableFolder() + "/bench_pdf_peer";

    std::printf("%-5s %7s %10s %10s %7s %9s %9s\n", "", "notes", "ours ms", "peer ms", "ratio",
                "ours MB", "peer MB");
    for (const int count : {100000, 20000}) {
        const std::string database = folder + "/Notes" + IntegerText(count) + ".sqlite";
        Program(folder, {self, "--make", database, IntegerText(count)});
        const bool html = count == 100000;
        const std::string kind = html ? "html" : "pdf";
        const std::string ours = folder + "/ours." + kind, peer = folder + "/peer." + kind;
        const std::string times = folder + "/seconds";
        const Run oursRun = Median(runs, [&] {
            return OwnTime(Program(folder, {self, "--ours", kind, database, ours, times}), times);
        });
        const Run peerRun = Median(runs, [&] {
            return html ? Program(folder,
                                  {"/bin/sh", "-c", "exec sqlite3 -html \"$0\" \"$1\" > \"$2\"",
                                   database, kQuery, peer})
                        : Program(folder, {peerPdf, database, kQuery, "Ada", peer});
        });
        Print(html ? "HTML" : "PDF", count, oursRun, peerRun, html ? "<= 1.0" : "<= 1.5");
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
