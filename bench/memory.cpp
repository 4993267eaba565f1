// The program's resident memory over a long run and its peak over a whole run. Each figure comes
// from a fresh child process that starts the program's own way on a data folder of its own:
//  - growth at 100,000 notes: resident memory after 1, 100 and 200 Add/Remove cycles in the main
//    window (a note appended and the list refilled and drawn, then that row selected and removed
//    by the Remove button, which also rewrites the notes file), then after 40 page scrolls;
//    printed as ratios to the first cycle's (goal: <= 1.02 from cycle 1 to 200);
//  - peak resident memory of start -> list drawn -> close, and of start -> list drawn -> one Add
//    (the editor saved, the list refilled and drawn, the notes file rewritten) -> close, at
//    100,000 and 1,000,000 notes, beside the notes file's size (goal: <= 3x the file at
//    1,000,000, for both runs).
// Run by hand under a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_memory [cycles]

#include "BenchSupport.h"
#include "app/App.h"
#include "app/Startup.h"
#include "components/FlatButton.h"
#include "components/ZipEngineHandle.h"
#include "platform/host/PluginHost.h"
#include "platform/windows/EventLoop.h"
#include "platform/windows/Platform.h"
#include "platform/windows/Window.h"
#include "store/NoteStore.h"
#include "ui/EditNoteWindow.h"
#include "ui/NotesWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/entry.h>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace {

// A detail text of the length that makes the notes file about 163 bytes a note, as the
// measured user's file is.
std::string Details(int i) {
    return "Call about the delivery dates and the final price of the order, item " +
           IntegerText(i % 997) + ".";
}

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char* field) {
    // Freed memory that malloc still holds would hide growth or make some: what is resident
    // after it gave back what it could is what the program keeps.
    if (std::strcmp(field, "VmRSS") == 0)
        malloc_trim(0);
    std::ifstream status("/proc/self/status");
    const std::string wanted = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, wanted.size(), wanted) == 0)
            return std::atol(line.c_str() + wanted.size());
    return -1;
}

// Handles events until the window has taken every change up and drawn it: drawing waits for
// the display's answers, so a few rounds with short pauses.
void Settle() {
    for (int round = 0; round < 3; ++round) {
        EventLoop::Flush();
        g_usleep(20000);
    }
    EventLoop::Flush();
}

// The program's start on the data folder in $XDG_DATA_HOME, up to the main window drawn.
NotesWindow& Start() {
    // The program's early start-up, with the compression library where the build puts it.
    InitPlatform();
    ZipEngineHandle::Register();
    PluginHost::Instance().LoadProgramPlugins(BREVANT_BIN_DIR);
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
    App::Instance().Open(&_LateStartup);
    NotesWindow& window = NotesWindow::Instance();
    Settle();
    return window;
}

// Child: writes `count` notes as the notes file.
int WriteNotes(int count) {
    const NoteList notes = bench::MakeNotes(count, Details);
    if (auto error = NoteStore::Rewrite(notes)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    return 0;
}

// Saves the editor as soon as it shows, with a title typed, as a person adding a note would.
void SaveEditorWhenShown() {
    Glib::signal_timeout().connect(
        [] {
            for (Gtk::Window* shown : Gtk::Window::list_toplevels()) {
                auto* editor = dynamic_cast<EditNoteWindow*>(shown);
                if (editor && editor->get_visible() && !editor->IsClosed()) {
                    editor->NoteTitleField().set_text("Call the supplier back");
                    editor->btnSave().Press();
                    return false;
                }
            }
            return true;
        },
        10);
}

// Child: start, list drawn, with `add` one Add (saved, list drawn again, file rewritten), close;
// prints the peak resident KiB.
int MeasurePeak(bool add) {
    NotesWindow& window = Start();
    if (add) {
        SaveEditorWhenShown();
        window.AddNoteButton_Pressed(window.AddNoteButton());
        Settle();
    }
    CloseWindow(window);
    EventLoop::Flush();
    std::printf("%ld\n", StatusKiB("VmHWM"));
    return 0;
}

// Child: prints "cycles KiB" after the cycles named, then "scrolls KiB".
int MeasureGrowth(int cycles) {
    NotesWindow& window = Start();
    ListBox& list = window.NotesList();
    int made = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        App::Instance().Notes.Append(bench::MakeNote(made++));
        window.LoadNotes();
        Settle();
        list.SetSelectedIndex(list.RowCount() - 1);
        Settle();
        window.RemoveNoteButton_Pressed(window.RemoveNoteButton());
        Settle();
        if (cycle == 1 || cycle == cycles / 2 || cycle == cycles) {
            std::printf("%d %ld\n", cycle, StatusKiB("VmRSS"));
            std::fflush(stdout);
        }
    }
    auto adjustment = list.get_vadjustment();
    for (int page = 0; page < 40; ++page) {
        adjustment->set_value(adjustment->get_value() + adjustment->get_page_size());
        Settle();
    }
    std::printf("scrolls %ld\n", StatusKiB("VmRSS"));
    return 0;
}

