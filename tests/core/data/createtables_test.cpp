// Table schema and creation, and creating the missing tables of a data folder.
#include "core/data/createtables.h"
#include "core/data/datamodule.h"
#include "core/data/indexes.h"
#include "core/data/schema.h"
#include "core/types/error.h"
#include "core/types/guid.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

// The documented field tables, written out independently of schema.cpp.
struct ExpectedField {
    const char* name;
    const char* declared;
    bool required;
};

struct ExpectedTable {
    const char* fileName;
    const char* sqlName;
    const char* key;
    const char* description;
    int languageId;
    int sortId;
    const char* userVersion;
    int userVersionNumber;
    std::vector<ExpectedField> fields;
};

// Built once, on first call, as a function-local static. The order of the tables matters: the
// schema test pairs entry t with schema::tables()[t], and the lookup checks rely on Timesheet
// being at index 2 and Vehicle at index 4.
const std::vector<ExpectedTable>& expectedTables() {
    static const std::vector<ExpectedTable> tables{
        {"client.dat",
         "CLIENT",
         "CL_PK",
         "Client",
         0x0C09,
         0,
         "1.0",
         100,
         {{"CL_PK", "VARCHAR(40)", true},
          {"CL_Name", "VARCHAR(50)", true},
          {"CL_Code", "VARCHAR(10)", false},
          {"CL_Contact", "VARCHAR(30)", true},
          {"CL_Email", "VARCHAR(30)", false},
          {"CL_Phone", "VARCHAR(20)", false},
          {"CL_Mobile", "VARCHAR(20)", false},
          {"CL_Fax", "VARCHAR(20)", false},
          {"CL_DefaultRate", "CURRENCY", false},
          {"CL_Notes", "MEMO TEXT", false},
          {"CL_AddressLine1", "VARCHAR(50)", false},
          {"CL_AddressLIne2", "VARCHAR(50)", false},
          {"CL_Suburb", "VARCHAR(30)", false},
          {"CL_PostCode", "VARCHAR(10)", false},
          {"CL_State", "VARCHAR(10)", false}}},
        {"project.dat",
         "PROJECT",
         "PR_PK",
         "Project",
         0,
         0,
         "1.1",
         101,
         {{"PR_PK", "VARCHAR(40)", true},
          {"PR_Code", "VARCHAR(20)", false},
          {"PR_Name", "VARCHAR(50)", true},
          {"PR_StartDate", "DATE", false},
          {"PR_EndDate", "DATE", false},
          {"PR_Rate", "CURRENCY", false},
          {"PR_TotalCost", "CURRENCY", false},
          {"PR_Status", "VARCHAR(20)", false},
          {"PR_Category", "VARCHAR(20)", false},
          {"PR_LevelNo", "INTEGER", false},
          {"PR_CL", "VARCHAR(40)", false},
          {"PR_PR", "VARCHAR(40)", false},
          {"PR_Notes", "MEMO TEXT", false}}},
        {"timesheet.dat",
         "TIMESHEET",
         "TS_PK",
         "Timesheet",
         0,
         0,
         "1.1",
         101,
         {{"TS_PK", "VARCHAR(40)", true},
          {"TS_StartDate", "DATE", false},
          {"TS_StartTime", "TIME", false},
          {"TS_EndDate", "DATE", false},
          {"TS_EndTime", "TIME", false},
          {"TS_TotalDuration", "DATETIME", false},
          {"TS_TotalPause", "DATETIME", false},
          {"TS_TotalInterrupt", "DATETIME", false},
          {"TS_Rate", "CURRENCY", false},
          {"TS_Billable", "BOOLEAN", false},
          {"TS_TotalAmount", "CURRENCY", false},
          {"TS_Notes", "MEMO TEXT", false},
          {"TS_CL", "VARCHAR(40)", false},
          {"TS_PR", "VARCHAR(40)", false},
          {"TS_IN", "VARCHAR(40)", false}}},
        {"account.dat",
         "ACCOUNT",
         "GL_PK",
         "Expense Account",
         0x0C09,
         0,
         "1.0",
         100,
         {{"GL_PK", "VARCHAR(40)", true},
          {"GL_Type", "VARCHAR(10)", false},
          {"GL_Category", "VARCHAR(50)", false},
          {"GL_Date", "DATE", false},
          {"GL_Description", "MEMO TEXT", false},
          {"GL_CreditAmount", "CURRENCY", false},
          {"GL_DebitAmount", "CURRENCY", false},
          {"GL_PaymentType", "VARCHAR(20)", false},
          {"GL_ReferenceNo", "VARCHAR(20)", false},
          {"GL_Notes", "MEMO TEXT", false},
          {"GL_CL", "VARCHAR(40)", false},
          {"GL_PR", "VARCHAR(40)", false},
          {"GL_TS", "VARCHAR(40)", false}}},
        {"vehicle.dat",
         "VEHICLE",
         "VE_PK",
         "Vehicle",
         0x0C09,
         0,
         "1.0",
         100,
         {{"VE_PK", "VARCHAR(40)", true},
          {"VE_PlateNumber", "VARCHAR(20)", false},
          {"VE_StartDate", "DATE", false},
          {"VE_EndDate", "DATE", false},
          {"VE_OdometreStart", "INTEGER", false},
          {"VE_OdometreEnd", "INTEGER", false},
          {"VE_TripType", "VARCHAR(20)", false},
          {"VE_TripDescription", "MEMO TEXT", false},
          {"VE_Notes", "MEMO TEXT", false},
          {"VE_CL", "VARCHAR(40)", false},
          {"VE_PR", "VARCHAR(40)", false}}},
    };
    // Returns a reference to the static, so callers may index it repeatedly without copying.
    return tables;
}

