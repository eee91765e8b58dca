// The import's write: new clients and projects made as the editors make them, every row in one
// transaction (a failure, a cancel or a killed process leaves the tables as they were), and the
// round trip of our own timesheet list through its CSV export.
#include "core/data/datamodule.h"
#include "core/editors/editedkinds.h"
#include "core/export/exporter.h"
#include "core/import/importformats.h"
#include "core/import/importwrite.h"
#include "core/lists/listpages.h"
#include "core/lists/listquery.h"
#include "core/lists/statementrowsource.h"
#include "importfixture.h"
#include "support/testsupport.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace importfixture;

namespace {

// A fixed write time. The first test expects the new top project's PR_StartDate to be 2024-07-01,
// so new projects take this value rather than the clock.
const TDateTime kNow = datetime::encode(2024, 7, 1, 8, 30);

// Reads only the first row's first column as text. It returns a null QString when the statement
// yields no row, so the queries passed in should match one row.
QString single(TdmData& data, const char* sql) {
    SQLite::Statement query(data.MainDB.db(), sql);
    return query.executeStep() ? QString::fromUtf8(query.getColumn(0).getText()) : QString();
}

// The counts of the three tables the import writes.
QList<int> counts(TdmData& data) {
    // The order is Client, Project, Timesheet, matching the {clients, projects, timesheets} lists
    // the tests compare against.
    return {rows::count(data, QStringLiteral("Client")), rows::count(data, QStringLiteral("Project")),
            rows::count(data, QStringLiteral("Timesheet"))};
}

// Builds CSV with cycling values. For example, i = 61 gives "Client 5,Project 9,Task 1,2024-06-06
// 01:01,1:15,row 61". So there are at most 7 clients and 13 project names, and the notes keep each
// line's text distinct.
QByteArray manyRows(int count) {
    QByteArray text = "Client,Project,Task,Start,Duration,Notes\r\n";
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Client %1,Project %2,Task %3,2024-06-%4 %5:%6,1:15,row %7\r\n")
                    .arg(i % 7)
                    .arg(i % 13)
                    .arg(i % 3)
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .toUtf8();
    return text;
}

// The toggl sample yields one client, two projects (a top one and "Design" below it) and three
// timesheets. The new client's contact is filled with its name.
TEST(ImportWrite, NewClientsAndProjectsAreMadeAsTheEditorsMakeThem) {
    TestDatabase db;
    const SourceTable table = readImportFile(samplePath(QStringLiteral("toggl.csv")));
    ImportPlan plan = importfixture::plan(db.data, table, suggested(table));
    // A true result means the write completed; ASSERT stops the test otherwise.
    ASSERT_TRUE(writeImport(db.data, plan, kNow));
    EXPECT_EQ(counts(db.data), (QList<int>{1, 2, 3}));
    const QString client = single(db.data, "SELECT CL_PK FROM CLIENT");
    EXPECT_EQ(single(db.data, "SELECT CL_Name || '|' || CL_Contact FROM CLIENT"),
              QStringLiteral("Acme Corp|Acme Corp"));
    const QString top = single(db.data, "SELECT PR_PK FROM PROJECT WHERE PR_LevelNo = 1");
    // A top-level project is its own parent; the sub-project sits one level below it.
    EXPECT_EQ(single(db.data,
                     "SELECT PR_PR || '|' || PR_CL || '|' || PR_Status || '|' || PR_StartDate FROM PROJECT "
                     "WHERE PR_LevelNo = 1"),
              top + QLatin1Char('|') + client + QStringLiteral("|IN PROGRESS|2024-07-01"));
    EXPECT_EQ(single(db.data, "SELECT PR_PR || '|' || PR_Name FROM PROJECT WHERE PR_LevelNo = 2"),
              top + QStringLiteral("|Design"));
    // This row starts at 23:30 and lasts 75 minutes, so it ends at 00:45 on the next day.
    // TS_TotalDuration is a fraction of a day, and times 1440 gives 75.0 minutes.
    EXPECT_EQ(
        single(db.data,
               "SELECT TS_StartDate || ' ' || TS_StartTime || ' ' || TS_EndDate || ' ' || "
               "TS_EndTime || ' ' || (TS_TotalDuration * 1440) || ' ' || TS_Billable || ' ' || TS_Notes "
               "FROM TIMESHEET WHERE TS_Notes LIKE 'Review%'"),
        QStringLiteral("2024-06-10 23:30:00 2024-06-11 00:45:00 75.0 0 Review, with \"quotes\""));
    // Notes starting with "=" are stored as they were read.
    EXPECT_EQ(single(db.data, "SELECT TS_Notes FROM TIMESHEET WHERE TS_Notes LIKE '=%'"),
              QStringLiteral("=HYPERLINK(\"x\")"));
    // The plan now knows the keys, for the tree to show them.
    EXPECT_EQ(plan.clients[0].key, client);
    // The same file again adds nothing: every row is stored already.
    const ImportPlan again = importfixture::plan(db.data, table, suggested(table));
    EXPECT_TRUE(again.timesheets.empty());
    // All three rows are counted as already stored, and none is planned again.
    EXPECT_EQ(again.duplicatesStored, 3);
    EXPECT_TRUE(again.newClientNames().isEmpty());
}

// A client made before the import must survive, while every new row from the plan rolls back.
TEST(ImportWrite, AFailureMidWriteLeavesTheTablesAsTheyWere) {
    TestDatabase db;
    rows::addClient(db.data, QStringLiteral("Kept"));
    const SourceTable table = readImportBytes(manyRows(3000));
    ImportPlan plan = importfixture::plan(db.data, table, suggested(table));
    // Row 2500 is well into the write, so many rows are already inserted when the trigger refuses
    // it.
    plan.timesheets[2500].notes = QStringLiteral("fail here");
    // The trigger is created in the timesheet schema because SQLite keeps a non-temporary trigger
    // in the same schema as its table.
    SQLite::Statement(db.data.MainDB.db(),
                      "CREATE TRIGGER timesheet.refuse BEFORE INSERT ON TIMESHEET "
                      "WHEN NEW.TS_Notes = 'fail here' BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .exec();
    // The refusal surfaces as a thrown HoralynError, not as a false return.
    EXPECT_THROW(writeImport(db.data, plan, kNow), HoralynError);
    // Only the client "Kept" remains. All new clients and projects and every timesheet before row
    // 2500 are gone.
    EXPECT_EQ(counts(db.data), (QList<int>{1, 0, 0}));
    // After the rollback, each new client's key is empty again, while each existing client keeps
    // its key.
    for (const PlannedClient& client : plan.clients)
        EXPECT_EQ(client.key.isEmpty(), client.isNew);
}

// The report callback sets the flag once 2048 rows are done, so the cancel arrives mid-write.
TEST(ImportWrite, ACancelWritesNothing) {
    TestDatabase db;
    const SourceTable table = readImportBytes(manyRows(3000));
    ImportPlan plan = importfixture::plan(db.data, table, suggested(table));
    std::atomic<bool> cancel{false};
    ImportProgress progress;
    progress.cancel = &cancel;
    progress.report = [&cancel](qint64 done) {
        if (done >= 2048)
            cancel = true;
    };
    // A cancel returns false without throwing, and the rows inserted before it are removed.
    EXPECT_FALSE(writeImport(db.data, plan, kNow, progress));
    EXPECT_EQ(counts(db.data), (QList<int>{0, 0, 0}));
}

// The child imports and is killed at a chosen row count; the parent then opens the folder as the
// next start would.
TEST(ImportWrite, AKillMidWriteLeavesTheTablesAsTheyWere) {
    // 6000 rows, killed at three depths: early, middle and late in the write.
    const SourceTable table = readImportBytes(manyRows(6000));
    for (const qint64 killAt : {qint64(1024), qint64(3072), qint64(5120)}) {
        // Each kill point gets a fresh folder with one existing client.
        TempFolder folder;
        {
            // This data module is destroyed before the fork, so the child and the parent each open
            // the files themselves.
            TdmData data;
            data.DataModuleCreate(folder.path());
            rows::addClient(data, QStringLiteral("Client 1"));
        }
        // Flushes stdio buffers so output pending before the fork is not written twice, once by
        // each process.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TdmData data;
            data.DataModuleCreate(folder.path());
            ImportPlan plan = importfixture::plan(data, table, suggested(table));
            ImportProgress progress;
            // SIGKILL ends the child at once, with no destructors and no rollback, as a killed
            // process would.
            progress.report = [killAt](qint64 done) {
                if (done >= killAt)
                    ::kill(::getpid(), SIGKILL);
            };
            // If the write ends without the kill being reached, _exit(3) skips gtest teardown in
            // the child, and the parent's signal check then fails.
            writeImport(data, plan, kNow, progress);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died from SIGKILL, not from exiting.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at " << killAt;
        TdmData data;
        // Reopening the folder must leave only the pre-existing client, and the timesheet schema
        // must pass SQLite's integrity check.
        data.DataModuleCreate(folder.path());
        EXPECT_EQ(counts(data), (QList<int>{1, 0, 0})) << "killed at " << killAt;
        EXPECT_EQ(single(data, "PRAGMA timesheet.integrity_check"), QStringLiteral("ok"));
    }
}

// Runs the timesheet list page's statement with the page's export columns, writes it as CSV into
// folder, and returns the file's bytes.
QByteArray exportTimesheets(TdmData& data, const TempFolder& folder, const QString& name) {
    const ListPageDef& page = listpages::timesheets();
    StatementRowSource rows(data.MainDB, listquery::statement(ListQuery{&page, {}, std::nullopt}),
                            listpages::exportColumns(page));
    ExportOptions options;
    options.format = ExportFormat::Csv;
    exportToFile(rows, options, folder.file(name));
    return readFile(folder.file(name));
}

// The names and notes hold commas, quotes, an ampersand, non-ASCII text, a leading "=" and "@", a
// line break, a zero duration and empty notes. The CSV must carry all of these through.
TEST(ImportWrite, OurOwnListExportRoundTrips) {
    TestDatabase source;
    const QString client =
        rows::addClient(source.data, QStringLiteral("Zoë & Co, \"Ltd\""), Currency::fromCents(5000));
    const QString top =
        rows::addProject(source.data, client, QStringLiteral("=Top"), {}, 1, Currency::fromCents(7500));
    const QString sub = rows::addProject(source.data, client, QStringLiteral("Sub, project"), top, 2);
    // One timesheet per entry, with duration and pause in minutes.
    const struct {
        QString project;
        TDateTime start;
        double minutes;
        double pause;
        const char* notes;
    } sheets[] = {{top, datetime::encode(2024, 6, 10, 9, 0), 90, 15, "first line\nsecond, \"quoted\""},
                  {sub, datetime::encode(2024, 6, 10, 23, 30), 75, 0, "@midnight"},
                  {top, datetime::encode(2024, 6, 11, 14, 0), 0, 0, ""}};
    for (const auto& sheet : sheets) {
        EditedTimesheet record(source.data);
        // The record is built as the editor builds it. RecalculateEnd runs only after start,
        // duration and pause are set, and then Write stores it.
        record.Add(kNow);
        TProject project;
        project.KeyValue = sheet.project;
        // Loads the project by KeyValue so PickProject gets its full record.
        project.LoadByKey(source.data);
        record.PickProject(project);
        record.setValue(QStringLiteral("TS_StartDate"), FieldValue::dateTime(datetime::dateOf(sheet.start)));
        record.setValue(QStringLiteral("TS_StartTime"), FieldValue::dateTime(datetime::timeOf(sheet.start)));
        record.setValue(QStringLiteral("TS_TotalDuration"),
                        FieldValue::dateTime(datetime::minutes(sheet.minutes)));
        record.setValue(QStringLiteral("TS_TotalPause"),
                        FieldValue::dateTime(datetime::minutes(sheet.pause)));
        record.setValue(QStringLiteral("TS_Notes"), FieldValue::text(QString::fromUtf8(sheet.notes)));
        record.RecalculateEnd();
        record.Write();
    }
    const QByteArray first = exportTimesheets(source.data, source.folder, QStringLiteral("first.csv"));

    TestDatabase target;
    const SourceTable table = readImportBytes(first);
    // The reader must recognise the export's own layout.
    EXPECT_EQ(table.format, ImportFormat::Horalyn);
    ImportPlan plan = importfixture::plan(target.data, table, suggested(table, {}));
    // On failure, the message lists every refusal, one per line.
    EXPECT_TRUE(plan.refused.empty()) << refusals(plan).join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(writeImport(target.data, plan, kNow));
    const QByteArray second = exportTimesheets(target.data, target.folder, QStringLiteral("second.csv"));
    // Equal bytes mean the import restored every exported value, including names, hierarchy and
    // amounts.
    EXPECT_EQ(second, first);
}

} // namespace
