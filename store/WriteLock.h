#pragma once

#include "store/Database.h"

#include <memory>
#include <string>

// SQLite's own exclusive lock on a database file, taken the way any SQLite writer takes it, so
// that the file can be replaced without breaking another program's use of it.
//
// Usage: WriteLock lock(path, milliseconds); if (!lock.Taken()) the file is another program's
// for now; else replace the file, and let the lock go once the new one is in place.
// Taking it rolls a journal left by a writer that died back into the file, and brings a file in
// WAL mode back to a rollback journal, which SQLite does only when no other connection is
// attached to its log (it then moves the log into the file and removes it itself). Failures
// other than another program's use raise DatabaseError.
class WriteLock {
public:
    WriteLock(const std::string& path, int milliseconds);
    ~WriteLock();
    // How long a writer waits for another program to let go of a file, as the load does.
    static constexpr int PatienceMilliseconds = 5000;

    // The lock on `path`, or nothing when it is no database SQLite can lock (damaged, unreadable,
    // not a database at all): no SQLite program can be using it then either.
    static std::unique_ptr<WriteLock> OnDatabase(const std::string& path, int milliseconds);
    // Likewise, waiting PatienceMilliseconds; raises IoError (EBUSY) naming `shown` (the file as
    // the user knows it) while another program keeps the file.
    static std::unique_ptr<WriteLock> Required(const std::string& path, const std::string& shown);
    // What the user hears of a lock not taken on `shown`.
    std::string InUse(const std::string& shown) const;
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // False when another connection held the file past the wait, or is attached to its log.
    bool Taken() const { return taken_; }
    // SQLite's message for why it was not taken.
    const std::string& Refusal() const { return refusal_; }
    // Reads bytes of the file through SQLite's own handle of it; false when they are not there.
    // No other descriptor of the file may be opened and closed while the lock is held: closing
    // it would end the lock.
    bool ReadBytes(void* bytes, int count, long offset) const;
    // The file's size in bytes, likewise; -1 when it cannot be told.
    long FileSize() const;

private:
    std::unique_ptr<Database> db_;
    bool taken_ = false;
    std::string refusal_;
};
