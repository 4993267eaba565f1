#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A server a test starts for itself (an X server, a bus daemon) and stops when done. It ends with
// the object, or with the test process should that crash or be killed.
class HelperProcess {
public:
    // Runs `words` (the program, looked up on the PATH, then its arguments). A server that says
    // on a file descriptor when it accepts connections gets a pipe's: "{fd}" in a word stands
    // for its number, and its first line (up to 20 seconds) becomes ReadyLine.
    explicit HelperProcess(std::vector<std::string> words);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    // What the server wrote first (a display number, a bus address); empty when it did not start
    // or wrote nothing in time.
    const std::string& ReadyLine() const { return readyLine_; }

private:
    pid_t pid_ = -1;
    std::string readyLine_;
};