// The files of the folder, less the engine's logs beside the attached tables.
QStringList filesIn(const QString& folder) {
    // Hidden is included so a leftover dot file would also show up. Sorting by name makes the
    // comparisons with kFiveFiles order-exact, not just set-equal.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Only names ending in -wal or -shm are dropped, so client.dat-wal disappears from the list. A
    // rollback journal such as client.dat-journal would remain and fail any comparison.
    names.removeIf([](const QString& name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
    });
    return names;
}

// Listed in name order to match filesIn, so account.dat comes first even though the schema order
// starts with client. The upper-case test relies on client.dat being at index 1.
const QStringList kFiveFiles{QStringLiteral("account.dat"), QStringLiteral("client.dat"),
                             QStringLiteral("project.dat"), QStringLiteral("timesheet.dat"),
                             QStringLiteral("vehicle.dat")};

// A client.dat of a structure of its own, with one row.
void writeForeignClientFile(const QString& path) {
    // OPEN_CREATE makes the file. The Database closes when the function returns, so the bytes are
    // complete on disk before any readFile snapshot.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The structure differs from the documented one: it uses TEXT types, has the extra CL_Extra
    // column, and has no TABLE_PROPERTIES table.
    db.exec("CREATE TABLE CLIENT (CL_PK TEXT PRIMARY KEY, CL_Name TEXT, CL_Extra INTEGER)");
    db.exec("INSERT INTO CLIENT VALUES ('{K1}', 'Foreign Pty Ltd', 7)");
}

// Opens read-only and returns the names from table_info column 1 in declared order. A table that
// does not exist yields an empty vector.
std::vector<std::string> columnNames(const QString& path, const char* table) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement info(db, std::string("PRAGMA table_info(") + table + ")");
    std::vector<std::string> names;
    while (info.executeStep())
        names.push_back(info.getColumn(1).getString());
    return names;
}

} // namespace

