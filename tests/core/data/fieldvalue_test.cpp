// FieldValue: the in-memory column value, and its round trip through real tables.
#include "core/data/attributes.h"
#include "core/data/datamodule.h"
#include "core/data/fieldvalue.h"
#include "core/data/query.h"
#include "core/types/error.h"
#include "core/types/guid.h"
#include "support/testsupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <limits>

using datetime::encode;

namespace {

// Writes one row through the write table, the key field first, and returns the key.
QString writeRow(TdmData& data, const QString& table,
                 const std::vector<std::pair<QString, FieldValue>>& values) {
    // The table must be in the schema, since def is dereferenced without a check.
    const TableDef* def = schema::findTable(table);
    const QString key = NewGuidKey();
    TWorkTable& work = data.WorkTable;
    work.Close();
    work.SetTableName(table);
    work.Open();
    work.Append();
    work.SetFieldByName(def->qkeyField(), FieldValue::text(key));
    // Client and Project rows get their name fields filled, and Client also its contact, so a test
    // writing one other field is not refused for a missing required value.
    if (table.compare(QLatin1String("Client"), Qt::CaseInsensitive) == 0) {
        work.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("Name")));
        work.SetFieldByName(QStringLiteral("CL_Contact"), FieldValue::text(QStringLiteral("Contact")));
    }
    if (table.compare(QLatin1String("Project"), Qt::CaseInsensitive) == 0)
        work.SetFieldByName(QStringLiteral("PR_Name"), FieldValue::text(QStringLiteral("Name")));
    // The caller's values go in after these defaults, so a test can overwrite CL_Name or PR_Name.
    for (const auto& [name, value] : values)
        work.SetFieldByName(name, value);
    // Post is where a refused value throws HoralynError, as the refusal tests rely on. The row
    // counts in those tests show nothing is stored then.
    work.Post();
    work.Close();
    return key;
}

// The value of one column read back in the three ways the program reads: the write table, an
// attribute filled by LoadRecordByKey, and a query.
struct ReadBack {
    // The three readings are kept apart, so a failure shows which path disagreed.
    FieldValue workTable, loaded, query;
};

ReadBack readBack(TdmData& data, const QString& table, const QString& key, const QString& field) {
    const TableDef* def = schema::findTable(table);
    ReadBack result;
    TWorkTable& work = data.WorkTable;
    work.Close();
    work.SetTableName(table);
    work.Open();
    EXPECT_TRUE(work.Locate(key));
    // Read before Close, since the value comes from the current row of the open table.
    result.workTable = work.FieldByName(field);
    work.Close();

    TAttributeList attributes;
    // The name is taken from the schema's own spelling of the field, so LoadRecordByKey's
    // case-sensitive name match finds the attribute.
    auto attribute = std::make_unique<TAttribute>();
    attribute->Name = def->findField(field)->qname();
    TAttribute* target = attributes.add(std::move(attribute));
    data.LoadRecordByKey(table, def->qkeyField(), key, attributes);
    result.loaded = target->Value;

    TQuery query(data.MainDB);
    // The key goes in as the bound :KEY parameter, while the table and key field names come from
    // the schema.
    query.SQL() << QStringLiteral("SELECT * FROM %1").arg(def->qsqlName())
                << QStringLiteral("WHERE %1 = :KEY").arg(def->qkeyField());
    query.bindText(QStringLiteral("KEY"), key);
    query.Open();
    EXPECT_FALSE(query.Eof());
    // With no row, query stays unassigned and the EXPECT above reports the failure, instead of a
    // field being read past the end.
    if (!query.Eof())
        result.query = query.fieldByName(field);
    return result;
}

// Writes one field, then expects all three read paths to give expected, which differs from written
// when the field keeps only part of the value or stores it as null.
void expectRoundTrip(TdmData& data, const QString& table, const QString& field, const FieldValue& written,
                     const FieldValue& expected) {
    const QString key = writeRow(data, table, {{field, written}});
    const ReadBack back = readBack(data, table, key, field);
    EXPECT_EQ(back.workTable, expected) << "write table: " << back.workTable.asText().toStdString();
    EXPECT_EQ(back.loaded, expected) << "LoadRecordByKey: " << back.loaded.asText().toStdString();
    EXPECT_EQ(back.query, expected) << "query: " << back.query.asText().toStdString();
}

void expectRoundTrip(TdmData& data, const QString& table, const QString& field, const FieldValue& value) {
    expectRoundTrip(data, table, field, value, value);
}

} // namespace

