// Our side of bench_reports_xlsx: the spreadsheet export as the program runs it once the file is
// chosen, in a process that loads only what the export uses (the peer, likewise, loads only its
// writer). Prints its seconds, processor seconds and resident memory before and at its peak.
//
// Run by bench_reports_xlsx: bench_reports_xlsx_ours database output

#include "components/ZipEngineHandle.h"
#include "components/sheetwriter/SheetWriterWorkbook.h"
#include "platform/host/PluginHost.h"
#include "reports/ExcelSheet.h"
#include "reports/ReportDataSource.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

const char* const kAllNotes =
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note ORDER BY Priority";
const char* const kOwner = "Ada Lovelace";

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
    SheetWriterWorksheet* sheet = workbook->AddWorksheet(ExcelSheet::SheetName);
    if (auto error = ExcelSheet::Write(*workbook, *sheet, kOwner, source)) {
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s database output\n", argv[0]);
        return 2;
    }
    return RunOurs(argv[1], argv[2]);
}