TEST(CreateDataTable, EmptyFolderGetsTheFiveTablesWithTheirColumns) {
    TempFolder folder;
    TdmData data;
    // Starting on an empty folder must create exactly the five table files and nothing else.
    data.DataModuleCreate(folder.path());
    EXPECT_EQ(filesIn(folder.path()), kFiveFiles);

    for (const ExpectedTable& expected : expectedTables()) {
        SCOPED_TRACE(expected.fileName);
        // Each file is opened directly and read-only, not through the data module, so what is
        // checked is the content written to disk.
        SQLite::Database db(folder.file(QString::fromLatin1(expected.fileName)).toStdString(),
                            SQLite::OPEN_READONLY);

        // Exactly the data table and its properties table.
        SQLite::Statement tables(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        std::vector<std::string> tableNames;
        while (tables.executeStep())
            tableNames.push_back(tables.getColumn(0).getString());
        // Sorted because the sqlite_schema query orders by name, for example CLIENT before
        // TABLE_PROPERTIES. Any extra table in the file would fail the comparison.
        std::vector<std::string> expectedNames{expected.sqlName, "TABLE_PROPERTIES"};
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(tableNames, expectedNames);

        // In table_info, column 1 is the name, 2 the declared type, 3 notnull and 5 the 1-based
        // position in the primary key.
        SQLite::Statement info(db, std::string("PRAGMA table_info(") + expected.sqlName + ")");
        size_t index = 0;
        while (info.executeStep()) {
            // ASSERT rather than EXPECT, so an extra column stops the loop before expected.fields
            // is indexed past its end.
            ASSERT_LT(index, expected.fields.size()) << "extra column " << info.getColumn(1).getString();
            const ExpectedField& field = expected.fields[index];
            EXPECT_EQ(info.getColumn(1).getString(), field.name);
            EXPECT_EQ(info.getColumn(2).getString(), field.declared) << field.name;
            EXPECT_EQ(info.getColumn(3).getInt() != 0, field.required) << field.name;
            const bool isKey = std::string(field.name) == expected.key;
            // pk is 1 only for the sole key column and 0 for all others. A second key column would
            // report 2 and fail here.
            EXPECT_EQ(info.getColumn(5).getInt(), isKey ? 1 : 0) << field.name;
            ++index;
        }
        // Catches a table with fewer columns than documented, which the loop alone would miss.
        EXPECT_EQ(index, expected.fields.size());

        // The primary index over the key alone, unique, and the secondary indexes the lists use.
        SQLite::Statement indexes(db, std::string("PRAGMA index_list(") + expected.sqlName + ")");
        int primaryCount = 0;
        std::vector<std::string> secondary;
        while (indexes.executeStep()) {
            // Every index whose origin is not 'pk' counts as secondary and must be non-unique, so
            // any extra unique constraint fails here.
            if (indexes.getColumn(3).getString() != "pk") {
                EXPECT_EQ(indexes.getColumn(2).getInt(), 0) << "secondary indexes are not unique";
                secondary.push_back(indexes.getColumn(1).getString());
                continue;
            }
            ++primaryCount;
            EXPECT_EQ(indexes.getColumn(2).getInt(), 1) << "unique";
            // index_info column 2 is the indexed column's name. Exactly one row means the primary
            // index covers the key alone.
            SQLite::Statement columns(db, "PRAGMA index_info(" + indexes.getColumn(1).getString() + ")");
            ASSERT_TRUE(columns.executeStep());
            EXPECT_EQ(columns.getColumn(2).getString(), expected.key);
            EXPECT_FALSE(columns.executeStep());
        }
        // Exactly one primary index per table.
        EXPECT_EQ(primaryCount, 1);
        std::vector<std::string> expectedSecondary;
        // The expected secondary names come from schema::secondaryIndexes for this table. This
        // part therefore checks the file against the schema code rather than against the
        // independent list above.
        for (const IndexDef& secondaryIndex : schema::secondaryIndexes())
            if (std::string(secondaryIndex.table) == expected.sqlName)
                expectedSecondary.push_back(secondaryIndex.name);
        // Both lists are sorted, because index_list does not promise any particular order.
        std::sort(secondary.begin(), secondary.end());
        std::sort(expectedSecondary.begin(), expectedSecondary.end());
        EXPECT_EQ(secondary, expectedSecondary);

        SQLite::Statement applicationId(db, "PRAGMA application_id");
        ASSERT_TRUE(applicationId.executeStep());
        // Every file carries the same application_id constant.
        EXPECT_EQ(applicationId.getColumn(0).getInt(), schema::kApplicationId);
        SQLite::Statement userVersion(db, "PRAGMA user_version");
        ASSERT_TRUE(userVersion.executeStep());
        // Tables documented as "1.0" carry 100 and those documented as "1.1" carry 101.
        EXPECT_EQ(userVersion.getColumn(0).getInt(), expected.userVersionNumber);

        SQLite::Statement properties(
            db, "SELECT DESCRIPTION, LANGUAGE_ID, SORT_ID, USER_VERSION FROM TABLE_PROPERTIES");
        // The properties table must hold exactly one row; the final executeStep returning false
        // confirms there is no second.
        ASSERT_TRUE(properties.executeStep());
        EXPECT_EQ(properties.getColumn(0).getString(), expected.description);
        EXPECT_EQ(properties.getColumn(1).getInt(), expected.languageId);
        EXPECT_EQ(properties.getColumn(2).getInt(), expected.sortId);
        EXPECT_EQ(properties.getColumn(3).getString(), expected.userVersion);
        EXPECT_FALSE(properties.executeStep());

        SQLite::Statement rowCount(db, std::string("SELECT COUNT(*) FROM ") + expected.sqlName);
        ASSERT_TRUE(rowCount.executeStep());
        // Newly created tables start empty.
        EXPECT_EQ(rowCount.getColumn(0).getInt(), 0);
    }
}

// Compares the schema description with the independent expectations position by position, so a
// reordered or renamed field fails even if the created files would still look right.
TEST(CreateDataTable, SchemaDescriptionMatchesTheDocumentedLayout) {
    ASSERT_EQ(schema::tables().size(), expectedTables().size());
    for (size_t t = 0; t < expectedTables().size(); ++t) {
        const ExpectedTable& expected = expectedTables()[t];
        const TableDef& table = schema::tables()[t];
        EXPECT_STREQ(table.fileName, expected.fileName);
        EXPECT_STREQ(table.sqlName, expected.sqlName);
        EXPECT_STREQ(table.keyField, expected.key);
        ASSERT_EQ(table.fields.size(), expected.fields.size()) << expected.fileName;
        for (size_t f = 0; f < expected.fields.size(); ++f) {
            EXPECT_STREQ(table.fields[f].name, expected.fields[f].name);
            // declaredType renders a field's type as text. typeFromDeclared must parse that text
            // back to the same type and set known, which proves the round trip is lossless for
            // every documented type.
            EXPECT_EQ(schema::declaredType(table.fields[f]),
                      QString::fromLatin1(expected.fields[f].declared));
            EXPECT_EQ(table.fields[f].required, expected.fields[f].required) << expected.fields[f].name;
            bool known = false;
            EXPECT_EQ(schema::typeFromDeclared(schema::declaredType(table.fields[f]), &known),
                      table.fields[f].type);
            EXPECT_TRUE(known);
        }
    }
    // Lookups: SQL and record-kind names without regard to case, file names exactly.
    EXPECT_EQ(schema::findTable(QStringLiteral("Timesheet")), &schema::tables()[2]);
    EXPECT_EQ(schema::findTable(QStringLiteral("tImEsHeEt")), &schema::tables()[2]);
    EXPECT_EQ(schema::findTable(QStringLiteral("Timesheets")), nullptr);
    // File-name lookup is case-sensitive: "Vehicle.dat" gives nullptr.
    EXPECT_EQ(schema::findTableByFileName(QStringLiteral("vehicle.dat")), &schema::tables()[4]);
    EXPECT_EQ(schema::findTableByFileName(QStringLiteral("Vehicle.dat")), nullptr);
}

TEST(CreateDataTable, FileNameDifferingOnlyInCaseCreatesNothing) {
    TempFolder folder;
    // Each of these names differs from a schema file name in case, suffix or extension, or is
    // empty. CreateDataTable must return false for all of them and create no file.
    for (const QString& name :
         {QStringLiteral("Client.dat"), QStringLiteral("CLIENT.DAT"), QStringLiteral("client.Dat"),
          QStringLiteral("clients.dat"), QStringLiteral("client"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(CreateDataTable(folder.path(), name));
    }
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
    // Only the exact name creates a file, and exactly one.
    EXPECT_TRUE(CreateDataTable(folder.path(), QStringLiteral("client.dat")));
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("client.dat")});
}

// An existing file makes CreateDataTable return false, even when its structure is foreign, and its
// bytes stay identical.
TEST(CreateDataTable, ExistingFileIsNotTouched) {
    TempFolder folder;
    writeForeignClientFile(folder.file(QStringLiteral("client.dat")));
    const QByteArray before = readFile(folder.file(QStringLiteral("client.dat")));
    EXPECT_FALSE(CreateDataTable(folder.path(), QStringLiteral("client.dat")));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("client.dat"))), before);
}

