#include "store/Database.h"

#include "platform/system/DatabaseError.h"

#include <sqlite3.h>

void Database::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void Database::check(sqlite3* db, int resultCode) {
    if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE)
        return;
    // The connection's message belongs to its last call, which is the failing one here.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    throw DatabaseError(message, db ? sqlite3_extended_errcode(db) : resultCode);
}

Database::Database(const std::string& path, Mode mode) {
    int flags = SQLITE_OPEN_READONLY;
    if (mode == Mode::ReadWrite)
        flags = SQLITE_OPEN_READWRITE;
    else if (mode == Mode::Create)
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int resultCode = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    db_.reset(db); // closes the half-made connection too when the open failed
    if (resultCode != SQLITE_OK)
        check(db, resultCode);
    sqlite3_extended_result_codes(db, 1);
}

void Database::Exec(const std::string& sql) {
    check(db_.get(), sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr));
}

void Database::Close() {
    if (!db_)
        return;
    // sqlite3_close fails only while statements are still open, and then leaves the connection.
    check(db_.get(), sqlite3_close(db_.get()));
    db_.release();
}

void Database::SetBusyTimeout(int milliseconds) {
    check(db_.get(), sqlite3_busy_timeout(db_.get(), milliseconds));
}
