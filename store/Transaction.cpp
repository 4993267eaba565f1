/*
 * Opens a transaction on construction; the destructor rolls it back unless Commit() got past
 * COMMIT without throwing.
 */
#include "store/Transaction.h"

#include <sqlite3.h>

Transaction::Transaction(Database& database) : database_(database) {
    database_.Exec("BEGIN");
}

Transaction::~Transaction() {
    if (!done_)
        sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    database_.Exec("COMMIT");
    done_ = true;
}