// The foreign client.dat is reported by a HoralynError naming the file. Yet the other four tables
// are still created and attached, and the foreign file is neither altered nor replaced.
TEST(CreateMissingTables, FileOfAnotherStructureIsNamedAndLeftUnchanged) {
    TempFolder folder;
    writeForeignClientFile(folder.file(QStringLiteral("client.dat")));
    const QByteArray before = readFile(folder.file(QStringLiteral("client.dat")));
    {
        // Scoped so the data module closes before the file is re-read and compared.
        TdmData data;
        try {
            data.DataModuleCreate(folder.path());
            // Reached only if DataModuleCreate returned without throwing.
            ADD_FAILURE() << "a foreign client table was attached";
        } catch (const HoralynError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String("client.dat"))) << error.what();
        }
        // The other tables are still made and attached.
        EXPECT_EQ(filesIn(folder.path()), kFiveFiles);
        // A count of zero, rather than an exception, shows the timesheet table is attached.
        EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 0);
    }
    // The column list is unchanged, so no ALTER TABLE was applied to the foreign table.
    EXPECT_EQ(columnNames(folder.file(QStringLiteral("client.dat")), "CLIENT"),
              (std::vector<std::string>{"CL_PK", "CL_Name", "CL_Extra"}));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("client.dat"))), before);
}

