// Each sample file read into the rows it would store, compared field by field; and the input
// that breaks readers: encodings, broken quoting, ragged rows, empty and oversized files, JSON of
// the wrong shape, and the many ways dates, times and durations are written.
#include "core/import/importformats.h"
#include "core/import/importvalues.h"
#include "core/types/error.h"
#include "importfixture.h"
#include "support/testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace importfixture;

namespace {

// One sample with its expected reading: the format it must be recognised as, the date order to
// apply, its planned rows as describe renders them, its refusals, and how many rows repeat an
// earlier one in the same file.
struct SampleCase {
    const char* file;
    ImportFormat format;
    DateOrder order;
    QStringList expected;
    QStringList refused;
    qint64 duplicatesInFile;
};

class SampleFiles : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleFiles, ReadIntoTheRowsTheyWouldStore) {
    // The files' stamps then show as written in UTC, whatever zone the machine uses.
    const ScopedTimeZone utc("UTC");
    const SampleCase& sample = GetParam();
    TestDatabase db;
    const SourceTable table = readImportFile(samplePath(QString::fromLatin1(sample.file)));
    EXPECT_EQ(table.format, sample.format);
    // The default new client Acme takes rows whose file names no client, as the Timewarrior,
    // Hamster and KTimeTracker lines show.
    ImportSettings settings = suggested(table);
    settings.dateOrder = sample.order;
    const ImportPlan plan = importfixture::plan(db.data, table, settings);
    EXPECT_EQ(describe(plan), sample.expected);
    EXPECT_EQ(refusals(plan), sample.refused);
    EXPECT_EQ(plan.duplicatesInFile, sample.duplicatesInFile);
}

INSTANTIATE_TEST_SUITE_P(
    Import, SampleFiles,
    ::testing::Values(
        // UTC times; the first tag is the project, the annotation and the other tags the notes.
        SampleCase{
            "timewarrior.json",
            ImportFormat::Timewarrior,
            DateOrder::DayFirst,
            {"2 | Acme / Website Redesign | 2024-06-10 08:00 | 2024-06-10 09:30 | 90 | 0.00 | - | meeting",
             "3 | Acme / Website Redesign | 2024-06-10 10:15 | 2024-06-10 12:00 | 105 | 0.00 | - | ",
             "4 | Acme / Backend | 2024-06-10 23:30 | 2024-06-11 00:45 | 75 | 0.00 | - | on call",
             "5 | Acme / Backend | 2024-06-11 13:00 | 2024-06-11 13:00 | 0 | 0.00 | - | Kick-off with "
             "=SUM(A1) client"},
            {"6: The row names no project."},
            0},
        // Category is the project, activity the sub-project; one entry is there twice.
        SampleCase{
            "hamster.tsv",
            ImportFormat::Hamster,
            DateOrder::DayFirst,
            {"2 | Acme / Überweisung / Café | 2024-03-31 01:30 | 2024-03-31 03:30 | 120 | 0.00 | - | ",
             "3 | Acme / Website Redesign / Kick-off | 2024-06-10 09:00 | 2024-06-10 10:30 | 90 | 0.00 | - "
             "| ",
             "5 | Acme / Website Redesign / Coding | 2024-06-10 23:30 | 2024-06-11 00:45 | 75 | 0.00 | - | "
             "Fixed =SUM(A1) bug / backend, billable",
             "6 | Acme / Unsorted / Support | 2024-06-11 14:00 | 2024-06-11 14:00 | 0 | 0.00 | - | "},
            {},
            1},
        // The task tree gives project and sub-projects; the live event lasted seconds.
        SampleCase{
            "ktimetracker.ics",
            ImportFormat::KTimeTracker,
            DateOrder::DayFirst,
            {"47 | Acme / Website Redesign | 2024-06-10 12:00 | 2024-06-10 13:30 | 90 | 0.00 | - | ",
             "60 | Acme / Website Redesign / Design / Mock-ups | 2024-06-12 12:00 | 2024-06-12 12:30 | 30 | "
             "0.00 | - | ",
             "73 | Acme / Support | 2026-12-14 00:12 | 2026-12-14 00:12 | 0 | 0.00 | - | ",
             "86 | Acme / Website Redesign / Design | 2024-06-11 12:00 | 2024-06-11 13:15 | 75 | 0.00 | - "
             "| "},
            {},
            0},
        // Names match without regard to case and blanks; formula-like cells stay text.
        SampleCase{
            "toggl.csv",
            ImportFormat::Toggl,
            DateOrder::DayFirst,
            {"2 | Acme Corp / Website Redesign / Design | 2024-06-10 09:00 | 2024-06-10 10:30 | 90 | 0.00 | "
             "billable | Landing page / web, design",
             "3 | Acme Corp / Website Redesign | 2024-06-10 23:30 | 2024-06-11 00:45 | 75 | 0.00 | - | "
             "Review, with \"quotes\"",
             "4 | Acme Corp / Website Redesign / Design | 2024-06-11 14:00 | 2024-06-11 14:00 | 0 | 0.00 | "
             "billable | =HYPERLINK(\"x\")"},
            {},
            0},
        // US dates and 12-hour times; the file's rate is taken.
        SampleCase{
            "clockify.csv",
            ImportFormat::Clockify,
            DateOrder::MonthFirst,
            {"2 | Acme Corp / Website Redesign / Design | 2024-06-10 09:00 | 2024-06-10 10:30 | 90 | 75.00 | "
             "billable | +1 call",
             "3 | Acme Corp / Backend | 2024-06-10 23:30 | 2024-06-11 00:45 | 75 | 0.00 | - | @channel sync "
             "/ ops"},
            {},
            0},
        // One date per row: an end before the start's time of day is on the next day.
        SampleCase{
            "kimai.csv",
            ImportFormat::Kimai,
            DateOrder::DayFirst,
            {"2 | Acme Corp / Website Redesign / Design | 2024-06-10 09:00 | 2024-06-10 10:30 | 90 | 75.00 | "
             "billable | -minus first",
             "3 | Acme Corp / Backend / Support | 2024-06-10 23:30 | 2024-06-11 00:45 | 75 | 0.00 | - | ops"},
            {},
            0}));

