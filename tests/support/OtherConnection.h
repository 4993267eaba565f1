#pragma once

#include <string>
#include <sys/types.h>

// Another program's SQLite connection to a file: a Python sqlite3 connection in a child process,
// in autocommit mode, driven one statement at a time, so the test decides when it takes, uses
// and lets go of SQLite's locks (BEGIN IMMEDIATE, BEGIN EXCLUSIVE, COMMIT...). It closes when the
// object goes.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path);
    ~OtherConnection();
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    // Runs one statement (no line breaks); answers "ok", or "error: " and SQLite's message.
    std::string Run(const std::string& sql);
    // Closes the connection and waits for the child to end.
    void Close();

private:
    pid_t child_ = -1;
    int to_ = -1;
    int from_ = -1;
};