TEST(CreateMissingTables, UpperCaseFileIsFoundNotDuplicated) {
    TempFolder folder;
    {
        TdmData first;
        first.DataModuleCreate(folder.path());
        // Written inside a scope so the file is closed before it is renamed.
        rows::addClient(first, QStringLiteral("Upper Case Ltd"), {}, QStringLiteral("{UPPER}"));
    }
    ASSERT_TRUE(
        QFile::rename(folder.file(QStringLiteral("client.dat")), folder.file(QStringLiteral("CLIENT.DAT"))));
    TdmData data;
    data.DataModuleCreate(folder.path());
    QStringList expected = kFiveFiles;
    // Index 1 of kFiveFiles is client.dat. The re-sort moves CLIENT.DAT to the front, since
    // upper-case letters sort before lower-case ones.
    expected.replace(1, QStringLiteral("CLIENT.DAT"));
    expected.sort();
    EXPECT_EQ(filesIn(folder.path()), expected);
    EXPECT_EQ(data.GetClientName(QStringLiteral("{UPPER}")), QStringLiteral("Upper Case Ltd"));
    // Writing goes to the same file.
    rows::addClient(data, QStringLiteral("Second"), {}, QStringLiteral("{SECOND}"));
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 2);
    // The new row went into CLIENT.DAT: no lower-case client.dat appeared beside it.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("client.dat"))));
}

TEST(CreateMissingTables, OnlyMissingFilesAreCreatedAndRowsKept) {
    TempFolder folder;
    QString projectKey;
    {
        TdmData first;
        first.DataModuleCreate(folder.path());
        projectKey = rows::addProject(first, QStringLiteral("{C}"), QStringLiteral("Kept"));
    }
    // Removes three of the five files, leaving project.dat with its row and account.dat as they
    // were.
    for (const QString& name :
         {QStringLiteral("client.dat"), QStringLiteral("timesheet.dat"), QStringLiteral("vehicle.dat")})
        ASSERT_TRUE(QFile::remove(folder.file(name)));
    TdmData data;
    data.DataModuleCreate(folder.path());
    EXPECT_EQ(filesIn(folder.path()), kFiveFiles);
    // The surviving project.dat was attached as is, with its row intact.
    EXPECT_EQ(data.GetProjectName(projectKey), QStringLiteral("Kept"));
    EXPECT_EQ(rows::count(data, QStringLiteral("Project")), 1);
    // The recreated client table is empty; nothing was carried over.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 0);
}

TEST(CreateMissingTables, FailureStopsTheWalk) {
    TempFolder folder;
    // A folder where project.dat should be: the table cannot be created.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("project.dat"))));
    TdmData data;
    EXPECT_ANY_THROW(data.DataModuleCreate(folder.path()));
    // client.dat was created before the failure and stays.
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("client.dat"))).isFile());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("project.dat"))).isDir());
    // Tables after the failing one in schema order are never created.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("timesheet.dat"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("account.dat"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("vehicle.dat"))));
    // No half-made file is left behind.
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("client.dat")});
    // The table that exists is usable.
    EXPECT_TRUE(data.MainDB.isAttached(schema::tables()[0]));
    rows::addClient(data, QStringLiteral("Usable"));
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    // The timesheet table was never attached, so using it throws.
    EXPECT_ANY_THROW(rows::count(data, QStringLiteral("Timesheet")));
}