// The same sample is read twice, once for the plan and once for its settings. Into an empty
// database the client and both projects are new, the sub-project listed by its full path after its
// parent.
TEST(ImportReaders, NewClientsAndProjectsAreListedByName) {
    TestDatabase db;
    const ImportPlan plan =
        importfixture::plan(db.data, readImportFile(samplePath(QStringLiteral("toggl.csv"))),
                            suggested(readImportFile(samplePath(QStringLiteral("toggl.csv")))));
    EXPECT_EQ(plan.newClientNames(), QStringList{QStringLiteral("Acme Corp")});
    EXPECT_EQ(plan.newProjectNames(), (QStringList{QStringLiteral("Acme Corp / Website Redesign"),
                                                   QStringLiteral("Acme Corp / Website Redesign / Design")}));
}

// Café tells the encodings apart: é is C3 A9 in UTF-8, the single byte E9 in Latin-1, E9 00 in
// UTF-16LE and 00 E9 in UTF-16BE. The marks FF FE and FE FF name the UTF-16 forms; UTF-8 is found
// with or without EF BB BF, and bytes that are not valid UTF-8 are read as Latin-1 and flagged so.
TEST(ImportReaders, EncodingsAreRecognisedFromTheBytes) {
    const QString text = QStringLiteral("Project,Start,Duration\r\nCafé,2024-06-10 09:00,1:00\r\n");
    const QByteArray utf16le =
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray utf16be = QByteArray("\xFE\xFF");
    // Each code unit is written high byte first, then low byte.
    for (const QChar c : text)
        utf16be.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
    const struct {
        QByteArray bytes;
        const char* encoding;
        bool latin1;
    } cases[] = {{text.toUtf8(), "UTF-8", false},
                 {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), "UTF-8", false},
                 {utf16le, "UTF-16LE", false},
                 {utf16be, "UTF-16BE", false},
                 {text.toLatin1(), "Latin-1", true}};
    for (const auto& c : cases) {
        const SourceTable table = readImportBytes(c.bytes);
        EXPECT_EQ(table.encoding, QString::fromLatin1(c.encoding));
        EXPECT_EQ(table.readAsLatin1, c.latin1) << c.encoding;
        EXPECT_EQ(table.columns, (QStringList{"Project", "Start", "Duration"})) << c.encoding;
        ASSERT_EQ(table.rows.size(), 1u) << c.encoding;
        EXPECT_EQ(table.rows[0].cells.at(0), QStringLiteral("Café")) << c.encoding;
    }
}

TEST(ImportReaders, BrokenFilesAreClearErrors) {
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"", "The file is empty."},
        {"\xEF\xBB\xBF  \r\n", "The file is empty."},
        {"Project,Notes\r\nA,ok\r\nB,\"never closed\r\nC,x\r\n", "Line 3: a quoted cell is never closed."},
        {"{\"start\": \"20240610T080000Z\"}", "The JSON file is not a list of time entries (an array)."},
        {"[{\"start\": \"20240610T080000Z\",", "Line 1: the JSON text is broken"},
        {"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "The calendar holds no timed events."},
    };
    // Each case must throw HoralynError; a normal return fails the test.
    for (const auto& c : cases) {
        try {
            readImportBytes(c.bytes);
            ADD_FAILURE() << "no error for " << c.bytes.toStdString();
        } catch (const HoralynError& error) {
            EXPECT_TRUE(error.message().startsWith(QString::fromLatin1(c.message))) << error.what();
        }
    }
}

