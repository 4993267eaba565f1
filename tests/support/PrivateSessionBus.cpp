#include "support/PrivateSessionBus.h"

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

PrivateSessionBus::PrivateSessionBus() {
    int ready[2];
    if (pipe(ready) != 0)
        return;
    daemon_ = fork();
    if (daemon_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
               ("--print-address=" + fd).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The daemon writes its address once it accepts connections.
    pollfd wait{ready[0], POLLIN, 0};
    char c;
    while (daemon_ > 0 && poll(&wait, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
        address_ += c;
    close(ready[0]);
}

PrivateSessionBus::~PrivateSessionBus() {
    if (daemon_ <= 0)
        return;
    kill(daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
}
