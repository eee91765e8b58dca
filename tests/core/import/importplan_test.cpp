// What the plan makes of rows: the mapping, names matched against the stored clients and
// projects, the rate and amount, duplicates within the file and against stored rows, and the rows
// it refuses with their line and reason.
#include "core/data/datamodule.h"
#include "core/import/importformats.h"
#include "core/import/importplan.h"
#include "importfixture.h"
#include "support/testsupport.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

using namespace importfixture;

namespace {

using F = ImportField;

// A client with a default rate, a project with a rate of its own and a sub-project, and a
// project without a rate.
struct StoredTree : TestDatabase {
    // Members are initialised in declaration order, so each key exists before a later member uses
    // it: acme before its projects, web before Design beneath it. Acme's 4000 cents is the 40.00
    // and Website Redesign's 9000 the 90.00 in the expected lines.
    QString acme = rows::addClient(data, QStringLiteral("Acme Corp"), Currency::fromCents(4000));
    QString web =
        rows::addProject(data, acme, QStringLiteral("Website Redesign"), {}, 1, Currency::fromCents(9000));
    QString design = rows::addProject(data, acme, QStringLiteral("Design"), web, 2);
    QString support = rows::addProject(data, acme, QStringLiteral("Support"));
    // Other Ltd has no default rate, so its rows plan at 0.00 unless the file gives one.
    QString other = rows::addClient(data, QStringLiteral("Other Ltd"));
};

// Parses literal bytes as a read file is parsed, so the table comes with its recognised format and
// suggested column mapping.
SourceTable csv(const char* text) {
    return readImportBytes(QByteArray(text));
}

TEST(ImportPlan, NamesMatchStoredClientsAndProjectsWithoutRegardToCaseAndBlanks) {
    StoredTree db;
    const SourceTable table = csv("Client,Project,Task,Start,Duration\r\n"
                                  "  ACME corp ,website REDESIGN , design ,2024-06-10 09:00,1:00\r\n"
                                  "acme corp,Support,,2024-06-10 10:00,1:00\r\n"
                                  "Acme Corp,Design,,2024-06-10 11:00,1:00\r\n");
    // An empty name means no client is made for rows that name none; every row here names Acme.
    ImportSettings settings = suggested(table, {});
    const ImportPlan plan = importfixture::plan(db.data, table, settings);
    EXPECT_TRUE(plan.newClientNames().isEmpty());
    EXPECT_TRUE(plan.newProjectNames().isEmpty());
    // A name alone finds a sub-project too, as the list shows only a project's own name.
    EXPECT_EQ(describe(plan),
              (QStringList{
                  "2 | Acme Corp / Website Redesign / Design | 2024-06-10 09:00 | 2024-06-10 10:00 | 60 | "
                  "40.00 | billable | ",
                  "3 | Acme Corp / Support | 2024-06-10 10:00 | 2024-06-10 11:00 | 60 | 40.00 | billable | ",
                  "4 | Acme Corp / Website Redesign / Design | 2024-06-10 11:00 | 2024-06-10 12:00 | 60 | "
                  "40.00 | billable | "}));
    // row.client indexes plan.clients, whose entry must carry the stored Acme key rather than a
    // new client of that name.
    for (const PlannedTimesheet& row : plan.timesheets)
        EXPECT_EQ(plan.clients[static_cast<std::size_t>(row.client)].key, db.acme);
}

TEST(ImportPlan, RatesComeFromTheFileElseTheProjectElseTheClient) {
    StoredTree db;
    const SourceTable table = csv("Client,Project,Start,Duration,Rate,Billable\r\n"
                                  "Acme Corp,Website Redesign,2024-06-10 09:00,1:30,,\r\n"
                                  "Acme Corp,Support,2024-06-10 11:00,1:30,,\r\n"
                                  "Acme Corp,Support,2024-06-10 13:00,1:30,$50.00,no\r\n"
                                  "Other Ltd,New Work,2024-06-10 15:00,0:20,,\r\n"
                                  "Other Ltd,New Work,2024-06-10 16:00,0:20,33.33,\r\n");
    ImportSettings settings = suggested(table, {});
    const ImportPlan withFileRate = importfixture::plan(db.data, table, settings);
    EXPECT_EQ(
        describe(withFileRate),
        (QStringList{
            "2 | Acme Corp / Website Redesign | 2024-06-10 09:00 | 2024-06-10 10:30 | 90 | 90.00 | billable "
            "| ",
            "3 | Acme Corp / Support | 2024-06-10 11:00 | 2024-06-10 12:30 | 90 | 40.00 | billable | ",
            "4 | Acme Corp / Support | 2024-06-10 13:00 | 2024-06-10 14:30 | 90 | 50.00 | - | ",
            "5 | Other Ltd / New Work | 2024-06-10 15:00 | 2024-06-10 15:20 | 20 | 0.00 | - | ",
            "6 | Other Ltd / New Work | 2024-06-10 16:00 | 2024-06-10 16:20 | 20 | 33.33 | billable | "}));
    // The amount follows the rate and the worked time as everywhere: 20 minutes at 33.33 is 11.11.
    EXPECT_EQ(withFileRate.timesheets[4].amount, Currency::fromCents(1111));
    // 1:30 at 90.00 an hour: 1.5 × 90.00 = 135.00.
    EXPECT_EQ(withFileRate.timesheets[0].amount, Currency::fromCents(13500));

    settings.useFileRate = false;
    const ImportPlan projectRates = importfixture::plan(db.data, table, settings);
    EXPECT_EQ(projectRates.timesheets[2].rate, Currency::fromCents(4000));
    EXPECT_EQ(projectRates.timesheets[4].rate, Currency());
}

TEST(ImportPlan, DuplicatesWithinTheFileAndAgainstStoredRowsAreLeftOut) {
    StoredTree db;
    // The UPDATE below has no condition, so it gives this only stored timesheet 0.0625 days, which
    // is 0.0625 × 1440 = 90 minutes.
    rows::addTimesheet(db.data, db.acme, db.support, datetime::encode(2024, 6, 10, 9, 0), true);
    // The stored row needs its worked time to count as the same.
    SQLite::Statement(db.data.MainDB.db(), "UPDATE TIMESHEET SET TS_TotalDuration = 0.0625").exec();
    const SourceTable table = csv("Client,Project,Start,Duration\r\n"
                                  "Acme Corp,Support,2024-06-10 09:00:40,1:30:20\r\n" // stored: same minute
                                  "Acme Corp,Support,2024-06-10 09:00,1:31\r\n"       // other duration
                                  "Acme Corp,Website Redesign,2024-06-10 09:00,1:30\r\n"
                                  "ACME CORP,website redesign,2024-06-10 09:00,1:30\r\n" // within the file
                                  "Acme Corp,Fresh,2024-06-10 09:00,1:30\r\n"
                                  "Acme Corp,Fresh,2024-06-10 09:00,1:30\r\n");
    const ImportPlan plan = importfixture::plan(db.data, table, suggested(table, {}));
    EXPECT_EQ(plan.duplicatesStored, 1);
    EXPECT_EQ(plan.duplicatesInFile, 2);
    QStringList lines;
    for (const PlannedTimesheet& row : plan.timesheets)
        lines << QString::number(row.line);
    EXPECT_EQ(lines, (QStringList{"3", "4", "6"}));
}

TEST(ImportPlan, BadRowsAreRefusedWithTheirLineAndReason) {
    StoredTree db;
    const SourceTable table = csv("Client,Project,Start,End,Duration,Rate,Billable\r\n"
                                  "Acme Corp,Support,2024-06-10 09:00,2024-06-10 08:00,,,\r\n"
                                  "Acme Corp,Support,someday,,1:00,,\r\n"
                                  "Acme Corp,,2024-06-10 09:00,,1:00,,\r\n"
                                  ",Support,2024-06-10 09:00,,1:00,,\r\n"
                                  "Acme Corp,Support,2024-06-10 09:00,,,,\r\n"
                                  "Acme Corp,Support,2024-06-10 09:00,,an hour,,\r\n"
                                  "Acme Corp,Support,2024-06-10 09:00,,1:00,cheap,\r\n"
                                  "Acme Corp,Support,2024-06-10 09:00,,1:00,,perhaps\r\n"
                                  "Acme Corp,Support,2024-06-10 09:00,2024-06-10 08:00,1:00,,\r\n"
                                  "Acme Corp,Support,2024-06-10 09:00,2024-06-10 09:00,,,\r\n");
    const ImportPlan plan = importfixture::plan(db.data, table, suggested(table, {}));
    // Refusals come in file order, one reason per row, quoting the offending cell where there is
    // one.
    EXPECT_EQ(refusals(plan),
              (QStringList{"2: The end lies before the start.",
                           "3: The start \"someday\" is not a date or time.", "4: The row names no project.",
                           "5: The row names no client, and no client was chosen for such rows.",
                           "6: The row has neither an end nor a duration.",
                           "7: A duration is not a length of time (h:mm:ss, hours or minutes).",
                           "8: The rate \"cheap\" is not an amount.",
                           "9: The billable flag \"perhaps\" is neither yes nor no.",
                           "10: The end lies before the start."}));
    // A zero-minute entry is an entry.
    EXPECT_EQ(describe(plan),
              QStringList{"11 | Acme Corp / Support | 2024-06-10 09:00 | 2024-06-10 09:00 | 0 | "
                          "40.00 | billable | "});
}

// None of these headers maps to a field, so each required field is reported missing, Client last,
// because the settings name no client for rows without one.
TEST(ImportPlan, MissingFieldsAreNamedUntilMapped) {
    const SourceTable table = csv("Who,What,When,How long\r\nA,B,2024-06-10 09:00,1:00\r\n");
    ImportSettings settings = suggested(table, {});
    EXPECT_EQ(missingImportFields(table, settings),
              (QStringList{"Project", "Start", "End or Duration", "Client"}));
    settings.mapping = {F::Client, F::Project, F::Start, F::Duration};
    EXPECT_TRUE(missingImportFields(table, settings).isEmpty());
    // A Date column counts for Start here, and the Walk-in name stands in for a Client column.
    settings.mapping = {F::Ignore, F::Project, F::Date, F::Duration};
    settings.newClientName = QStringLiteral("Walk-in");
    EXPECT_TRUE(missingImportFields(table, settings).isEmpty());
}

TEST(ImportPlan, TheChosenClientTakesRowsWithoutOneAndANewOneIsMatchedByNameFirst) {
    StoredTree db;
    const SourceTable table = csv("Project,Start,Duration\r\nSupport,2024-06-10 09:00,1:00\r\n");
    // The chosen name matches the stored Acme Corp despite blanks and case, so Support is found
    // under it and nothing new is planned.
    ImportSettings settings = suggested(table, QStringLiteral("  acme CORP "));
    ImportPlan plan = importfixture::plan(db.data, table, settings);
    EXPECT_TRUE(plan.newClientNames().isEmpty());
    EXPECT_TRUE(plan.newProjectNames().isEmpty());
    settings.newClientName.clear();
    // Support exists only under Acme Corp, so choosing Other Ltd by key plans a new Other Ltd /
    // Support project.
    settings.defaultClientKey = db.other;
    plan = importfixture::plan(db.data, table, settings);
    EXPECT_EQ(plan.newProjectNames(), QStringList{QStringLiteral("Other Ltd / Support")});
}

TEST(ImportPlan, LocalTimesAcrossDaylightSavingChangesCountTheRealHours) {
    // Berlin's clocks went from 02:00 to 03:00 on 2024-03-31 and from 03:00 back to 02:00 on
    // 2024-10-27, so 01:30 to 03:30 is 60 real minutes in spring and 180 in autumn; 00:30Z to
    // 01:30Z shows as 01:30 CET to 03:30 CEST, again 60.
    const ScopedTimeZone berlin("Europe/Berlin");
    TestDatabase db;
    const SourceTable table = csv("Project,Start,End\r\n"
                                  "Spring,2024-03-31 01:30,2024-03-31 03:30\r\n"
                                  "Autumn,2024-10-27 01:30,2024-10-27 03:30\r\n"
                                  "Utc,2024-03-31T00:30:00Z,2024-03-31T01:30:00Z\r\n");
    // No row names a client, so the default new client Acme takes them all; nothing carries a
    // rate, so each is 0.00 and not billable.
    const ImportPlan plan = importfixture::plan(db.data, table, suggested(table));
    EXPECT_EQ(describe(plan),
              (QStringList{"2 | Acme / Spring | 2024-03-31 01:30 | 2024-03-31 03:30 | 60 | 0.00 | - | ",
                           "3 | Acme / Autumn | 2024-10-27 01:30 | 2024-10-27 03:30 | 180 | 0.00 | - | ",
                           "4 | Acme / Utc | 2024-03-31 01:30 | 2024-03-31 03:30 | 60 | 0.00 | - | "}));
}

// A zone whose clock changes at midnight UTC: an end in the last hour before a change, in the
// hour after it and on the days around it each takes the offset of its own moment.
TEST(ImportPlan, EndsAroundAChangeAtMidnightUtcTakeTheOffsetOfTheirMoment) {
    // As a POSIX TZ rule: UTC+0 in winter, an hour ahead in summer, from the last Sunday of March
    // at 00:00 to the last Sunday of October at 01:00 summer time, both midnight UTC; in 2024
    // those are March 31 and October 27.
    const ScopedTimeZone zone("XST0XDT,M3.5.0/0,M10.5.0/1");
    TestDatabase db;
    const SourceTable table = csv("Project,Start,Duration\r\n"
                                  "Spring,2024-03-30 22:00,1:30\r\n"
                                  "Spring,2024-03-30 23:00,1:30\r\n"
                                  "Spring,2024-03-31 02:00,1:00\r\n"
                                  "Spring,2024-04-01 10:00,14:30\r\n"
                                  "Autumn,2024-10-26 23:00,1:30\r\n"
                                  "Autumn,2024-10-26 23:30,2:00\r\n"
                                  "Autumn,2024-10-28 10:00,14:30\r\n");
    const ImportPlan plan = importfixture::plan(db.data, table, suggested(table));
    EXPECT_EQ(describe(plan),
              (QStringList{"2 | Acme / Spring | 2024-03-30 22:00 | 2024-03-30 23:30 | 90 | 0.00 | - | ",
                           "3 | Acme / Spring | 2024-03-30 23:00 | 2024-03-31 01:30 | 90 | 0.00 | - | ",
                           "4 | Acme / Spring | 2024-03-31 02:00 | 2024-03-31 03:00 | 60 | 0.00 | - | ",
                           "5 | Acme / Spring | 2024-04-01 10:00 | 2024-04-02 00:30 | 870 | 0.00 | - | ",
                           "6 | Acme / Autumn | 2024-10-26 23:00 | 2024-10-27 00:30 | 90 | 0.00 | - | ",
                           "7 | Acme / Autumn | 2024-10-26 23:30 | 2024-10-27 00:30 | 120 | 0.00 | - | ",
                           "8 | Acme / Autumn | 2024-10-28 10:00 | 2024-10-29 00:30 | 870 | 0.00 | - | "}));
}

// Semicolon-separated with headers the reader does not recognise: the format is OtherCsv and the
// mapping is set by hand, with two columns feeding the notes.
TEST(ImportPlan, AMappedFileOfNoKnownProgram) {
    TestDatabase db;
    const SourceTable table = csv("Kunde;Projekt;Tag;Von;Bis;Minuten;Pause;Notiz;Notiz 2\r\n"
                                  "=cmd|' /C calc'!A0;+Plus;03/04/2024;21:00;;200;15;@home;-x\r\n");
    EXPECT_EQ(table.format, ImportFormat::OtherCsv);
    ImportSettings settings = suggested(table, {});
    settings.mapping = {F::Client,   F::Project, F::Date,  F::Start, F::End,
                        F::Duration, F::Pause,   F::Notes, F::Notes};
    settings.durationNumbers = DurationNumbers::Minutes;
    // MonthFirst reads 03/04/2024 as March 4.
    settings.dateOrder = DateOrder::MonthFirst;
    // Cells beginning with =, +, @ or - pass into names and notes as written. With Minutes, 200 is
    // worked minutes: 21:00 + 200 + 15 of pause is 24:35, so 00:35 on March 5, while the minutes
    // column shows 200.
    const ImportPlan plan = importfixture::plan(db.data, table, settings);
    // The end follows the start, the worked time and the pause, past midnight.
    EXPECT_EQ(describe(plan),
              QStringList{"2 | =cmd|' /C calc'!A0 / +Plus | 2024-03-04 21:00 | 2024-03-05 00:35 | "
                          "200 | 0.00 | - | @home / -x"});
}

} // namespace