TEST(ImportReaders, RaggedRowsAndRunningEntriesAreRefusedWithTheirLine) {
    const SourceTable csv = readImportBytes("Project,Start,Duration\r\nA,2024-06-10 09:00,1:00\r\n"
                                            "B,2024-06-10 10:00\r\n\r\nC,2024-06-10 11:00,1:00,extra\r\n"
                                            "\"D\nE\",2024-06-10 12:00,1:00\r\n");
    EXPECT_EQ(csv.rows.size(), 2u);
    ASSERT_EQ(csv.refused.size(), 2u);
    EXPECT_EQ(csv.refused[0].first, 3);
    EXPECT_EQ(csv.refused[1].first, 5);
    EXPECT_EQ(csv.rows[1].line, 6);
    EXPECT_EQ(csv.rows[1].cells.at(0), QStringLiteral("D\nE"));

    const SourceTable running =
        readImportBytes("[\n{\"id\":1,\"start\":\"20240610T080000Z\",\"tags\":[\"A\"]}\n]\n");
    EXPECT_TRUE(running.rows.empty());
    ASSERT_EQ(running.refused.size(), 1u);
    EXPECT_EQ(running.refused[0].first, 2);
}

// A header row alone is still recognised and mapped, with no rows to plan.
TEST(ImportReaders, AHeaderAloneHasNoRows) {
    const SourceTable table = readImportBytes("Client,Project,Start,End\r\n");
    EXPECT_EQ(table.format, ImportFormat::OtherCsv);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.mapping, (std::vector<ImportField>{ImportField::Client, ImportField::Project,
                                                       ImportField::Start, ImportField::End}));
}

// 1024 × 1024 × 1024 bytes is the 1024 MB in the message, four times the 256 MB limit; the message
// names the file without its folder.
TEST(ImportReaders, AFileOverTheLimitIsRefusedUnread) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("huge.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: a gigabyte on paper, nothing on the disk.
    ASSERT_TRUE(file.resize(1024LL * 1024 * 1024));
    file.close();
    try {
        readImportFile(path);
        ADD_FAILURE() << "no error";
    } catch (const HoralynError& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral(
                "Cannot import \"huge.csv\": The file is 1024 MB; the import reads files of up to 256 MB."));
    }
}

// Stamps with Z or an offset are moved into local time, UTC under this zone, so 08:00+02:00 reads
// 06:00. A lone date or time leaves the other part invalid. Slashed dates follow the given order,
// 03/04/2024 being April 3 day first and March 4 month first; 31/02, month 13 and hour 25 are
// refused.
TEST(ImportValues, DatesAndTimesInTheirUsualForms) {
    const ScopedTimeZone utc("UTC");
    const UserFormats formats = UserFormats::fixed();
    const struct {
        const char* text;
        DateOrder order;
        const char* expected; // yyyy-MM-dd HH:mm:ss, "-" for a missing part, "none" for unreadable
    } cases[] = {
        {"2024-06-10", DateOrder::DayFirst, "2024-06-10 -"},
        {"2024-06-10 09:05", DateOrder::DayFirst, "2024-06-10 09:05:00"},
        {"2024-06-10T09:05:07", DateOrder::DayFirst, "2024-06-10 09:05:07"},
        {"20240610T080000Z", DateOrder::DayFirst, "2024-06-10 08:00:00"},
        {"2024-06-10T08:00:00+02:00", DateOrder::DayFirst, "2024-06-10 06:00:00"},
        {"03/04/2024", DateOrder::DayFirst, "2024-04-03 -"},
        {"03/04/2024", DateOrder::MonthFirst, "2024-03-04 -"},
        {"10.06.2024 23:30", DateOrder::DayFirst, "2024-06-10 23:30:00"},
        {"6/10/24 9:00 PM", DateOrder::MonthFirst, "2024-06-10 21:00:00"},
        {"12:15 AM", DateOrder::DayFirst, "- 00:15:00"},
        {"9:00", DateOrder::DayFirst, "- 09:00:00"},
        {"31/02/2024", DateOrder::DayFirst, "none"},
        {"13/13/2024", DateOrder::DayFirst, "none"},
        {"25:00", DateOrder::DayFirst, "none"},
        {"yesterday", DateOrder::DayFirst, "none"},
    };
    for (const auto& c : cases) {
        const std::optional<Stamp> stamp = parseStamp(QString::fromLatin1(c.text), c.order, formats);
        // Renders a stamp in the form of the expected column, so a missing part compares as "-".
        const QString got =
            !stamp ? QStringLiteral("none")
                   : (stamp->date.isValid() ? stamp->date.toString(Qt::ISODate) : QStringLiteral("-")) +
                         QLatin1Char(' ') +
                         (stamp->time.isValid() ? stamp->time.toString(QStringLiteral("HH:mm:ss"))
                                                : QStringLiteral("-"));
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.text;
    }
}

