#include "support/RunningProgram.h"

#include "support/X11Client.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
} // namespace

RunningProgram::RunningProgram(const std::string& dataHome, const std::string& busAddress) {
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        if (busAddress.empty())
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
        // No screen reader listens here; the accessibility bridge would only slow the start.
        ::setenv("NO_AT_BRIDGE", "1", 1);
        ::execl(BREVANT_BIN_DIR "/brevant-varozora", "brevant-varozora",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

unsigned long RunningProgram::WaitForWindow(X11Client& x11, const std::string& title, int seconds) {
    for (auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
        if (unsigned long window = x11.FindShownWindow(pid_, title)) {
            // Let the program finish drawing it before anyone clicks.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

bool RunningProgram::WaitForWindowGone(X11Client& x11, const std::string& title, int seconds) {
    for (auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
        if (!x11.FindShownWindow(pid_, title))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::optional<int> RunningProgram::WaitForExit(int seconds) {
    for (auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}
