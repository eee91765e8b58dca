// Numbers that no date, time or duration can be, stored in a table by another tool or by damage:
// read as invalid, shown as invalid everywhere, never converted to an integer on the way.
#include "core/data/fieldvalue.h"
#include "core/data/schema.h"
#include "core/data/valuetext.h"
#include "core/export/exporter.h"
#include "core/reports/listreport.h"
#include "core/reports/reportrender.h"
#include "core/types/datetimerange.h"
#include "core/types/timehelpers.h"
#include "core/types/userformats.h"
#include "support/testsupport.h"

#include <QDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Used for the positive and negative infinity entries.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// what labels the entry in SCOPED_TRACE; value is the raw double stored in the column.
struct Stored {
    const char* what;
    double value;
};
// NaN cannot be stored: SQLite keeps it as NULL, which reads as empty.
const Stored kStored[] = {{"1e308", 1e308},          {"-1e308", -1e308},
                          {"-2.4e307", -2.4e307},    {"infinity", kInfinity},
                          {"-infinity", -kInfinity}, {"NaN", std::numeric_limits<double>::quiet_NaN()},
                          {"year 10000", 2958466.0}};

// Each stored number is read under each of these three field types.
const FieldType kTypes[] = {FieldType::DateTime, FieldType::Date, FieldType::Time};

} // namespace

TEST(StoredRange, ANumberNoDateTimeCanBeIsReadAndShownAsInvalid) {
    // Fixed formats keep the expected texts, such as 31/12/9999, the same on every machine.
    const ScopedUserFormats formats(UserFormats::fixed());
    // The in-memory database only passes each double through an SQLite column.
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
    // SELECT ? hands back the bound double as a real result column for FieldValue::fromColumn.
    SQLite::Statement select(db, "SELECT ?");
    const QString invalid = datetime::invalidText();
    // One renderer for each output context: export data, export document, report and grid; all
    // four must print the invalid text.
    const ValueText plain(UserFormats::fixed(), valuetext::kExportData),
        display(UserFormats::fixed(), valuetext::kExportDocument),
        report(UserFormats::fixed(), valuetext::kReport), grid(UserFormats::fixed(), valuetext::kGrid);
    // Named so that the error thrown by bindTo can be checked for the field's name; its type is
    // set again for each case.
    FieldDef field{"TS_TotalDuration", FieldType::DateTime, 0, false};
    // Only a target for bindTo; it is never stepped.
    SQLite::Statement insert(db, "SELECT :TS_TotalDuration");
    for (const Stored& stored : kStored) {
        SCOPED_TRACE(stored.what);
        // The statement is reused, so it is reset before each new value is bound.
        select.reset();
        select.bind(1, stored.value);
        ASSERT_TRUE(select.executeStep());
        for (const FieldType type : kTypes) {
            const FieldValue value = FieldValue::fromColumn(select.getColumn(0), type);
            // A bound NaN comes back as NULL, so each type reads it as null and the remaining
            // checks are skipped.
            if (std::isnan(stored.value)) {
                EXPECT_TRUE(value.isNull());
                continue;
            }
            ASSERT_TRUE(value.isDateTime());
            EXPECT_FALSE(datetime::isValid(value.asDateTime()));
            EXPECT_EQ(report.text(value, type), invalid);
            EXPECT_EQ(grid.text(value, type), invalid);
            EXPECT_EQ(plain.text(value, type), invalid);
            EXPECT_EQ(display.text(value, type), invalid);
            // Invalid values convert to zero, never to an integer or an amount taken from the huge
            // number.
            EXPECT_EQ(value.asInteger(), 0);
            EXPECT_TRUE(value.asCurrency().isZero());
            // Even at a rate of 50.00, an invalid duration gives no amount.
            EXPECT_TRUE(AmountForDuration(value.asDateTime(), Currency::fromCents(5000)).isZero());
            EXPECT_FALSE(datetime::toDate(value.asDateTime()).isValid());
            EXPECT_FALSE(datetime::isValid(TruncToMinute(value.asDateTime())));
            // Written back, it is refused with the field's name rather than stored as something else.
            field.type = type;
            // bindTo must throw; reaching ADD_FAILURE means the value was accepted.
            try {
                value.bindTo(insert, field);
                ADD_FAILURE() << "bound";
            } catch (const HoralynError& error) {
                EXPECT_TRUE(error.message().contains(QStringLiteral("TS_TotalDuration"))) << error.what();
            }
        }
        // Raw, as a caller might hand them over, the helpers do not convert them either.
        EXPECT_EQ(UserFormats::fixed().formatDateTime(stored.value), invalid);
        // Built with FieldValue::dateTime, bypassing fromColumn.
        EXPECT_EQ(grid.text(FieldValue::dateTime(stored.value), FieldType::DateTime), invalid);
        EXPECT_EQ(report.text(FieldValue::dateTime(stored.value), FieldType::DateTime), invalid);
    }
    // The last valid moments still are.
    EXPECT_EQ(UserFormats::fixed().formatDate(datetime::encode(9999, 12, 31, 23, 59)),
              QStringLiteral("31/12/9999"));
    // The low end of the range: noon on 1 January of year 1 is still valid.
    EXPECT_TRUE(datetime::isValid(datetime::encode(1, 1, 1, 12)));
}

// Exports and list reports of rows holding such values run through and show them as invalid.
TEST(StoredRange, ExportsAndReportsShowInvalidValues) {
    const ScopedUserFormats formats(UserFormats::fixed());
    const QList<ListColumn> columns = {
        {QStringLiteral("TS_StartDate"), QStringLiteral("Date"), FieldType::Date, Qt::AlignLeft},
        {QStringLiteral("TS_StartTime"), QStringLiteral("Time"), FieldType::Time, Qt::AlignLeft},
        {QStringLiteral("TS_TotalDuration"), QStringLiteral("Duration"), FieldType::DateTime, Qt::AlignLeft},
    };
    // Each of the seven stored values fills all three columns of its row, including NaN, which
    // never went through SQLite here.
    QList<QList<FieldValue>> rows;
    for (const Stored& stored : kStored)
        rows << QList<FieldValue>(3, FieldValue::dateTime(stored.value));
    TempFolder folder;
    // Every export format except the clipboard writes to a file in the temporary folder.
    for (const ExportFormatInfo& info : exportFormats()) {
        if (info.format == ExportFormat::Clipboard)
            continue;
        SCOPED_TRACE(info.suffix);
        MemoryRowSource source(columns, rows);
        ExportOptions options;
        options.format = info.format;
        const QString path = folder.file(QStringLiteral("list.") + QLatin1String(info.suffix));
        // The export must finish and write the file despite the invalid cells.
        EXPECT_EQ(exportToFile(source, options, path), ExportOutcome::Written);
        // Only the CSV file's bytes are searched for the invalid text.
        if (info.format == ExportFormat::Csv) {
            EXPECT_TRUE(readFile(path).contains(datetime::invalidText().toUtf8()));
        }
    }
    MemoryRowSource source(columns, rows);
    const auto input = listReportInput(source, QStringLiteral("List"), UserFormats::fixed());
    ASSERT_TRUE(input);
    const QString html = renderReport(QStringLiteral("{{#ReporterDataset}}{{TS_StartDate}}|{{TS_StartTime}}|{"
                                                     "{TS_TotalDuration}}\n{{/ReporterDataset}}"),
                                      *input, QStringLiteral("t"));
    // Seven rows of three fields give 21 invalid texts, so the NaN row shows as invalid too.
    EXPECT_EQ(html.count(datetime::invalidText()), 3 * 7) << html.toStdString();
}