// Unassigned, null and each stored value are all distinct, and only unassigned and null count as
// empty. The pairwise loop shows that empty text, text "0", integer 0, zero currency, date-time 0
// and false all differ.
TEST(FieldValue, UnassignedIsApartFromNullAndFromEveryValue) {
    const FieldValue unassigned;
    EXPECT_TRUE(unassigned.isUnassigned());
    EXPECT_FALSE(unassigned.isNull());
    EXPECT_TRUE(unassigned.isEmpty());
    EXPECT_TRUE(FieldValue::null().isNull());
    EXPECT_FALSE(FieldValue::null().isUnassigned());
    EXPECT_NE(unassigned, FieldValue::null());
    const std::vector<FieldValue> stored{FieldValue::text(QString()), FieldValue::text(QStringLiteral("0")),
                                         FieldValue::integer(0),      FieldValue::currency(Currency()),
                                         FieldValue::dateTime(0),     FieldValue::boolean(false),
                                         FieldValue::boolean(true)};
    for (const FieldValue& value : stored) {
        EXPECT_NE(value, unassigned) << value.asText().toStdString();
        EXPECT_NE(value, FieldValue::null()) << value.asText().toStdString();
        EXPECT_FALSE(value.isEmpty());
    }
    // Values of different kinds never compare equal, even when they read alike.
    for (size_t i = 0; i < stored.size(); ++i)
        for (size_t j = 0; j < stored.size(); ++j) {
            if (i != j) {
                EXPECT_NE(stored[i], stored[j]) << i << " " << j;
            }
        }
}

// Reading across kinds: null reads as 0, false or zero currency, and integer 3 reads as 30000
// ten-thousandths. Text " 17 " reads as 17 once the blanks are dropped, and "abc" reads as 0.
TEST(FieldValue, ReadsAsTheReaderExpects) {
    EXPECT_EQ(FieldValue().asText(), QString());
    EXPECT_EQ(FieldValue::null().asInteger(), 0);
    EXPECT_FALSE(FieldValue::null().asBoolean());
    EXPECT_EQ(FieldValue::null().asCurrency(), Currency());
    EXPECT_EQ(FieldValue::integer(-42).asText(), QStringLiteral("-42"));
    // Raw 12345 reads as "1.2345", four decimals. Raw -5 reads as "-0.0005", keeping the sign
    // though the whole part is zero.
    EXPECT_EQ(FieldValue::currency(Currency::fromRaw(12345)).asText(), QStringLiteral("1.2345"));
    EXPECT_EQ(FieldValue::currency(Currency::fromRaw(-5)).asText(), QStringLiteral("-0.0005"));
    EXPECT_EQ(FieldValue::integer(3).asCurrency(), Currency::fromRaw(30000));
    EXPECT_EQ(FieldValue::text(QStringLiteral(" 17 ")).asInteger(), 17);
    EXPECT_EQ(FieldValue::text(QStringLiteral("abc")).asInteger(), 0);
    EXPECT_TRUE(FieldValue::integer(2).asBoolean());
    EXPECT_DOUBLE_EQ(FieldValue::dateTime(1.5).asDateTime(), 1.5);
}

