#pragma once

#include "store/Database.h"

// Keeps a batch of writes all-or-nothing.
//
// Usage: { Transaction transaction(db); ...writes...; transaction.Commit(); } Leaving the scope
// without Commit() (an exception on the way) rolls the writes back. BEGIN and COMMIT failures raise
// DatabaseError; a failed rollback is swallowed, as destructors must not throw.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& database_;
    bool done_ = false;
};
