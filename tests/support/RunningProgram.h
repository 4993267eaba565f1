#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

class X11Client;

// The real program, started as a person starts it: on the display in $DISPLAY, with its data
// under `dataHome` (as XDG_DATA_HOME), and on the session bus at `busAddress` (none when empty).
// A program still running when the object goes is killed.
class RunningProgram {
public:
    RunningProgram(const std::string& dataHome, const std::string& busAddress);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t Pid() const { return pid_; }

    // The program's window with this title once it is on screen; 0 when none came in time.
    unsigned long WaitForWindow(X11Client& x11, const std::string& title, int seconds = 30);
    // Waits until the program's window with this title is gone; answers whether it went.
    bool WaitForWindowGone(X11Client& x11, const std::string& title, int seconds = 30);

    // The wait status once the program has ended; nothing when it did not end in time.
    std::optional<int> WaitForExit(int seconds = 30);

private:
    pid_t pid_ = -1;
};