// Runs this program with the words after it, its data folder in `dataHome`; answers its output
// lines.
std::vector<std::string> RunChild(const std::string& dataHome, std::vector<std::string> words) {
    mkdir(dataHome.c_str(), 0700);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    words.insert(words.begin(), bench::ExecutableFolder() + "/bench_memory");
    const std::string output = dataHome + "/child-output";
    bench::RunProgram(words, output, "", "a measuring run (is there a display?)");
    std::vector<std::string> lines;
    std::ifstream read(output);
    for (std::string line; std::getline(read, line);)
        lines.push_back(line);
    return lines;
}

long long FileBytes(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// A fresh data home with `count` notes in its notes file; answers the file's size.
long long MakeDataHome(const std::string& dataHome, int count) {
    RunChild(dataHome, {"--write", std::to_string(count)});
    return FileBytes(dataHome + "/Brevant\u2011Software/Brevant Varozora/Notes.sqlite");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0)
        return WriteNotes(std::atoi(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "--peak") == 0)
        return MeasurePeak(false);
    if (argc == 2 && std::strcmp(argv[1], "--peak-add") == 0)
        return MeasurePeak(true);
    if (argc == 3 && std::strcmp(argv[1], "--growth") == 0)
        return MeasureGrowth(std::atoi(argv[2]));
    const int cycles = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;

    char folderTemplate[] = "/tmp/bench_memory.XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::string folder = folderTemplate;
    // The list's own memory is measured, not that of an accessibility bridge.
    setenv("NO_AT_BRIDGE", "1", 1);

    const std::string small = folder + "/100000";
    const std::string large = folder + "/1000000";
    const long long smallBytes = MakeDataHome(small, 100000);

    std::printf("Add/Remove cycles and page scrolls at 100,000 notes\n");
    long first = 0, beforeScrolls = 0;
    for (const std::string& line : RunChild(small, {"--growth", std::to_string(cycles)})) {
        char what[32];
        long kib = 0;
        if (std::sscanf(line.c_str(), "%31s %ld", what, &kib) != 2)
            continue;
        if (std::strcmp(what, "scrolls") == 0) {
            std::printf("  %-22s %8.1f MiB  %5.3fx of before the scrolls\n",
                        "after 40 page scrolls", kib / 1024.0,
                        static_cast<double>(kib) / beforeScrolls);
            continue;
        }
        if (first == 0)
            first = kib;
        beforeScrolls = kib;
        std::printf("  %-22s %8.1f MiB  %5.3fx%s\n", (std::string("after cycle ") + what).c_str(),
                    kib / 1024.0, static_cast<double>(kib) / first,
                    std::atoi(what) == cycles ? "  (goal <= 1.02)" : "");
    }

    const long long largeBytes = MakeDataHome(large, 1000000);
    std::printf("Peak resident memory\n");
    std::printf("  %9s %-30s %10s %10s %7s\n", "notes", "run", "file MB", "peak MiB", "ratio");
    for (const auto& [count, home, bytes] :
         {std::tuple{100000, small, smallBytes}, std::tuple{1000000, large, largeBytes}}) {
        for (const auto& [mode, run] : {std::pair{"--peak", "start, list drawn, close"},
                                        std::pair{"--peak-add", "start, list drawn, Add, close"}}) {
            // Each run starts from the file as written: an Add leaves one more note in it.
            MakeDataHome(home, count);
            const std::vector<std::string> lines = RunChild(home, {mode});
            const long kib = lines.empty() ? -1 : std::atol(lines.back().c_str());
            std::printf("  %9d %-30s %10.1f %10.1f %7.2f%s\n", count, run, bytes / 1e6,
                        kib / 1024.0, kib * 1024.0 / bytes,
                        count == 1000000 ? "  (goal <= 3)" : "");
        }
    }
    bench::RunProgram({"rm", "-rf", folder}, "/dev/null");
    return 0;
}
