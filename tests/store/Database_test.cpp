/*
 * Checks the SQLite wrappers: Database opens a file, Statement prepares and steps a query, and
 * Transaction wraps writes that are undone unless committed. Failures come out as DatabaseError
 * carrying SQLite's own message and result code.
 */
#include "platform/system/DatabaseError.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Steps once to the single result row and reads its column 0.
std::int64_t Count(Database& db) {
    Statement count(db, "SELECT count(*) FROM t");
    count.Step();
    return count.Int64(0);
}

} // namespace

TEST(Database, ErrorsCarrySqliteMessageAndCode) {
    TempFolder temp;
    try {
        Database missing(temp.Child("missing.sqlite").NativePath(), Database::Mode::ReadOnly);
        FAIL();
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "unable to open database file");
        // Only the low byte is compared, since the number may add an extended result code to
        // SQLITE_CANTOPEN.
        EXPECT_EQ(error.Number() & 0xFF, SQLITE_CANTOPEN);
    }
    Database db(temp.Child("d.sqlite").NativePath(), Database::Mode::Create);
    try {
        // A bad query throws as soon as the Statement is built, before any step.
        Statement query(db, "SELECT x FROM nowhere");
        FAIL();
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "no such table: nowhere");
        EXPECT_EQ(error.Number(), SQLITE_ERROR);
    }
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
    TempFolder temp;
    Database db(temp.Child("d.sqlite").NativePath(), Database::Mode::Create);
    db.Exec("CREATE TABLE t (x)");
    // Prepared once and used in both transactions; Reset after each step lets it be bound again.
    Statement insert(db, "INSERT INTO t VALUES (?1)");
    try {
        Transaction transaction(db);
        insert.Bind(1, std::string("gone"));
        insert.Step();
        insert.Reset();
        // The transaction is destroyed without Commit while the exception unwinds, which must roll
        // the insert back.
        throw std::runtime_error("a failure halfway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Count(db), 0);
    {
        Transaction transaction(db);
        insert.Bind(1, std::int64_t{1});
        insert.Step();
        insert.Reset();
        // Committing before the scope ends keeps the row.
        transaction.Commit();
    }
    EXPECT_EQ(Count(db), 1);
}