TEST(FieldValue, LargeCurrencyReadsAsTextExactly) {
    // A double cannot hold 19 significant digits; the text must still be exact.
    EXPECT_EQ(FieldValue::currency(Currency::fromRaw(std::numeric_limits<qint64>::max())).asText(),
              QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(FieldValue::currency(Currency::fromRaw(std::numeric_limits<qint64>::min())).asText(),
              QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(FieldValue::currency(Currency::fromRaw(123456789012345678)).asText(),
              QStringLiteral("12345678901234.5678"));
}

class FieldRoundTrip : public ::testing::Test {
protected:
    TestDatabase db;
};

TEST_F(FieldRoundTrip, Text) {
    // Quotes, SQL-like text, non-Latin letters and an emoji, surrounding blanks and number-like
    // text must all come back from CL_Suburb unchanged.
    for (const QString& text :
         {QStringLiteral("O'Brien & \"Sons\""), QStringLiteral("'; DROP TABLE CLIENT; --"),
          QString::fromUtf8("Zürich – Ærøskøbing 東京 😀"), QStringLiteral("  padded  "),
          QStringLiteral("0042"), QStringLiteral("1.50")}) {
        SCOPED_TRACE(text.toStdString());
        expectRoundTrip(db.data, QStringLiteral("Client"), QStringLiteral("CL_Suburb"),
                        FieldValue::text(text));
    }
}

TEST_F(FieldRoundTrip, Memo) {
    // 2000 lines of 23 to 26 characters each give a memo of about 50,000 characters, including
    // CRLF pairs and quotes.
    QString longText;
    for (int i = 0; i < 2000; ++i)
        longText += QStringLiteral("line %1 with 'quotes'\r\n").arg(i);
    for (const QString& text : {QStringLiteral("first line\r\nsecond line\r\n"), QStringLiteral("\r\n"),
                                QString::fromUtf8("naïve café\r\n日本"),
                                // Text that looks like a number is still text.
                                QStringLiteral("007"), QStringLiteral("1.50"), QStringLiteral("1e3"),
                                QStringLiteral(" 12 "), QStringLiteral("12345678901234567890123"),
                                QStringLiteral("-0"), QStringLiteral("0x1F"), longText}) {
        // Only the first 40 characters go into the trace, so the long text does not flood the
        // output.
        SCOPED_TRACE(text.left(40).toStdString());
        expectRoundTrip(db.data, QStringLiteral("Client"), QStringLiteral("CL_Notes"),
                        FieldValue::text(text));
        expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_Notes"),
                        FieldValue::text(text));
    }
}

// Every non-key text and memo field in the schema gets number-like text. String fields with a size
// under 4 get the two-character "07" instead of the four-character "1.50".
TEST_F(FieldRoundTrip, NumericLookingTextInEveryTextField) {
    for (const TableDef& table : schema::tables())
        for (const FieldDef& field : table.fields) {
            if (field.type != FieldType::String && field.type != FieldType::Memo)
                continue;
            // The key field is skipped because writeRow fills it with a fresh key itself.
            if (field.name == std::string_view(table.keyField))
                continue;
            SCOPED_TRACE(field.name);
            const QString text = field.type == FieldType::Memo || field.size >= 4 ? QStringLiteral("1.50")
                                                                                  : QStringLiteral("07");
            expectRoundTrip(db.data, table.qsqlName(), field.qname(), FieldValue::text(text));
        }
}

// Values at the signed 32-bit limits, 2147483647 and -2147483648, round trip in both integer
// fields.
TEST_F(FieldRoundTrip, Integer) {
    for (const qint64 value : {qint64(0), qint64(1), qint64(-1), qint64(std::numeric_limits<qint32>::max()),
                               qint64(std::numeric_limits<qint32>::min())}) {
        SCOPED_TRACE(value);
        expectRoundTrip(db.data, QStringLiteral("Project"), QStringLiteral("PR_LevelNo"),
                        FieldValue::integer(value));
        expectRoundTrip(db.data, QStringLiteral("Vehicle"), QStringLiteral("VE_OdometreEnd"),
                        FieldValue::integer(value));
    }
}

// One past each 32-bit limit and the 64-bit maximum are refused with HoralynError, and the Project
// count shows no row was kept.
TEST_F(FieldRoundTrip, IntegerOutsideThirtyTwoBitsIsRefused) {
    const int before = rows::count(db.data, QStringLiteral("Project"));
    for (const qint64 value :
         {qint64(std::numeric_limits<qint32>::max()) + 1, qint64(std::numeric_limits<qint32>::min()) - 1,
          std::numeric_limits<qint64>::max()}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(writeRow(db.data, QStringLiteral("Project"),
                              {{QStringLiteral("PR_LevelNo"), FieldValue::integer(value)}}),
                     HoralynError);
    }
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Project")), before);
}

TEST_F(FieldRoundTrip, Boolean) {
    expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_Billable"),
                    FieldValue::boolean(true));
    expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_Billable"),
                    FieldValue::boolean(false));
}

// Raw values span the whole qint64 range and must come back exact, including values with more
// significant digits than a double holds.
TEST_F(FieldRoundTrip, CurrencyKeepsItsRawTenThousandths) {
    for (const qint64 raw : {qint64(0), qint64(1), qint64(-1), qint64(12345), qint64(-750000), qint64(10000),
                             qint64(123456789012345678), std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()}) {
        SCOPED_TRACE(raw);
        expectRoundTrip(db.data, QStringLiteral("Client"), QStringLiteral("CL_DefaultRate"),
                        FieldValue::currency(Currency::fromRaw(raw)));
        expectRoundTrip(db.data, QStringLiteral("Account"), QStringLiteral("GL_DebitAmount"),
                        FieldValue::currency(Currency::fromRaw(raw)));
    }
}

// The dates cover a leap day, 1899-12-30 and the day before it, a date in 1850, and the years 1
// and 9999.
TEST_F(FieldRoundTrip, Date) {
    for (const TDateTime value :
         {encode(2024, 2, 29), encode(1899, 12, 30), encode(1899, 12, 29), encode(1850, 1, 1),
          encode(2000, 1, 1), encode(9999, 12, 31), encode(1, 1, 1)}) {
        SCOPED_TRACE(value);
        expectRoundTrip(db.data, QStringLiteral("Project"), QStringLiteral("PR_StartDate"),
                        FieldValue::dateTime(value));
        expectRoundTrip(db.data, QStringLiteral("Account"), QStringLiteral("GL_Date"),
                        FieldValue::dateTime(value));
    }
    // A date field keeps only the date of a date-time.
    expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_StartDate"),
                    FieldValue::dateTime(encode(2024, 3, 5, 14, 37)),
                    FieldValue::dateTime(encode(2024, 3, 5)));
    // Stored as YYYY-MM-DD text.
    const QString key =
        writeRow(db.data, QStringLiteral("Timesheet"),
                 {{QStringLiteral("TS_StartDate"), FieldValue::dateTime(encode(2024, 3, 5, 14, 37))}});
    // Reads the column straight from SQLite to see its stored text and its storage class, without
    // going through FieldValue.
    SQLite::Statement raw(db.data.MainDB.db(),
                          "SELECT TS_StartDate, typeof(TS_StartDate) FROM TIMESHEET WHERE TS_PK = ?");
    raw.bind(1, key.toStdString());
    ASSERT_TRUE(raw.executeStep());
    EXPECT_EQ(raw.getColumn(0).getString(), "2024-03-05");
    EXPECT_EQ(raw.getColumn(1).getString(), "text");
}

