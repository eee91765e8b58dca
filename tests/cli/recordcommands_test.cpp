// add, clients, projects, report, export and backup of the real horalyn-cli.
#include "cli/clirunner.h"
#include "core/timer/workperiod.h"
#include "core/types/timehelpers.h"
#include "support/storedrows.h"
#include "support/testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Sets up client Acme (rate 30.00) with project Roof (rate 50.00). It also adds a client whose
// name has quotes, an ampersand and a line break, with a project whose name has accented letters
// and quotes.
class CliRecords : public ::testing::Test {
protected:
    void SetUp() override {
        acme = rows::addClient(db.data, QStringLiteral("Acme"), Currency::fromCents(3000));
        roof = rows::addProject(db.data, acme, QStringLiteral("Roof"), {}, 1, Currency::fromCents(5000));
        const QString odd = rows::addClient(db.data, kOddName);
        rows::addProject(db.data, odd, QStringLiteral("Ünïcode \"quoted\""));
    }
    // Every run points the command line at this fixture's own database folder.
    CliRun cli(const QStringList& arguments) { return runCli(db.folder.path(), arguments); }

    static inline const QString kOddName = QStringLiteral("O'Brien \"&\" Søn\nLtd");
    TestDatabase db;
    // Holds exported workbooks and backups, apart from the data folder.
    TempFolder out;
    QString acme, roof;
};

} // namespace

