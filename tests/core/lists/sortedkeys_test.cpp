/*
 * Checks that SortedKeys, given each row's id and its value by storage class, gives back the ids
 * in the order SQLite's ORDER BY v, rowid gives, ascending and descending. The fixture fills an
 * in-memory table from kValues. engineOrder asks the engine for that order. programOrder reads the
 * rows in a chosen order, adds each one to SortedKeys and takes the result, so each test compares
 * the two orders for several read orders.
 */
#include "core/lists/sortedkeys.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

namespace {

// Values of every storage class in one column without affinity, so each keeps the class it was
// written with: NULLs, integers and reals that equal each other or differ only beyond a double's
// precision, texts differing in case, length and embedded zero bytes, blobs; most of them several
// times, so that ties are broken by the row id.
const char* const kValues[] = {"NULL",
                               "'b'",
                               "1",
                               "1.0",
                               "'B'",
                               "'a'",
                               "X'00'",
                               "NULL",
                               "''",
                               "'A'",
                               "0.5",
                               "'ab'",
                               "-2",
                               "'b'",
                               "'Ab'",
                               "X''",
                               "1",
                               "'a'",
                               "-2.5",
                               "'aB'",
                               "1.0",
                               "'a' || char(0)",
                               "NULL",
                               "9007199254740993",
                               "9007199254740992.0",
                               "'10'",
                               "10",
                               "'9'",
                               "X'0001'",
                               "'b'",
                               "1e300",
                               "-9223372036854775808",
                               "-1e300",
                               "'B'",
                               "0",
                               "-0.0",
                               "X'00'",
                               "'ä'",
                               "'z'",
                               "'a'",
                               "9223372036854775807",
                               "9.3e18",
                               "'A'",
                               "NULL",
                               "2"};

class SortedKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec("CREATE TABLE t (v, scramble INTEGER)");
        // Row ids out of step with the values, and a second column to read them out of row id order.
        int rowid = 1000;
        int scramble = 0;
        for (const char* value : kValues) {
            // Row ids start at 993 and fall by 7 per value, down to 685 for the 45th value, so a
            // row written later gets a smaller id and write order runs against row id order.
            rowid -= 7;
            // scramble steps by 17 modulo the prime 101, giving 17, 34, 51, 68, 85, 1 and so on,
            // so its 45 values are all distinct and ORDER BY scramble has no ties.
            scramble = (scramble + 17) % 101;
            // The value is spliced in as SQL text, so an entry such as 'a' || char(0) is evaluated
            // as an expression and not stored as written.
            db.exec("INSERT INTO t (rowid, v, scramble) VALUES (" + std::to_string(rowid) + ", " + value +
                    ", " + std::to_string(scramble) + ")");
        }
    }

    std::vector<qint64> engineOrder(const char* direction) {
        std::vector<qint64> keys;
        // Ties are broken by ascending row id even for DESC, because rowid carries no direction of
        // its own; take(true) must therefore also keep equal values in ascending row id order.
        SQLite::Statement query(db, std::string("SELECT rowid FROM t ORDER BY v ") + direction + ", rowid");
        while (query.executeStep())
            keys.push_back(query.getColumn(0).getInt64());
        return keys;
    }

    std::vector<qint64> programOrder(const char* readOrder, bool descending) {
        SortedKeys sorted;
        SQLite::Statement query(db, std::string("SELECT rowid, v FROM t ORDER BY ") + readOrder);
        while (query.executeStep()) {
            const qint64 key = query.getColumn(0).getInt64();
            const SQLite::Column value = query.getColumn(1);
            // Dispatches on the storage class SQLite reports for the stored value; only NULL
            // reaches the default case.
            switch (value.getType()) {
            case SQLITE_INTEGER:
                sorted.addInteger(value.getInt64(), key);
                break;
            case SQLITE_FLOAT:
                sorted.addReal(value.getDouble(), key);
                break;
            case SQLITE_TEXT:
                // The length comes from getBytes and not from a terminating zero, so the text
                // written with char(0) keeps its trailing zero byte and stays distinct from 'a'.
                sorted.addText(std::string_view(value.getText(), static_cast<size_t>(value.getBytes())), key);
                break;
            case SQLITE_BLOB:
                sorted.addBlob(std::string_view(static_cast<const char*>(value.getBlob()),
                                                static_cast<size_t>(value.getBytes())),
                               key);
                break;
            default:
                sorted.addNull(key);
            }
        }
        // Every row read is added exactly once, so the count must equal the 45 entries of kValues.
        EXPECT_EQ(sorted.size(), static_cast<qint64>(std::size(kValues)));
        return sorted.take(descending);
    }

    // In-memory, so each test starts from a fresh table that SetUp builds.
    SQLite::Database db{":memory:", SQLite::OPEN_READWRITE};
};

TEST_F(SortedKeysTest, OrderIsTheEnginesOrderByWithTiesByRowId) {
    // Reading in row id order, in scrambled order and in reverse row id order must all give the
    // same result, so the order of the add calls cannot show in the output.
    for (const char* readOrder : {"rowid", "scramble", "rowid DESC"}) {
        SCOPED_TRACE(readOrder);
        EXPECT_EQ(programOrder(readOrder, false), engineOrder("ASC"));
        EXPECT_EQ(programOrder(readOrder, true), engineOrder("DESC"));
    }
}

// With no add calls, take returns an empty vector.
TEST(SortedKeys, NothingAddedGivesNoKeys) {
    SortedKeys sorted;
    EXPECT_TRUE(sorted.take(false).empty());
}

} // namespace