TEST(CreateDataTable, DuplicateKeyIsRefused) {
    TestDatabase db;
    // The primary index refuses the second row with the same key, and the first row's values
    // survive.
    rows::addClient(db.data, QStringLiteral("First"), {}, QStringLiteral("{SAME}"));
    EXPECT_ANY_THROW(rows::addClient(db.data, QStringLiteral("Second"), {}, QStringLiteral("{SAME}")));
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 1);
    EXPECT_EQ(db.data.GetClientName(QStringLiteral("{SAME}")), QStringLiteral("First"));
    // The key is case-sensitive: a key differing in case is another record.
    rows::addClient(db.data, QStringLiteral("Third"), {}, QStringLiteral("{same}"));
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 2);
}

TEST(CreateDataTable, GuidKeyFitsAndTextLongerThanItsSizeIsRefused) {
    // SQLite itself ignores a declared VARCHAR length, so the limits checked here must be enforced
    // by the created table or by the code that writes to it.
    TestDatabase db;
    const QString guid = NewGuidKey();
    // A 38-character key leaves two characters spare within VARCHAR(40). Exactly 40 must fit and
    // 41 must be refused.
    ASSERT_EQ(guid.size(), 38);
    rows::addClient(db.data, QStringLiteral("Guid"), {}, guid);
    EXPECT_EQ(db.data.GetClientName(guid), QStringLiteral("Guid"));
    const QString forty(40, QLatin1Char('K'));
    rows::addClient(db.data, QStringLiteral("Forty"), {}, forty);
    EXPECT_EQ(db.data.GetClientName(forty), QStringLiteral("Forty"));
    EXPECT_ANY_THROW(
        rows::addClient(db.data, QStringLiteral("Forty-one"), {}, QString(41, QLatin1Char('K'))));

    // CL_Name is 50 characters; non-ASCII characters count as one each.
    rows::addClient(db.data, QString(50, QLatin1Char('n')));
    // 50 copies of U+00E9 take 100 bytes in UTF-8 but count as 50 characters, so they still fit in
    // CL_Name.
    rows::addClient(db.data, QString(50, QChar(0x00E9)));
    EXPECT_ANY_THROW(rows::addClient(db.data, QString(51, QLatin1Char('n'))));
    // Four rows: the GUID key, the 40-character key, 50 'n' and 50 'é'. The two refused rows were
    // not written.
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 4);
}

TEST(CreateDataTable, RequiredFieldsAreRequired) {
    TestDatabase db;
    // Uses the work table directly so individual fields can be left unset before Post.
    TWorkTable& table = db.data.WorkTable;
    table.SetTableName(QStringLiteral("Client"));
    table.Open();
    table.Append();
    table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(NewGuidKey()));
    table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("No contact")));
    // CL_Contact is required and still unset, so Post throws and no row is written.
    EXPECT_ANY_THROW(table.Post());
    table.SetFieldByName(QStringLiteral("CL_Contact"), FieldValue::text(QStringLiteral("Contact")));
    table.Post();
    table.Close();
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 1);

    // A project without a key is refused too.
    table.SetTableName(QStringLiteral("Project"));
    table.Open();
    table.Append();
    table.SetFieldByName(QStringLiteral("PR_Name"), FieldValue::text(QStringLiteral("No key")));
    // PR_PK is required as well; a project with only a name is refused.
    EXPECT_ANY_THROW(table.Post());
    table.Close();
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Project")), 0);
}

