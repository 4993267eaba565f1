#pragma once

#include "platform/system/FileLocation.h"

#include <sys/types.h>

// The program itself, started as a person starts it, on the display in $DISPLAY with
// `dataHome` as the user's data folder (so its notes and settings live in the test's folder).
// A program still running when the object goes is killed.
class RunningProgram {
public:
    explicit RunningProgram(const FileLocation& dataHome);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t Pid() const { return pid_; }

    // Waits up to `seconds` for the program to end; answers whether it did, and then its exit
    // code, or -1 when it did not exit normally (a crash).
    bool Ended(int seconds, int& exitCode);

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};
