#pragma once

#include <memory>
#include <string>

struct sqlite3;

// One connection to an SQLite database file.
//
// Usage: Database db(path, Database::Mode::ReadOnly); then Statement (store/Statement.h) for
// queries and inserts, Transaction (store/Transaction.h) around a batch of writes, Exec() for
// statements without values. Every failure raises DatabaseError with SQLite's own message (what())
// and result code (Number()); opening included, so "Could not open database: " + what() is the
// whole report. The connection closes when the object goes; Close() closes it early and reports a
// failure to do so.
class Database {
public:
    enum class Mode {
        ReadOnly,  // the file must exist; nothing is written
        ReadWrite, // the file must exist
        Create,    // made when missing
    };

    Database(const std::string& path, Mode mode);

    // Runs one or more statements that take no values and give no rows.
    void Exec(const std::string& sql);
    void Close();
    // How long a statement waits for another connection's lock before it fails as locked.
    void SetBusyTimeout(int milliseconds);

    sqlite3* Handle() const { return db_.get(); }

    // Raises DatabaseError for any result code but SQLITE_OK, SQLITE_ROW and SQLITE_DONE, with the
    // connection's message when there is a connection (else SQLite's text for the code).
    static void check(sqlite3* db, int resultCode);

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};
