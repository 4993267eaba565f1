#pragma once

#include "platform/system/FileLocation.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class X11Client;
class XTestInput;

// The program itself, started as a person starts it, on the display in $DISPLAY with
// `dataHome` as the user's data folder (so its notes and settings live in the test's folder),
// and on the session bus at `busAddress` when one is given (else on the test's own, if any),
// with `environment` (name, value) set on top of the test's own (a language, say), and, given
// `ordinaryUserOwning`, as an ordinary user handed that folder first (BecomeOrdinaryUser): the
// test's process keeps its own user, to set up and look at what that user may not.
// A program still running when the object goes is killed.
class RunningProgram {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // With `errorFile`, what the program writes to its standard error stream goes there. With
    // `wrapper`, the program runs under that command (its words, the program's path after them),
    // as under strace to kill it at a chosen system call.
    explicit RunningProgram(const FileLocation& dataHome,
                            const std::optional<std::string>& busAddress = std::nullopt,
                            const Environment& environment = {},
                            const std::optional<std::string>& errorFile = std::nullopt,
                            const std::vector<std::string>& wrapper = {},
                            const std::optional<FileLocation>& ordinaryUserOwning = std::nullopt);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The program's data folder inside `dataHome` ("Brevant‑Software/Brevant Varozora"),
    // made with its parent when missing.
    static FileLocation MakeDataFolder(const FileLocation& dataHome);

    // The program's own process (under a wrapper, the wrapper's child).
    pid_t Pid() const { return program_; }

    // Waits up to `seconds` for the program to end; answers whether it did, and then its exit
    // code, or -1 when it did not exit normally (a crash).
    bool Ended(int seconds, int& exitCode);

    // The wait status once the program has ended; nothing when it did not end in time.
    std::optional<int> WaitForExit(int seconds = 30);
    // Waits up to `seconds`; answers a failure that says how the program ended unless it exited
    // with 0 (for ASSERT_TRUE / EXPECT_TRUE).
    ::testing::AssertionResult EndsWithZero(int seconds = 30);

    // The program's window with this title once it is on screen; 0 when none came in time.
    unsigned long WaitForWindow(X11Client& x11, const std::string& title, int seconds = 30);
    // Waits until the program's window with this title is gone; answers whether it went.
    bool WaitForWindowGone(X11Client& x11, const std::string& title, int seconds = 30);
    // Waits until exactly `count` of the program's top-level windows are on screen (the main
    // window and the messages over it, say); answers whether they were in time.
    bool WaitForShownWindows(X11Client& x11, std::size_t count, int seconds = 20);
    // Answers the message shown over the main window as a person does, with Return on it.
    void DismissMessage(X11Client& x11, XTestInput& input);

private:
    pid_t pid_ = -1;     // the process started, the wrapper when there is one
    pid_t program_ = -1; // the program's
    bool wrapped_ = false;
    bool ended_ = false;
    int status_ = 0;
};
