#pragma once

// What the benchmarks share: their notes, their clock, their medians and how they run the
// programs they measure against.

#include "platform/system/Text.h"
#include "store/NoteList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

// The seconds gone since `start`.
inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The middle value; the upper one of an even count.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Note `i` of a benchmark's list, as a person fills them in: every field but the details.
inline NoteRef MakeNote(int i) {
    auto note = std::make_shared<Note>();
    note->Category = i % 5;
    note->Priority = i % 10;
    note->Stage = i % 3;
    note->Varozora = i % 101;
    note->Title = "Follow up on the supplier's quote #" + IntegerText(i);
    note->EntryDate = "03/07/2024";
    note->DueDate = i % 2 ? "04/15/2024" : "";
    note->StartedDate = i % 3 ? "03/09/2024" : "";
    note->CompletionDate = i % 4 ? "" : "05/01/2024";
    return note;
}

// `count` notes whose details `details(i)` gives.
template <typename Details> NoteList MakeNotes(int count, Details details) {
    NoteList notes;
    for (int i = 0; i < count; ++i) {
        NoteRef note = MakeNote(i);
        note->Details = details(i);
        notes.Append(note);
    }
    return notes;
}

// Runs `words` (the program looked up on PATH unless named by its path) and waits for it, its
// standard output into `output` (created or emptied) and, unless empty, its standard input
// from `input`. A program that cannot start or fails ends the benchmark; a failure is told as
// that of `what` (by default the program).
inline void RunProgram(std::vector<std::string> words, const std::string& output,
                       const std::string& input = "", std::string what = "") {
    if (what.empty())
        what = words[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!input.empty())
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child;
    const bool started =
        posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) {
        std::fprintf(stderr, "cannot run %s\n", words[0].c_str());
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", what.c_str());
        std::exit(1);
    }
}

// The folder of the running benchmark, where its peers are built.
inline std::string ExecutableFolder() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/'));
}

} // namespace bench
