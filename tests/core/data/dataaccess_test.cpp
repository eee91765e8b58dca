// How the data layer reports engine failures and guards its connection.
#include "core/data/businessobject.h"
#include "core/data/datamodule.h"
#include "core/data/query.h"
#include "core/types/error.h"
#include "core/types/guid.h"
#include "support/testsupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// What reaches the user when an operation fails: the error's own text, or nothing when it did not
// fail or failed with another error type (which would show the engine's bare text).
QString userTextOf(const std::function<void()>& operation) {
    // The operation runs inside the try, so a HoralynError yields its message, while any other
    // std::exception is recorded as a test failure and then falls through to the empty result.
    try {
        operation();
    } catch (const HoralynError& error) {
        return error.message();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "not a HoralynError: " << error.what();
    }
    // Reached when nothing was thrown or when a non-HoralynError exception was caught; callers
    // check the text with contains, so an empty result fails them and an operation that silently
    // succeeds cannot pass.
    return {};
}

// One parameter row: the operation to run against the data module once its tables are detached,
// and the table name and file name that the resulting message must both mention.
struct LostTableCase {
    const char* name;
    std::function<void(TdmData&)> operation;
    const char* table;
    const char* file;
};

// gtest calls PrintTo to show a parameter in failure output, so a failing case is shown by its
// name rather than by the raw bytes gtest prints for a type it cannot print.
void PrintTo(const LostTableCase& c, std::ostream* out) {
    *out << c.name;
}

class LostTable : public ::testing::TestWithParam<LostTableCase> {};

// Each case reaches the engine by a different path: a name lookup, a load by key, an insert,
// opening the write table, and a hand-built query. Every one must name the missing table and its
// file.
TEST_P(LostTable, ErrorNamesTheTableAndItsFile) {
    TestDatabase db;
    // The files are gone from the connection, as when a data file cannot be attached.
    db.data.MainDB.detachTables();
    const QString text = userTextOf([&] { GetParam().operation(db.data); });
    EXPECT_TRUE(text.contains(QLatin1String(GetParam().table))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(GetParam().file))) << text.toStdString();
}

// The last argument turns each case's name into the test name, so a failure reads as
// DataAccess/LostTable.ErrorNamesTheTableAndItsFile/ClientName.
INSTANTIATE_TEST_SUITE_P(
    DataAccess, LostTable,
    ::testing::Values(LostTableCase{"ClientName", [](TdmData& d) { d.GetClientName(NewGuidKey()); }, "CLIENT",
                                    "client.dat"},
                      LostTableCase{"LoadByKey",
                                    [](TdmData& d) {
                                        TProject project;
                                        project.KeyValue = NewGuidKey();
                                        project.LoadByKey(d);
                                    },
                                    "PROJECT", "project.dat"},
                      LostTableCase{"TimesheetInsert",
                                    [](TdmData& d) {
                                        TTimesheet timesheet;
                                        timesheet.TS_PK->Value = FieldValue::text(NewGuidKey());
                                        timesheet.Insert(d);
                                    },
                                    "TIMESHEET", "timesheet.dat"},
                      LostTableCase{"WriteTableOpen",
                                    [](TdmData& d) {
                                        d.WorkTable.Close();
                                        // The table is set as Vehicle, but the message is expected
                                        // to show VEHICLE.
                                        d.WorkTable.SetTableName(QStringLiteral("Vehicle"));
                                        d.WorkTable.Open();
                                    },
                                    "VEHICLE", "vehicle.dat"},
                      LostTableCase{"QueryOverAJoin",
                                    [](TdmData& d) {
                                        // Unlike the cases above, this one builds its own SQL
                                        // against the shared connection rather than calling a
                                        // module method.
                                        TQuery query(d.MainDB);
                                        query.SQL() << QStringLiteral("SELECT * FROM ACCOUNT");
                                        query.Open();
                                    },
                                    "ACCOUNT", "account.dat"}),
    [](const ::testing::TestParamInfo<LostTableCase>& tested) { return std::string(tested.param.name); });

// The client row has no CL_Name, so the engine refuses the append. The message must name both the
// table and the column, and the count of zero afterwards shows that no partial row was kept.
TEST(DataAccess, RefusedWriteNamesTheTableAndKeepsTheEngineReason) {
    TestDatabase db;
    // A client without its required name.
    TClient client;
    client.CL_PK->Value = FieldValue::text(NewGuidKey());
    client.CL_Contact->Value = FieldValue::text(QStringLiteral("Contact"));
    const QString text = userTextOf([&] { db.data.AppendRecord(client.TableName, client.Attributes); });
    EXPECT_TRUE(text.contains(QLatin1String("CLIENT"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("CL_Name"))) << text.toStdString();
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 0);
}

// The query runs on a worker thread against the connection the test thread created. The test asks
// only that some error text comes back, and that the same connection still counts the one client
// afterwards.
TEST(DataAccess, ConnectionRefusesAnotherThreadBeforeTouchingTheEngine) {
    TestDatabase db;
    rows::addClient(db.data, QStringLiteral("Acme"));
    QString text;
    std::thread worker([&] {
        text = userTextOf([&] {
            TQuery query(db.data.MainDB);
            query.SQL() << QStringLiteral("SELECT * FROM CLIENT");
            query.Open();
        });
    });
    // Joining before text is read makes the worker's write to it visible here, and keeps db alive
    // for the references the lambda holds.
    worker.join();
    EXPECT_FALSE(text.isEmpty());
    // The GUI thread still works on the same connection afterwards.
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 1);
}

} // namespace