TEST(DataModuleCreate, FileThatIsNotADatabaseIsReportedAndKept) {
    TempFolder folder;
    QByteArray garbage;
    // A fixed sequence of 3000 bytes written as client.dat. The test expects SQLite's "file is not
    // a database" text in the exception.
    for (int i = 0; i < 3000; ++i)
        garbage += static_cast<char>((i * 37 + 11) % 256);
    writeFile(folder.file(QStringLiteral("client.dat")), garbage);
    TdmData data;
    try {
        data.DataModuleCreate(folder.path());
        ADD_FAILURE() << "DataModuleCreate accepted a file that is not a database";
    } catch (const std::exception& error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QStringLiteral("file is not a database")), -1)
            << error.what();
    }
    // The unreadable file is kept byte for byte and not replaced by a new table.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("client.dat"))), garbage);
    // The other tables are still usable.
    rows::addProject(data, QStringLiteral("{C}"), QStringLiteral("Still works"));
    EXPECT_EQ(rows::count(data, QStringLiteral("Project")), 1);
    // The client table is not attached, so reading from it throws, and the file is still untouched
    // afterwards.
    EXPECT_ANY_THROW(data.GetClientName(QStringLiteral("{C}")));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("client.dat"))), garbage);
}

TEST(DataModuleCreate, ReadOnlyDataFolderGivesAnError) {
    TempFolder folder;
    const QString dataFolder = folder.file(QStringLiteral("ro/"));
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    // Makes the data folder read and execute only, so no table file can be created in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dataFolder).constData(), 0555), 0);
    {
        PermissionChecksEnforced enforced;
        // Probes whether permissions actually stop file creation. If they do not, the test is
        // skipped.
        if (canCreateFileIn(dataFolder)) {
            ::chmod(QFile::encodeName(dataFolder).constData(), 0755);
            GTEST_SKIP() << "file permissions are not enforced here";
        }
        TdmData data;
        EXPECT_ANY_THROW(data.DataModuleCreate(dataFolder));
        // After the failed start no table is usable.
        EXPECT_ANY_THROW(data.GetClientName(QStringLiteral("{X}")));
    }
    ::chmod(QFile::encodeName(dataFolder).constData(), 0755);
    EXPECT_TRUE(filesIn(dataFolder).isEmpty());
}

TEST(DataModuleCreate, MissingDataFolderGivesAnError) {
    TempFolder folder;
    TdmData data;
    // A missing data folder is reported as an error and is not created.
    EXPECT_ANY_THROW(data.DataModuleCreate(folder.file(QStringLiteral("absent/"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("absent"))));
    // A later connection to a good folder works.
    data.DataModuleCreate(folder.path());
    rows::addClient(data, QStringLiteral("After"));
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
}

TEST(DataModuleCreate, ReconnectKeepsRows) {
    TempFolder folder;
    TdmData data;
    data.DataModuleCreate(folder.path());
    const QString key = rows::addClient(data, QStringLiteral("Again"));
    // Calling DataModuleCreate again on the same object reconnects without losing rows, and the
    // connection keeps its name.
    data.DataModuleCreate(folder.path());
    EXPECT_EQ(data.GetClientName(key), QStringLiteral("Again"));
    EXPECT_EQ(data.MainDB.databaseName(), QStringLiteral("dbMain"));
}

// The first start after rows were written takes the planner's statistics; later starts find them
// current and write nothing, so a backup compared with its data files stays equal.
TEST(DataModuleCreate, AStartThatFindsNothingToDoLeavesEveryFileAsItWas) {
    TempFolder folder;
    {
        TdmData data;
        // Writes one client and twenty projects so the next start has statistics to gather.
        data.DataModuleCreate(folder.path());
        const QString client = rows::addClient(data, QStringLiteral("Acme"));
        for (int i = 0; i < 20; ++i)
            rows::addProject(data, client, QStringLiteral("Project %1").arg(i));
    }
    {
        // This start may rewrite files; the snapshot is taken only after it has closed.
        TdmData settling;
        settling.DataModuleCreate(folder.path());
    }
    std::map<QString, QByteArray> before;
    // Takes a byte copy of each of the five files.
    for (const QString& name : kFiveFiles)
        before[name] = readFile(folder.file(name));
    {
        TdmData again;
        again.DataModuleCreate(folder.path());
        // Reads through the data module to show this start attached everything; the comparison
        // below then requires that it wrote nothing.
        EXPECT_EQ(rows::count(again, QStringLiteral("Project")), 20);
    }
    // Byte equality for each file, labelled by file name on failure.
    for (const QString& name : kFiveFiles)
        EXPECT_EQ(readFile(folder.file(name)), before[name]) << name.toStdString();
}
