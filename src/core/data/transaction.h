#pragma once

#include "core/data/database.h"

// A change to the data that is undone unless committed. It is a savepoint, so one begun while
// another is open joins that one's transaction: a write made of several steps (a row and the rows
// that follow it) is kept or undone as a whole by the outermost one. Engine errors are thrown as
// HoralynError.
class WriteTransaction {
public:
    explicit WriteTransaction(TDatabase& database);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Keeps the change; for the outermost one this commits the transaction.
    void commit();

private:
    TDatabase& database_;
    bool done_ = false;
};
