#include "store/WriteLock.h"

#include "platform/system/DatabaseError.h"
#include "platform/system/IoError.h"
#include "platform/system/Text.h"
#include "store/Statement.h"

#include <cerrno>
#include <sqlite3.h>

namespace {

std::string JournalMode(Database& db, const char* sql) {
    Statement mode(db, sql);
    return mode.Step() ? mode.Text(0) : std::string();
}

} // namespace

WriteLock::WriteLock(const std::string& path, int milliseconds) {
    try {
        db_ = std::make_unique<Database>(path, Database::Mode::ReadWrite);
        db_->SetBusyTimeout(milliseconds);
        // Connections of a WAL-mode file hold no lock between their transactions, only their
        // place in the log; a file replaced under them would take their later commits with the
        // old one. Leaving WAL mode is refused while any of them is attached.
        if (JournalMode(*db_, "PRAGMA journal_mode") == "wal" &&
            JournalMode(*db_, "PRAGMA journal_mode=DELETE") == "wal") {
            refusal_ = "another connection is attached to its write-ahead log";
            return;
        }
        // Takes the exclusive lock at once, through a pending lock that keeps new readers out
        // while the current ones finish.
        db_->Exec("BEGIN EXCLUSIVE");
        // Another program may have turned the file to WAL mode in between.
        if (JournalMode(*db_, "PRAGMA journal_mode") == "wal") {
            refusal_ = "another connection is attached to its write-ahead log";
            return;
        }
        taken_ = true;
    } catch (const DatabaseError& error) {
        const int primary = error.Number() & 0xff;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
            throw;
        refusal_ = error.what();
    }
}

WriteLock::~WriteLock() {
    if (taken_)
        sqlite3_exec(db_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

std::unique_ptr<WriteLock> WriteLock::OnDatabase(const std::string& path, int milliseconds) {
    try {
        return std::make_unique<WriteLock>(path, milliseconds);
    } catch (const DatabaseError&) {
        return nullptr;
    }
}

std::unique_ptr<WriteLock> WriteLock::Required(const std::string& path, const std::string& shown) {
    std::unique_ptr<WriteLock> lock = OnDatabase(path, PatienceMilliseconds);
    if (lock && !lock->Taken())
        throw IoError(lock->InUse(shown), EBUSY);
    return lock;
}

std::string WriteLock::InUse(const std::string& shown) const {
    return "another program is using " + QuotedText(shown) + ": " + refusal_;
}

namespace {

sqlite3_file* FileOf(Database& db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return nullptr;
    return file;
}

} // namespace

bool WriteLock::ReadBytes(void* bytes, int count, long offset) const {
    sqlite3_file* file = FileOf(*db_);
    return file && file->pMethods->xRead(file, bytes, count, offset) == SQLITE_OK;
}

long WriteLock::FileSize() const {
    sqlite3_file* file = FileOf(*db_);
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return -1;
    return static_cast<long>(size);
}
