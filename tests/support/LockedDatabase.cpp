/*
 * Holds an SQLite file under an exclusive lock from a forked child. One pipe lets the child say it
 * has the lock, and closing the other tells it to roll back. LeaveHotJournal instead forks a child
 * that exits mid-transaction.
 */
#include "support/LockedDatabase.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

LockedDatabase::LockedDatabase(const std::string& path, int milliseconds) {
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        sqlite3* db = nullptr;
        // A child that cannot open or lock the file exits without writing. Its write end then
        // closes, so the parent's read returns 0 and the constructor throws.
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(1);
        [[maybe_unused]] auto written = ::write(ready[1], "x", 1);
        if (milliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        } else {
            char byte;
            // Nothing is ever written to this pipe, so read returns only once Release or the
            // destructor closes the write end.
            while (::read(release[0], &byte, 1) > 0) {
            }
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char byte;
    // The parent closed its own write end first, so a child that dies before writing yields end of
    // file here rather than a read that never returns.
    const bool locked = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!locked) {
        Release();
        throw std::runtime_error("the child could not lock " + path);
    }
}

LockedDatabase::~LockedDatabase() {
    Release();
}

void LockedDatabase::Release() {
    // The pipe is closed before waiting, since a child with no time limit ends only when it sees
    // end of file. A second call skips both steps.
    if (release_ >= 0) {
        ::close(release_);
        release_ = -1;
    }
    if (child_ > 0) {
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
    }
}

// _exit runs no destructors or atexit handlers, so SQLite never cleans up the uncommitted
// transaction and its journal stays.
void LeaveHotJournal(const std::string& path, const std::string& script) {
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // A small page cache makes SQLite write changed pages into the file before the commit.
        sqlite3_exec(db, "PRAGMA cache_size=10; BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
        ::_exit(0); // no commit, no rollback, no close: as a kill would leave it
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the child is reaped, so the writer is surely gone.
    EXPECT_TRUE(::access((path + "-journal").c_str(), F_OK) == 0) << "no journal was left";
}
