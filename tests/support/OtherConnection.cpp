/*
 * Runs a Python sqlite3 connection as a child process. Each Run sends one statement line on the
 * child's stdin and reads one answer line from its stdout, so the call waits for that statement's
 * result.
 */
#include "support/OtherConnection.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// timeout=0 makes a statement that meets another connection's lock answer with an error at once
// instead of waiting.
const char* const Script = R"(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=0)
for line in sys.stdin:
    try:
        c.execute(line)
        print("ok", flush=True)
    except Exception as e:
        print("error: " + str(e), flush=True)
c.close()
)";

} // namespace

OtherConnection::OtherConnection(const std::string& path) {
    int to[2];
    int from[2];
    if (::pipe2(to, O_CLOEXEC) != 0 || ::pipe2(from, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    child_ = ::fork();
    // The dup2 copies on 0 and 1 lack O_CLOEXEC, so only they survive the exec.
    if (child_ == 0) {
        ::dup2(to[0], 0);
        ::dup2(from[1], 1);
        ::close(to[1]);
        ::close(from[0]);
        ::execlp("python3", "python3", "-c", Script, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(to[0]);
    ::close(from[1]);
    to_ = to[1];
    from_ = from[0];
}

OtherConnection::~OtherConnection() {
    Close();
}

std::string OtherConnection::Run(const std::string& sql) {
    const std::string line = sql + "\n";
    if (to_ < 0 || ::write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return "error: the connection is gone";
    std::string answer;
    char c;
    while (::read(from_, &c, 1) == 1 && c != '\n')
        answer += c;
    return answer;
}

void OtherConnection::Close() {
    // Closing the script's stdin ends its loop, so it closes the connection and exits before
    // waitpid.
    if (to_ >= 0)
        ::close(to_);
    to_ = -1;
    if (child_ > 0)
        ::waitpid(child_, nullptr, 0);
    child_ = -1;
    if (from_ >= 0)
        ::close(from_);
    from_ = -1;
}
