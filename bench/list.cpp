// One Add in the main window at 100,000 and 1,000,000 notes: the new note appended and the list
// refilled, timed until the window is idle again. Measured each time in a fresh child process:
// with the accessibility bridge on and a screen-reader-like client listening on a private
// accessibility bus, and with the bridge off; the two take turns for a few rounds, so that a
// busy machine weighs on both alike, and each keeps its best round. Prints the ratio on/off
// (goal <= 1.5). Run by hand under a display: xvfb-run -a build/bench/bench_list [runs [rounds]]

#include "BenchSupport.h"
#include "app/App.h"
#include "platform/system/Text.h"
#include "platform/windows/EventLoop.h"
#include "platform/windows/Platform.h"
#include "ui/NotesWindow.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int Counts[] = {100000, 1000000};

// A client that listens as a screen reader does: to the events a list, its rows and cells
// raise. It says "ready" once the registry knows what it listens to.
const char* const ListenerScript = R"py(
import gi, sys
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib
events = ["object:children-changed", "object:state-changed", "object:property-change",
          "object:active-descendant-changed", "object:selection-changed",
          "object:visible-data-changed", "object:row-inserted", "object:row-deleted",
          "object:row-reordered", "object:model-changed", "object:text-changed",
          "object:text-caret-moved", "window:activate", "window:create", "focus:"]
listener = Atspi.EventListener.new(lambda event: None)
for event in events:
    listener.register(event)
GLib.timeout_add(300, lambda: print("ready", flush=True) and False)
Atspi.event_main()
)py";

// Handles events until none is pending: the window has taken the change up and drawn it.
void Settle() {
    EventLoop::Flush();
}

// The measuring child: prints "count seconds" per count, the median of `runs` Adds.
int Measure(int runs, bool accessible) {
    InitPlatform();
    new App();
    NotesWindow& window = NotesWindow::Instance();
    // A screen reader looks at the window it is in; that makes the list's accessible object.
    if (accessible)
        gtk_widget_get_accessible(GTK_WIDGET(window.NotesList().View().gobj()));
    int made = 0;
    for (const int count : Counts) {
        while (made < count)
            App::Instance().Notes.Append(bench::MakeNote(made++));
        window.LoadNotes();
        Settle();
        std::vector<double> seconds;
        for (int run = 0; run < runs; ++run) {
            const auto start = bench::Clock::now();
            App::Instance().Notes.Append(bench::MakeNote(made++));
            window.LoadNotes();
            Settle();
            seconds.push_back(bench::SecondsSince(start));
        }
        std::printf("%d %.6f\n", count, bench::Median(seconds));
        std::fflush(stdout);
    }
    return 0;
}

// Starts a program with its output on a pipe; answers its pid and the pipe's reading end. A
// helper's complaints (the bus's about its file limit) are dropped unless keepErrors is set.
pid_t Start(const std::vector<std::string>& words, FILE** output, bool keepErrors = false) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        if (!keepErrors) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            close(null);
        }
        std::vector<char*> argv;
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    *output = fdopen(fds[0], "r");
    return pid;
}

std::string ReadLine(FILE* input) {
    char line[4096];
    if (!std::fgets(line, sizeof line, input))
        return "";
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

void Stop(pid_t pid, FILE* output) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (output)
        std::fclose(output);
}

// Runs the measuring child and reads its figures; empty when it failed.
std::map<int, double> RunChild(const char* self, int runs, bool accessible) {
    std::map<int, double> figures;
    FILE* output = nullptr;
    const pid_t child =
        Start({self, "--measure", std::to_string(runs), accessible ? "on" : "off"}, &output, true);
    for (std::string line; !(line = ReadLine(output)).empty();) {
        int count = 0;
        double seconds = 0;
        if (std::sscanf(line.c_str(), "%d %lf", &count, &seconds) == 2)
            figures[count] = seconds;
    }
    std::fclose(output);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        figures.clear();
    return figures;
}

// The bridge-on run: a private accessibility bus with its registry and a listening client, so
// that other sessions on the machine neither see nor disturb it.
std::map<int, double> RunWithBridge(const char* self, int runs) {
    std::map<int, double> figures;
    FILE* busOutput = nullptr;
    FILE* registryOutput = nullptr;
    FILE* listenerOutput = nullptr;
    const pid_t bus = Start({"dbus-daemon",
                             "--config-file=/usr/share/defaults/at-spi2/"
                             "accessibility.conf",
                             "--nofork", "--print-address"},
                            &busOutput);
    const std::string address = ReadLine(busOutput);
    pid_t registry = -1, listener = -1;
    if (!address.empty()) {
        setenv("AT_SPI_BUS_ADDRESS", address.c_str(), 1);
        registry = Start({"/usr/libexec/at-spi2-registryd"}, &registryOutput);
        g_usleep(300000);
        listener = Start({"/usr/bin/python3", "-c", ListenerScript}, &listenerOutput);
        if (ReadLine(listenerOutput) == "ready") {
            unsetenv("NO_AT_BRIDGE");
            figures = RunChild(self, runs, true);
        }
    }
    Stop(listener, listenerOutput);
    Stop(registry, registryOutput);
    Stop(bus, busOutput);
    unsetenv("AT_SPI_BUS_ADDRESS");
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
        return Measure(std::max(1, std::atoi(argv[2])), std::strcmp(argv[3], "on") == 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const char* self = "/proc/self/exe";
    std::map<int, double> off, on;
    const auto keepBest = [](std::map<int, double>& best, const std::map<int, double>& round) {
        for (const auto& [count, seconds] : round)
            best[count] = best.count(count) ? std::min(best[count], seconds) : seconds;
        return round.size() == std::size(Counts);
    };
    for (int round = 0; round < rounds; ++round) {
        setenv("NO_AT_BRIDGE", "1", 1);
        if (!keepBest(off, RunChild(self, runs, false)) ||
            !keepBest(on, RunWithBridge(self, runs))) {
            std::fprintf(stderr, "a measuring run failed (is there a display?)\n");
            return 1;
        }
    }
    std::printf("%9s %12s %12s %7s\n", "notes", "bridge on ms", "off ms", "ratio");
    for (const int count : Counts)
        std::printf("%9d %12.1f %12.1f %7.2f  (goal <= 1.5)\n", count, on.at(count) * 1e3,
                    off.at(count) * 1e3, on.at(count) / off.at(count));
    return 0;
}
