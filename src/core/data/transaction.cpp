#include "transaction.h"

#include "core/data/dataaccess.h"
#include "core/types/logging.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace {
// Savepoints of one name nest: a release or a rollback concerns the innermost open one.
const std::string kSavepoint = "horalyn_write";
} // namespace

WriteTransaction::WriteTransaction(TDatabase& database) : database_(database) {
    SQLite::Database& db = dataaccess::connection(database_);
    dataaccess::guarded(database_, dataaccess::Access::Write, {},
                        [&] { db.exec("SAVEPOINT " + kSavepoint); });
}

WriteTransaction::~WriteTransaction() {
    if (done_)
        return;
    try {
        SQLite::Database& db = database_.db();
        // An error that ended the whole transaction has undone the savepoint with it.
        if (sqlite3_get_autocommit(db.getHandle()))
            return;
        db.exec("ROLLBACK TO SAVEPOINT " + kSavepoint);
        db.exec("RELEASE SAVEPOINT " + kSavepoint);
    } catch (const std::exception& error) {
        qCWarning(lcData) << "cannot undo an unfinished change:" << error.what();
    }
}

void WriteTransaction::commit() {
    SQLite::Database& db = dataaccess::connection(database_);
    dataaccess::guarded(database_, dataaccess::Access::Write, {},
                        [&] { db.exec("RELEASE SAVEPOINT " + kSavepoint); });
    done_ = true;
}
