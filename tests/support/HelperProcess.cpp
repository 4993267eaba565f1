/*
 * Starts a helper program in a child process. When any word carries the {fd} mark, the constructor
 * reads the first line the program writes to an inherited pipe before it returns. The destructor
 * sends the program SIGTERM and reaps it.
 */
#include "support/HelperProcess.h"

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kFdMark = "{fd}";

} // namespace

HelperProcess::HelperProcess(std::vector<std::string> words) {
    bool saysReady = false;
    for (const std::string& word : words)
        saysReady = saysReady || word.find(kFdMark) != std::string::npos;
    int ready[2] = {-1, -1};
    if (saysReady) {
        if (pipe(ready) != 0)
            return;
        // With the pipe's write end at 5, "--print-address={fd}" becomes "--print-address=5". Only
        // the first mark in each word is replaced.
        for (std::string& word : words)
            if (const std::size_t at = word.find(kFdMark); at != std::string::npos)
                word.replace(at, kFdMark.size(), std::to_string(ready[1]));
    }
    pid_ = fork();
    if (pid_ == 0) {
        // The child gets SIGTERM when the test process dies, so a crashed test leaves no server
        // behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (saysReady)
            close(ready[0]);
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (!saysReady)
        return;
    // Once the parent drops its copy, read sees end of file when the program exits or fails to
    // exec, instead of waiting out the poll.
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char c;
    while (pid_ > 0 && poll(&wait, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
        readyLine_ += c;
    close(ready[0]);
}

HelperProcess::~HelperProcess() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
