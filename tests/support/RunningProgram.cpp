#include "support/RunningProgram.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

RunningProgram::RunningProgram(const FileLocation& dataHome) {
    pid_ = fork();
    if (pid_ == 0) {
        setenv("XDG_DATA_HOME", dataHome.NativePath().c_str(), 1);
        execl(BREVANT_BIN_DIR "/brevant-varozora", "brevant-varozora", static_cast<char*>(nullptr));
        _exit(127);
    }
}

RunningProgram::~RunningProgram() {
    if (pid_ <= 0 || ended_)
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool RunningProgram::Ended(int seconds, int& exitCode) {
    if (pid_ <= 0)
        return false;
    int status = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         !ended_ && std::chrono::steady_clock::now() < end;) {
        ended_ = waitpid(pid_, &status, WNOHANG) == pid_;
        if (!ended_)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended_)
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended_;
}
