// Loading and rewriting the note database, beside the sqlite3 shell doing the same work in the
// same run: the load's SELECT written to /dev/null, and the rewrite's CREATE TABLE and INSERTs
// in one transaction from a generated script. Prints the ratios ours/shell (goals: rewrite at
// most 1.0, load at most 2.0). Run by hand: build/bench/bench_store [runs]; with a display
// (xvfb-run) the load is timed together with the main window's list fill.

#include "BenchSupport.h"
#include "app/App.h"
#include "platform/system/Text.h"
#include "platform/windows/Platform.h"
#include "store/NoteStore.h"
#include "ui/NotesWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The step that follows the load in the program: filling the main window's list. It is timed
// with the load when set; the list fill is slotted in here.
std::function<void(const NoteList&)> FillStep;

NoteList MakeNotes(int count) {
    return bench::MakeNotes(count, [](int) {
        return "Call them about the delivery dates and the \"final\" price.\n"
               "Check the contract, the invoices from last quarter and what the "
               "team agreed on Tuesday; note anything that changed since.";
    });
}

std::string SqlText(const std::string& text) {
    return "'" + ReplaceAllText(text, "'", "''") + "'";
}

void WriteShellScript(const std::string& path, const NoteList& notes) {
    std::ofstream script(path);
    script << NoteStore::CreateTableSql << ";\nBEGIN;\n";
    for (const NoteRef& n : notes)
        script << "INSERT INTO Note (Category, CompletionDate, Details, DueDate, EntryDate, "
                  "Priority, Varozora, Stage, StartedDate, Title) VALUES ("
               << n->Category << ", " << SqlText(n->CompletionDate) << ", " << SqlText(n->Details)
               << ", " << SqlText(n->DueDate) << ", " << SqlText(n->EntryDate) << ", "
               << n->Priority << ", " << n->Varozora << ", " << n->Stage << ", "
               << SqlText(n->StartedDate) << ", " << SqlText(n->Title) << ");\n";
    script << "COMMIT;\n";
}

// Runs the sqlite3 shell on `database` with the given input and arguments, output discarded.
void RunShell(const std::string& database, const std::string& input,
              const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"sqlite3", database};
    words.insert(words.end(), arguments.begin(), arguments.end());
    bench::RunProgram(words, "/dev/null", input, "the sqlite3 shell");
}

// The median time of `runs` calls, each after its own untimed preparation.
double Median(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = bench::Clock::now();
        work();
        seconds.push_back(bench::SecondsSince(start));
    }
    return bench::Median(seconds);
}

void Check(const std::optional<std::string>& message) {
    if (message) {
        std::fprintf(stderr, "%s\n", message->c_str());
        std::exit(1);
    }
}

// Fills the shown main window's list as the program does after a load, the view taking the
// rows up included.
void UseTheMainWindowsList() {
    try {
        InitPlatform();
    } catch (const std::exception&) {
        std::printf("no display: timing the load without the list fill\n");
        return;
    }
    new App();
    ListBox& list = NotesWindow::Instance().NotesList();
    FillStep = [&list](const NoteList& notes) {
        list.RemoveAllRows();
        for (const NoteRef& note : notes)
            NotesWindow::AddNoteRow(list, note);
        list.SyncView();
    };
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    UseTheMainWindowsList();
    char folderName[] = "/tmp/bench-store-XXXXXX";
    if (!mkdtemp(folderName))
        return 1;
    const std::string folder = folderName;
    const FileLocation ours(folder + "/Notes.sqlite");
    const std::string shellDb = folder + "/Shell.sqlite";
    const std::string script = folder + "/insert.sql";

    std::printf("%8s  %-8s %10s %10s %7s\n", "notes", "step", "ours ms", "shell ms", "ratio");
    for (const int count : {10000, 100000}) {
        const NoteList notes = MakeNotes(count);
        WriteShellScript(script, notes);
        const auto removeShellDb = [&] {
            unlink(shellDb.c_str());
            unlink((shellDb + "-journal").c_str());
        };

        const double rewriteOurs = Median(
            runs, [] {}, [&] { Check(NoteStore::Rewrite(ours, notes)); });
        const double rewriteShell =
            Median(runs, removeShellDb, [&] { RunShell(shellDb, script, {}); });

        NoteList loaded;
        const double loadOurs = Median(
            runs, [&] { loaded.ReplaceAll({}); },
            [&] {
                Check(NoteStore::Load(ours, loaded));
                if (FillStep)
                    FillStep(loaded);
            });
        if (loaded.Count() != notes.Count())
            return 1;
        const double loadShell = Median(
            runs, [] {}, [&] { RunShell(ours.NativePath(), "/dev/null", {NoteStore::SelectSql}); });

        std::printf("%8d  %-8s %10.1f %10.1f %7.2f  (goal <= 1.0)\n", count, "rewrite",
                    rewriteOurs * 1e3, rewriteShell * 1e3, rewriteOurs / rewriteShell);
        std::printf("%8d  %-8s %10.1f %10.1f %7.2f  (goal <= 2.0)\n", count,
                    FillStep ? "load+fill" : "load", loadOurs * 1e3, loadShell * 1e3,
                    loadOurs / loadShell);
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