// Clock forms are hours whatever the setting: 01:30 is 5400 seconds even as Minutes, and hours may
// pass 24, 26:00:00 being 93600. A bare number follows the setting, with point or comma decimals:
// 1,25 hours is 4500 seconds and 90 minutes 5400. Minutes above 59 and negative lengths are
// refused.
TEST(ImportValues, DurationsAsClockHoursOrMinutes) {
    const struct {
        const char* text;
        DurationNumbers numbers;
        qint64 seconds; // -1: unreadable
    } cases[] = {
        {"1:30:15", DurationNumbers::Hours, 5415},   {"01:30", DurationNumbers::Minutes, 5400},
        {"26:00:00", DurationNumbers::Hours, 93600}, {"1.5", DurationNumbers::Hours, 5400},
        {"1,25", DurationNumbers::Hours, 4500},      {"90", DurationNumbers::Minutes, 5400},
        {"0", DurationNumbers::Minutes, 0},          {"1:75", DurationNumbers::Hours, -1},
        {"-1:00", DurationNumbers::Hours, -1},       {"one hour", DurationNumbers::Hours, -1},
    };
    for (const auto& c : cases) {
        const std::optional<qint64> seconds = parseDurationSeconds(QString::fromLatin1(c.text), c.numbers);
        EXPECT_EQ(seconds.value_or(-1), c.seconds) << c.text;
    }
}

// Separators are told apart by their places: $1,234.50 and 1.234,50 € are both 1234.50, 1,234 with
// three digits after the comma is 1234.00, and 12,5 is 12.50. 0.0002 is 2 raw units, finer than a
// cent. Flags ignore blanks and case.
TEST(ImportValues, AmountsAndFlags) {
    EXPECT_EQ(parseMoney(QStringLiteral("$1,234.50")), Currency::fromCents(123450));
    EXPECT_EQ(parseMoney(QStringLiteral("1.234,50 €")), Currency::fromCents(123450));
    EXPECT_EQ(parseMoney(QStringLiteral("1,234")), Currency::fromCents(123400));
    EXPECT_EQ(parseMoney(QStringLiteral("12,5")), Currency::fromCents(1250));
    EXPECT_EQ(parseMoney(QStringLiteral("0.0002")), Currency::fromRaw(2));
    EXPECT_FALSE(parseMoney(QStringLiteral("n/a")).has_value());
    EXPECT_EQ(parseFlag(QStringLiteral(" Yes ")), true);
    EXPECT_EQ(parseFlag(QStringLiteral("FALSE")), false);
    EXPECT_FALSE(parseFlag(QStringLiteral("maybe")).has_value());
}

// The pair is the order the file settles, if any, and whether it has dates whose order matters.
// 25/04 can only be day first and 04/25 only month first; a lone 03/04 settles nothing, so the
// order must be offered, while ISO dates need none.
TEST(ImportValues, TheDateOrderIsOfferedOnlyWhenTheFileLeavesItOpen) {
    const auto order = [](const QByteArray& bytes) {
        const SourceTable table = readImportBytes(bytes);
        return std::make_pair(decidedDateOrder(table, table.mapping), hasNumericDates(table, table.mapping));
    };
    EXPECT_EQ(order("Project,Date,Duration\r\nA,03/04/2024,1\r\nA,25/04/2024,1\r\n"),
              std::make_pair(std::optional(DateOrder::DayFirst), true));
    EXPECT_EQ(order("Project,Date,Duration\r\nA,03/04/2024,1\r\nA,04/25/2024,1\r\n"),
              std::make_pair(std::optional(DateOrder::MonthFirst), true));
    EXPECT_EQ(order("Project,Date,Duration\r\nA,03/04/2024,1\r\n"),
              std::make_pair(std::optional<DateOrder>(), true));
    EXPECT_EQ(order("Project,Date,Duration\r\nA,2024-04-03,1\r\n"),
              std::make_pair(std::optional<DateOrder>(), false));
}

} // namespace
