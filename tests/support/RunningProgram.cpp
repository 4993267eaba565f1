/*
 * Starts the program in a forked child with the test's data folder and environment. The child can
 * also redirect its error stream, switch to an ordinary user and run under a wrapper command. The
 * object tracks both the started process and the program itself; under a wrapper, the program is
 * found as the wrapper's first child in /proc. Waiting polls waitpid with WNOHANG, and window
 * queries poll X11Client for windows of the program's pid. The destructor kills and reaps whatever
 * has not already been reaped.
 */
#include "support/RunningProgram.h"

#include "support/OrdinaryUser.h"
#include "support/X11Client.h"
#include "support/XTestInput.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// The first child of `wrapper` once it has one (waiting up to `wait`); the wrapper itself
// otherwise.
pid_t WrappedChild(pid_t wrapper, Clock::duration wait = std::chrono::seconds(20)) {
    // This /proc file lists the child pids of the wrapper's main thread, and only the first of
    // them is read.
    const std::string children =
        "/proc/" + std::to_string(wrapper) + "/task/" + std::to_string(wrapper) + "/children";
    for (auto end = Clock::now() + wait;;) {
        std::ifstream list(children);
        pid_t child = 0;
        // An empty or missing list fails to parse, so the loop keeps polling every 10 ms until the
        // deadline.
        if (list >> child && child > 0)
            return child;
        if (Clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Answering the wrapper's own pid lets callers see, by comparing with pid_, that no child was
    // found.
    return wrapper;
}

} // namespace

RunningProgram::RunningProgram(const FileLocation& dataHome,
                               const std::optional<std::string>& busAddress,
                               const Environment& environment,
                               const std::optional<std::string>& errorFile,
                               const std::vector<std::string>& wrapper,
                               const std::optional<FileLocation>& ordinaryUserOwning) {
    pid_ = fork();
    if (pid_ == 0) {
        if (errorFile) {
            // O_APPEND makes runs that share one file add to it rather than overwrite it. If the
            // open fails, the child keeps the error stream it inherited.
            const int fd = ::open(errorFile->c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (fd >= 0)
                ::dup2(fd, 2);
        }
        // These variables are set in the child after the fork, so the test process's own
        // environment stays untouched.
        setenv("XDG_DATA_HOME", dataHome.NativePath().c_str(), 1);
        if (busAddress)
            setenv("DBUS_SESSION_BUS_ADDRESS", busAddress->c_str(), 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (ordinaryUserOwning && !BecomeOrdinaryUser(*ordinaryUserOwning))
            _exit(126);
        if (!wrapper.empty()) {
            std::vector<char*> words;
            for (const std::string& word : wrapper)
                words.push_back(const_cast<char*>(word.c_str()));
            words.push_back(const_cast<char*>(BREVANT_BIN_DIR "/brevant-varozora"));
            words.push_back(nullptr);
            // execvp looks the wrapper's first word up on PATH; the program's path comes last,
            // followed by the terminating null.
            execvp(words[0], words.data());
            _exit(127);
        }
        execl(BREVANT_BIN_DIR "/brevant-varozora", "brevant-varozora", static_cast<char*>(nullptr));
        _exit(127);
    }
    // If the fork failed, pid_ and program_ stay -1 and the wrapper search below is skipped.
    program_ = pid_;
    wrapped_ = !wrapper.empty();
    if (wrapped_ && pid_ > 0)
        program_ = WrappedChild(pid_);
}

RunningProgram::~RunningProgram() {
    // There is nothing to kill when the fork failed or when the status has already been reaped.
    if (pid_ <= 0 || ended_)
        return;
    // A tracer killed first would leave the program running, detached.
    if (program_ == pid_ && wrapped_)
        program_ = WrappedChild(pid_, std::chrono::seconds(0));
    // The program is signalled on its own only when it is a separate process from the one started.
    if (program_ != pid_ && program_ > 0)
        kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    // Reaping the started process leaves no zombie behind.
    waitpid(pid_, nullptr, 0);
}

std::optional<int> RunningProgram::WaitForExit(int seconds) {
    if (pid_ <= 0)
        return std::nullopt;
    // Polls every 20 ms. Once ended_ is set, the loop does not run, and later calls answer the
    // stored status at once.
    for (auto end = Clock::now() + std::chrono::seconds(seconds); !ended_ && Clock::now() < end;) {
        ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        if (!ended_)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended_)
        return std::nullopt;
    // This is the raw wait status, to be taken apart with WIFEXITED, WEXITSTATUS and WTERMSIG.
    return status_;
}

FileLocation RunningProgram::MakeDataFolder(const FileLocation& dataHome) {
    // The folder name contains a non-breaking hyphen (U+2011), not an ASCII hyphen.
    const FileLocation folder = dataHome.Child("Brevant\u2011Software").Child("Brevant Varozora");
    if (!folder.Parent().Exists())
        folder.Parent().CreateAsFolder();
    if (!folder.Exists())
        folder.CreateAsFolder();
    return folder;
}

::testing::AssertionResult RunningProgram::EndsWithZero(int seconds) {
    const std::optional<int> status = WaitForExit(seconds);
    if (!status)
        return ::testing::AssertionFailure() << "the program did not end";
    if (!WIFEXITED(*status))
        return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(*status);
    if (WEXITSTATUS(*status) != 0)
        return ::testing::AssertionFailure() << "exited with " << WEXITSTATUS(*status);
    return ::testing::AssertionSuccess();
}

bool RunningProgram::Ended(int seconds, int& exitCode) {
    const std::optional<int> status = WaitForExit(seconds);
    if (status)
        exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    return status.has_value();
}

unsigned long RunningProgram::WaitForWindow(X11Client& x11, const std::string& title, int seconds) {
    for (auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
        // FindShownWindow answers 0 when no window matches, which keeps the loop going.
        if (unsigned long window = x11.FindShownWindow(program_, title)) {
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
        if (!x11.FindShownWindow(program_, title))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void RunningProgram::DismissMessage(X11Client& x11, XTestInput& input) {
    // The main window is found by title; the first other shown window of the program gets the
    // focus and Return. With no such window, nothing is pressed.
    const unsigned long main = x11.FindShownWindow(program_, "Brevant Varozora");
    for (unsigned long window : x11.ShownWindows(program_))
        if (window != main) {
            input.Focus(window);
            input.Press("Return");
            return;
        }
}

bool RunningProgram::WaitForShownWindows(X11Client& x11, std::size_t count, int seconds) {
    for (auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
        // The count must match exactly, so having more windows than expected also keeps the loop
        // waiting.
        if (x11.ShownWindows(program_).size() == count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