// A time-only value carries 1899-12-30 as its date, so 14:37:12 on 5 March 2024 comes back as
// 14:37:12 on that date.
TEST_F(FieldRoundTrip, Time) {
    for (const TDateTime value : {encode(1899, 12, 30), encode(1899, 12, 30, 23, 59, 59),
                                  encode(1899, 12, 30, 14, 37), encode(1899, 12, 30, 0, 0, 1)}) {
        SCOPED_TRACE(value);
        expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_StartTime"),
                        FieldValue::dateTime(value));
    }
    // A time field keeps only the time of day of a date-time.
    expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_EndTime"),
                    FieldValue::dateTime(encode(2024, 3, 5, 14, 37, 12)),
                    FieldValue::dateTime(encode(1899, 12, 30, 14, 37, 12)));
    expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_EndTime"),
                    FieldValue::dateTime(encode(1850, 3, 5, 6, 15)),
                    FieldValue::dateTime(encode(1899, 12, 30, 6, 15)));
}

TEST_F(FieldRoundTrip, DateTimeDurations) {
    // Values are fractions of a day: 1/1440 is one minute, 0.0625 is 90 minutes, 0.999988425925926
    // is 23:59:59, and 3.25 plus 1/86400 is three days, six hours and one second. Negative values
    // and 1e-9 must come back too.
    for (const TDateTime value : {0.0, 1.0 / 1440.0, 0.0625, 0.999988425925926, 1.5, 3.25 + 1.0 / 86400.0,
                                  -0.25, -2.5, 1e-9, 36524.123456789}) {
        SCOPED_TRACE(value);
        expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_TotalDuration"),
                        FieldValue::dateTime(value));
        expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_TotalInterrupt"),
                        FieldValue::dateTime(value));
    }
}

// Every optional field in the schema takes an explicit null and then an unassigned value, and both
// read back as null through all three paths.
TEST_F(FieldRoundTrip, NullAndUnassignedReadBackAsNull) {
    for (const TableDef& table : schema::tables())
        for (const FieldDef& field : table.fields) {
            if (field.required)
                continue;
            SCOPED_TRACE(field.name);
            expectRoundTrip(db.data, table.qsqlName(), field.qname(), FieldValue::null());
            expectRoundTrip(db.data, table.qsqlName(), field.qname(), FieldValue(), FieldValue::null());
        }
}

TEST_F(FieldRoundTrip, EmptyTextIsStoredAsNull) {
    // Empty is NULL, in text and memo fields alike, so "no value" has one form in the files.
    expectRoundTrip(db.data, QStringLiteral("Client"), QStringLiteral("CL_Code"), FieldValue::text(QString()),
                    FieldValue::null());
    expectRoundTrip(db.data, QStringLiteral("Timesheet"), QStringLiteral("TS_Notes"),
                    FieldValue::text(QString()), FieldValue::null());
}

// Each field gets a value of another kind: date text in a date, an integer in a time, currency in
// a duration, text in a boolean, a date-time in a rate, and a boolean in notes. Each write throws
// HoralynError and leaves no row.
TEST_F(FieldRoundTrip, ValueOfTheWrongKindIsRefused) {
    const int before = rows::count(db.data, QStringLiteral("Timesheet"));
    const std::vector<std::pair<QString, FieldValue>> wrong{
        {QStringLiteral("TS_StartDate"), FieldValue::text(QStringLiteral("2024-03-05"))},
        {QStringLiteral("TS_StartTime"), FieldValue::integer(3)},
        {QStringLiteral("TS_TotalDuration"), FieldValue::currency(Currency::fromRaw(1))},
        {QStringLiteral("TS_Billable"), FieldValue::text(QStringLiteral("yes"))},
        {QStringLiteral("TS_Rate"), FieldValue::dateTime(1)},
        {QStringLiteral("TS_Notes"), FieldValue::boolean(true)},
    };
    for (const auto& [name, value] : wrong) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(writeRow(db.data, QStringLiteral("Timesheet"), {{name, value}}), HoralynError);
    }
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Timesheet")), before);
}