// 09:00 to 11:00 less a 0:30 pause is 90 minutes, and at Roof's 50.00 an hour that is 75.00, or
// 7500 cents. The bare end time is read on the start's day.
TEST_F(CliRecords, AddWritesTheEditorsPricedRow) {
    const CliRun added = cli({QStringLiteral("add"), QStringLiteral("Acme/Roof"), QStringLiteral("--start"),
                              QStringLiteral("2024-06-10 09:00"), QStringLiteral("--end"),
                              QStringLiteral("11:00"), QStringLiteral("--pause"), QStringLiteral("0:30"),
                              QStringLiteral("--notes"), QStringLiteral("a \"b\"\nc")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const QList<QVariantMap> sheets = storedTimesheets(db.data);
    ASSERT_EQ(sheets.size(), 1);
    const QVariantMap& row = sheets[0];
    EXPECT_EQ(row.value(QStringLiteral("TS_StartDate")).toString(), QStringLiteral("2024-06-10"));
    EXPECT_EQ(row.value(QStringLiteral("TS_StartTime")).toString(), QStringLiteral("09:00:00"));
    EXPECT_EQ(row.value(QStringLiteral("TS_EndTime")).toString(), QStringLiteral("11:00:00"));
    // Durations are stored as fractions of a day, so multiplying by 24 * 60 gives minutes.
    EXPECT_NEAR(row.value(QStringLiteral("TS_TotalDuration")).toDouble() * 24 * 60, 90, 1e-6);
    EXPECT_EQ(row.value(QStringLiteral("TS_TotalAmount")).toLongLong(), Currency::fromCents(7500).raw());
    EXPECT_EQ(row.value(QStringLiteral("TS_Billable")).toInt(), 1);
    // The newline in the notes is stored as CR LF, with the quotes untouched.
    EXPECT_EQ(row.value(QStringLiteral("TS_Notes")).toString(), QStringLiteral("a \"b\"\r\nc"));
}

TEST_F(CliRecords, AddRefusesWhatDoesNotParseWithTheAcceptedForms) {
    struct Case {
        QStringList options;
        int exitCode;
        QString inError;
    };
    // Each case gives options that must be refused with exit code 1 and a piece of the message
    // naming the accepted form or the limit broken.
    const Case cases[] = {
        {{QStringLiteral("--start"), QStringLiteral("10/06/2024 09:00"), QStringLiteral("--duration"),
          QStringLiteral("1:00")},
         1,
         QStringLiteral("YYYY-MM-DD HH:MM")},
        {{QStringLiteral("--start"), QStringLiteral("2024-06-10 09:00"), QStringLiteral("--duration"),
          QStringLiteral("90")},
         1,
         QStringLiteral("H:MM")},
        {{QStringLiteral("--start"), QStringLiteral("2024-06-10 09:00"), QStringLiteral("--duration"),
          QStringLiteral("24:01")},
         1,
         QStringLiteral("24:00")},
        {{QStringLiteral("--start"), QStringLiteral("2024-06-10 09:00"), QStringLiteral("--end"),
          QStringLiteral("08:00")},
         1,
         QStringLiteral("before the start")},
        {{QStringLiteral("--start"), QStringLiteral("2024-06-10 09:00"), QStringLiteral("--end"),
          QStringLiteral("2024-06-11 10:00")},
         1,
         QStringLiteral("24 hours")},
        {{QStringLiteral("--start"), QStringLiteral("2024-06-10 09:00")},
         1,
         QStringLiteral("--end or --duration")},
        {{QStringLiteral("--start"), QStringLiteral("2024-06-10 09:00"), QStringLiteral("--duration"),
          QStringLiteral("1:00"), QStringLiteral("--billable"), QStringLiteral("maybe")},
         1,
         QStringLiteral("yes or no")},
    };
    // SCOPED_TRACE labels any failure with that case's options.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.options.join(QLatin1Char(' ')).toStdString());
        const CliRun run =
            cli(QStringList{QStringLiteral("add"), QStringLiteral("Acme/Roof")} + test.options);
        EXPECT_EQ(run.exitCode, test.exitCode);
        EXPECT_TRUE(run.err.contains(test.inError)) << run.err.toStdString();
    }
    // A client alone is not a project, so it ends with exit code 2 and a message naming the
    // client. After all the refusals, no row was written.
    const CliRun client =
        cli({QStringLiteral("add"), QStringLiteral("Acme"), QStringLiteral("--start"),
             QStringLiteral("2024-06-10 09:00"), QStringLiteral("--duration"), QStringLiteral("1:00")});
    EXPECT_EQ(client.exitCode, 2);
    EXPECT_TRUE(client.err.contains(QStringLiteral("client"))) << client.err.toStdString();
    EXPECT_EQ(rows::count(db.data, QStringLiteral("TIMESHEET")), 0);
}

TEST_F(CliRecords, TheTreeComesBackExactlyAsJson) {
    const CliRun clients =
        cli({QStringLiteral("clients"), QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(clients.exitCode, 0) << clients.err.toStdString();
    QStringList names;
    for (const QJsonValue& item : QJsonDocument::fromJson(clients.out.toUtf8()).array())
        names << item.toObject().value(QStringLiteral("name")).toString();
    // Clients come back Acme first, then the odd name with its quotes, ampersand and line break
    // intact.
    EXPECT_EQ(names, QStringList({QStringLiteral("Acme"), kOddName}));
    const CliRun projects = cli({QStringLiteral("projects"), QStringLiteral("--client"), kOddName,
                                 QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(projects.exitCode, 0) << projects.err.toStdString();
    const QJsonArray items = QJsonDocument::fromJson(projects.out.toUtf8()).array();
    ASSERT_EQ(items.size(), 1);
    // A project's path joins the client name and the project name with a slash, with nothing
    // escaped.
    EXPECT_EQ(items[0].toObject().value(QStringLiteral("path")).toString(),
              kOddName + QStringLiteral("/Ünïcode \"quoted\""));
    // An unknown client ends with exit code 2.
    EXPECT_EQ(
        cli({QStringLiteral("projects"), QStringLiteral("--client"), QStringLiteral("Nobody")}).exitCode, 2);
}

// Three entries: 1:30 and 2:00 in June, and 5:00 in July. A June report by project gives 210
// minutes, and 3.5 hours at 50.00 is 175.00.
TEST_F(CliRecords, ReportAddsUpHoursAndAmountsWithTotals) {
    for (const auto& [start, duration] :
         {std::pair{QStringLiteral("2024-06-10 09:00"), QStringLiteral("1:30")},
          std::pair{QStringLiteral("2024-06-11 09:00"), QStringLiteral("2:00")},
          std::pair{QStringLiteral("2024-07-01 09:00"), QStringLiteral("5:00")}})
        ASSERT_EQ(cli({QStringLiteral("add"), roof, QStringLiteral("--start"), start,
                       QStringLiteral("--duration"), duration})
                      .exitCode,
                  0);
    const CliRun json = cli({QStringLiteral("report"), QStringLiteral("--from"), QStringLiteral("2024-06-01"),
                             QStringLiteral("--to"), QStringLiteral("2024-06-30"), QStringLiteral("--by"),
                             QStringLiteral("project"), QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray groups = report.value(QStringLiteral("groups")).toArray();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Roof"));
    EXPECT_EQ(groups[0].toObject().value(QStringLiteral("minutes")).toInt(), 210);
    const QJsonObject total = report.value(QStringLiteral("total")).toObject();
    EXPECT_EQ(total.value(QStringLiteral("minutes")).toInt(), 210);
    EXPECT_EQ(total.value(QStringLiteral("amount")).toString(), QStringLiteral("175.00"));

    // June and July by day totals 1:30 + 2:00 + 5:00 = 8:30, and the July entry is listed under
    // its date.
    const CliRun text = cli({QStringLiteral("report"), QStringLiteral("--from"), QStringLiteral("2024-06-01"),
                             QStringLiteral("--to"), QStringLiteral("2024-07-31"), QStringLiteral("--by"),
                             QStringLiteral("day")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("8:30"))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("2024-07-01"))) << text.out.toStdString();

    // A month name instead of a date is refused with exit code 1 and the accepted form.
    const CliRun bad = cli({QStringLiteral("report"), QStringLiteral("--from"), QStringLiteral("June"),
                            QStringLiteral("--to"), QStringLiteral("2024-06-30")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("YYYY-MM-DD"))) << bad.err.toStdString();
}

TEST_F(CliRecords, ExportWritesAWorkbookAPersonCanOpen) {
    // The notes carry the odd name, line break included.
    ASSERT_EQ(cli({QStringLiteral("add"), roof, QStringLiteral("--start"), QStringLiteral("2024-06-10 09:00"),
                   QStringLiteral("--duration"), QStringLiteral("1:30"), QStringLiteral("--notes"), kOddName})
                  .exitCode,
              0);
    const QString file = out.file(QStringLiteral("sheets.xlsx"));
    const CliRun run = cli({QStringLiteral("export"), QStringLiteral("timesheets"),
                            QStringLiteral("--format"), QStringLiteral("xlsx"), QStringLiteral("-o"), file,
                            QStringLiteral("--client"), QStringLiteral("Acme")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Reads the workbook back with openpyxl, using the interpreter from HORALYN_PYTHON when it is
    // set, and prints every cell value joined by a separator character.
    QProcess python;
    python.start(qEnvironmentVariable("HORALYN_PYTHON", QStringLiteral("/usr/bin/python3")),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "print('\\x1f'.join(str(c.value) for r in ws.iter_rows() for c in r))"),
                  file});
    ASSERT_TRUE(python.waitForFinished(60'000));
    const QString cells = QString::fromUtf8(python.readAllStandardOutput());
    EXPECT_TRUE(cells.contains(QStringLiteral("Roof"))) << cells.toStdString();
    // The line break is the export's to write (a stored CR LF reads back escaped in some readers).
    EXPECT_TRUE(cells.contains(QStringLiteral("O'Brien \"&\" Søn"))) << cells.toStdString();
    // Exporting invoices as csv to the same file is refused with exit code 1.
    EXPECT_EQ(cli({QStringLiteral("export"), QStringLiteral("invoices"), QStringLiteral("--format"),
                   QStringLiteral("csv"), QStringLiteral("-o"), file})
                  .exitCode,
              1);
}

TEST_F(CliRecords, BackupCopiesTheFiveTables) {
    const QString folder = out.file(QStringLiteral("Backup"));
    const CliRun run = cli({QStringLiteral("backup"), QStringLiteral("--to"), folder});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The backup folder must hold one .dat file for each of the five tables.
    for (const char* name : {"client.dat", "project.dat", "timesheet.dat", "account.dat", "vehicle.dat"})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QLatin1String(name)))) << name;
}
