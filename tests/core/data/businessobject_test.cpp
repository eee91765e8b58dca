// Attributes and business objects.
#include "core/data/attributes.h"
#include "core/data/businessobject.h"
#include "core/data/datamodule.h"
#include "core/data/query.h"
#include "core/types/error.h"
#include "core/types/guid.h"
#include "support/testsupport.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <typeinfo>

using datetime::encode;

namespace {

// The attribute classes an object may declare, each matched to one concrete type in isKind.
enum class Kind { String, Integer, Currency, DateTime, Boolean };

// One expected attribute: its exact name and the class it must have.
struct Declared {
    const char* name;
    Kind kind;
};

bool isKind(const TAttribute* attribute, Kind kind) {
    switch (kind) {
    case Kind::String:
        // typeid on the dereferenced attribute is tested for equality, so this is an exact type
        // match and not a check that it derives from the expected class.
        return typeid(*attribute) == typeid(TStringAttribute);
    case Kind::Integer:
        return typeid(*attribute) == typeid(TIntegerAttribute);
    case Kind::Currency:
        return typeid(*attribute) == typeid(TCurrencyAttribute);
    case Kind::DateTime:
        return typeid(*attribute) == typeid(TDateTimeAttribute);
    case Kind::Boolean:
        return typeid(*attribute) == typeid(TBooleanAttribute);
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

// Fails unless the object holds exactly the expected attributes in order, each with its name, its
// class and a value that is still unassigned, and unless its key value is empty.
void expectDeclared(const TBusinessObject& object, const std::vector<Declared>& expected) {
    // The count is asserted first so the loop never indexes past the expected list; a fatal
    // failure here leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(object.Attributes.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < object.Attributes.count(); ++i) {
        const TAttribute* attribute = object.Attributes.at(i);
        EXPECT_EQ(attribute->Name, QString::fromLatin1(expected[static_cast<size_t>(i)].name)) << i;
        EXPECT_TRUE(isKind(attribute, expected[static_cast<size_t>(i)].kind))
            << expected[static_cast<size_t>(i)].name;
        EXPECT_TRUE(attribute->Value.isUnassigned()) << expected[static_cast<size_t>(i)].name;
    }
    EXPECT_TRUE(object.KeyValue.isEmpty());
}

// Appends a plain TAttribute, unassigned unless a value is given, and returns the pointer the list
// hands back so that tests can compare identities.
TAttribute* add(TAttributeList& list, const QString& name, FieldValue value = {}) {
    auto attribute = std::make_unique<TAttribute>();
    attribute->Name = name;
    attribute->Value = std::move(value);
    return list.add(std::move(attribute));
}

} // namespace

TEST(FindAttribute, EmptyListGivesNone) {
    TAttributeList list;
    EXPECT_EQ(FindAttribute(list, QStringLiteral("CL_Name")), nullptr);
    // An empty list finds nothing, whether the name is real or empty.
    EXPECT_EQ(FindAttribute(list, QString()), nullptr);
}

TEST(FindAttribute, DuplicatesGiveTheFirst) {
    TAttributeList list;
    add(list, QStringLiteral("CL_PK"));
    TAttribute* first = add(list, QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("first")));
    add(list, QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("second")));
    // The earlier of two attributes with one name is returned, and adding the duplicate replaces
    // nothing: the list still holds three.
    EXPECT_EQ(FindAttribute(list, QStringLiteral("CL_Name")), first);
    EXPECT_EQ(list.count(), 3);
}

TEST(FindAttribute, CaseCounts) {
    TAttributeList list;
    TAttribute* name = add(list, QStringLiteral("CL_Name"));
    TAttribute* line2 = add(list, QStringLiteral("CL_AddressLIne2"));
    // Names match only when spelled exactly: a change of case, a trailing space or CL_AddressLine2
    // with a lower-case i all miss.
    EXPECT_EQ(FindAttribute(list, QStringLiteral("CL_NAME")), nullptr);
    EXPECT_EQ(FindAttribute(list, QStringLiteral("cl_name")), nullptr);
    EXPECT_EQ(FindAttribute(list, QStringLiteral("CL_Name ")), nullptr);
    EXPECT_EQ(FindAttribute(list, QStringLiteral("CL_Name")), name);
    EXPECT_EQ(FindAttribute(list, QStringLiteral("CL_AddressLine2")), nullptr);
    EXPECT_EQ(FindAttribute(list, QStringLiteral("CL_AddressLIne2")), line2);
}

TEST(BusinessObject, ClientDeclaresItsAttributesInOrder) {
    TClient client;
    // A client maps to the Client table, keyed by CL_PK, and declares fifteen attributes, all
    // strings except the currency CL_DefaultRate.
    EXPECT_EQ(client.TableName, QStringLiteral("Client"));
    EXPECT_EQ(client.KeyField, QStringLiteral("CL_PK"));
    ASSERT_NO_FATAL_FAILURE(expectDeclared(client, {{"CL_PK", Kind::String},
                                                    {"CL_Name", Kind::String},
                                                    {"CL_Code", Kind::String},
                                                    {"CL_Contact", Kind::String},
                                                    {"CL_Email", Kind::String},
                                                    {"CL_Phone", Kind::String},
                                                    {"CL_Mobile", Kind::String},
                                                    {"CL_Fax", Kind::String},
                                                    {"CL_DefaultRate", Kind::Currency},
                                                    {"CL_Notes", Kind::String},
                                                    {"CL_AddressLine1", Kind::String},
                                                    {"CL_AddressLIne2", Kind::String},
                                                    {"CL_Suburb", Kind::String},
                                                    {"CL_PostCode", Kind::String},
                                                    {"CL_State", Kind::String}}));
    // The members are the list's attributes.
    EXPECT_EQ(client.CL_PK, client.Attributes.at(0));
    // Each typed member points at the attribute in its declared slot, so a value set through the
    // member is the one in the list that LoadRecordByKey and the loaders fill.
    EXPECT_EQ(client.CL_DefaultRate, client.Attributes.at(8));
    EXPECT_EQ(client.CL_AddressLIne2, client.Attributes.at(11));
    EXPECT_EQ(client.CL_State, client.Attributes.at(14));
}

TEST(BusinessObject, ProjectDeclaresItsAttributesInOrder) {
    TProject project;
    EXPECT_EQ(project.TableName, QStringLiteral("Project"));
    EXPECT_EQ(project.KeyField, QStringLiteral("PR_PK"));
    // The last of the fourteen, CL_Name, is not a project column; it is filled only from a query
    // joined to the client table.
    ASSERT_NO_FATAL_FAILURE(expectDeclared(project, {{"PR_PK", Kind::String},
                                                     {"PR_Code", Kind::String},
                                                     {"PR_Name", Kind::String},
                                                     {"PR_StartDate", Kind::DateTime},
                                                     {"PR_EndDate", Kind::DateTime},
                                                     {"PR_Rate", Kind::Currency},
                                                     {"PR_TotalCost", Kind::Currency},
                                                     {"PR_Status", Kind::String},
                                                     {"PR_Category", Kind::String},
                                                     {"PR_LevelNo", Kind::Integer},
                                                     {"PR_CL", Kind::String},
                                                     {"PR_PR", Kind::String},
                                                     {"PR_Notes", Kind::String},
                                                     {"CL_Name", Kind::String}}));
    EXPECT_EQ(project.PR_LevelNo, project.Attributes.at(9));
    EXPECT_EQ(project.CL_Name, project.Attributes.at(13));
}

TEST(BusinessObject, TimesheetDeclaresItsAttributesInOrder) {
    TTimesheet timesheet;
    EXPECT_EQ(timesheet.TableName, QStringLiteral("Timesheet"));
    // Timesheet has no KeyField, unlike Client and Project, although TS_PK is still its first
    // attribute.
    EXPECT_TRUE(timesheet.KeyField.isEmpty());
    ASSERT_NO_FATAL_FAILURE(expectDeclared(timesheet, {{"TS_PK", Kind::String},
                                                       {"TS_StartDate", Kind::DateTime},
                                                       {"TS_StartTime", Kind::DateTime},
                                                       {"TS_EndDate", Kind::DateTime},
                                                       {"TS_EndTime", Kind::DateTime},
                                                       {"TS_TotalDuration", Kind::DateTime},
                                                       {"TS_TotalPause", Kind::DateTime},
                                                       {"TS_TotalInterrupt", Kind::DateTime},
                                                       {"TS_Rate", Kind::Currency},
                                                       {"TS_Billable", Kind::Boolean},
                                                       {"TS_TotalAmount", Kind::Currency},
                                                       {"TS_Notes", Kind::String},
                                                       {"TS_CL", Kind::String},
                                                       {"TS_PR", Kind::String},
                                                       {"TS_IN", Kind::String}}));
    EXPECT_EQ(timesheet.TS_Billable, timesheet.Attributes.at(9));
    EXPECT_EQ(timesheet.TS_TotalAmount, timesheet.Attributes.at(10));
    EXPECT_EQ(timesheet.TS_IN, timesheet.Attributes.at(14));
}

TEST(BusinessObject, AttributeNamesAreTheColumnNamesLetterForLetter) {
    TClient client;
    TProject project;
    TTimesheet timesheet;
    for (const TBusinessObject* object :
         {static_cast<const TBusinessObject*>(&client), static_cast<const TBusinessObject*>(&project),
          static_cast<const TBusinessObject*>(&timesheet)}) {
        // Each object's TableName must name a table in the schema, and each of its attributes must
        // be a field of that table whose qname is spelled the same, letter for letter.
        const TableDef* table = schema::findTable(object->TableName);
        ASSERT_NE(table, nullptr);
        for (const auto& attribute : object->Attributes) {
            if (object == &project && attribute->Name == QLatin1String("CL_Name"))
                continue; // from the joined client table
            const FieldDef* field = table->findField(attribute->Name);
            ASSERT_NE(field, nullptr) << attribute->Name.toStdString();
            EXPECT_EQ(field->qname(), attribute->Name);
        }
    }
}

// Each test gets its own TestDatabase; data is declared after db, so it binds to a member that is
// already constructed.
class BusinessObjectData : public ::testing::Test {
protected:
    TestDatabase db;
    TdmData& data = db.data;
};

TEST_F(BusinessObjectData, ClientLoadByKey) {
    const QString key = rows::addClient(data, QStringLiteral("Loaded Ltd"), Currency::fromCents(8800));
    TClient client;
    client.KeyValue = key;
    // LoadByKey finds the row whose CL_PK equals KeyValue and copies each column into the
    // attribute of the same name; a column left empty reads back as null, not as unassigned.
    client.LoadByKey(data);
    EXPECT_EQ(client.CL_PK->Value, FieldValue::text(key));
    EXPECT_EQ(client.CL_Name->Value, FieldValue::text(QStringLiteral("Loaded Ltd")));
    EXPECT_EQ(client.CL_DefaultRate->Value, FieldValue::currency(Currency::fromCents(8800)));
    EXPECT_EQ(client.CL_Email->Value, FieldValue::null());

    // Loading another key replaces the values; a key without a row changes nothing.
    const QString other = rows::addClient(data, QStringLiteral("Other"));
    client.KeyValue = other;
    client.LoadByKey(data);
    EXPECT_EQ(client.CL_Name->Value, FieldValue::text(QStringLiteral("Other")));
    // Reloading sets every attribute again, so the earlier client's rate of 88.00 becomes null
    // instead of staying.
    EXPECT_EQ(client.CL_DefaultRate->Value, FieldValue::null());
    client.KeyValue = NewGuidKey();
    // A freshly made key matches no row, so every value, CL_PK included, stays as the last client
    // left it.
    client.LoadByKey(data);
    EXPECT_EQ(client.CL_Name->Value, FieldValue::text(QStringLiteral("Other")));
    EXPECT_EQ(client.CL_PK->Value, FieldValue::text(other));
}

TEST_F(BusinessObjectData, LoadByKeyWithAQuoteInTheKey) {
    // The key holds apostrophes, and the load must still find the row stored under it.
    const QString key = QStringLiteral("{O'NEIL'S}");
    rows::addClient(data, QStringLiteral("O'Neil"), {}, key);
    TClient client;
    client.KeyValue = key;
    client.LoadByKey(data);
    EXPECT_EQ(client.CL_Name->Value, FieldValue::text(QStringLiteral("O'Neil")));
}

TEST_F(BusinessObjectData, NoRowLeavesEveryAttributeUnchanged) {
    rows::addClient(data, QStringLiteral("Somebody"));
    TClient client;
    client.CL_Name->Value = FieldValue::text(QStringLiteral("set before"));
    client.KeyValue = NewGuidKey();
    client.LoadByKey(data);
    EXPECT_EQ(client.CL_Name->Value, FieldValue::text(QStringLiteral("set before")));
    for (const auto& attribute : client.Attributes) {
        if (attribute.get() != client.CL_Name) {
            // Attributes the test did not touch stay unassigned, which is a different state from a
            // loaded null.
            EXPECT_TRUE(attribute->Value.isUnassigned()) << attribute->Name.toStdString();
        }
    }
}

TEST_F(BusinessObjectData, ProjectLoadByKeyLeavesClientNameAsItWas) {
    const QString client = rows::addClient(data, QStringLiteral("The Client"));
    const QString key =
        rows::addProject(data, client, QStringLiteral("The Project"), {}, 1, Currency::fromCents(12000));
    TProject project;
    project.CL_Name->Value = FieldValue::text(QStringLiteral("from the tree"));
    project.KeyValue = key;
    // CL_Name is not in the Project table, so loading by key keeps whatever the caller put in it.
    project.LoadByKey(data);
    EXPECT_EQ(project.PR_Name->Value, FieldValue::text(QStringLiteral("The Project")));
    EXPECT_EQ(project.PR_Rate->Value, FieldValue::currency(Currency::fromCents(12000)));
    EXPECT_EQ(project.PR_LevelNo->Value, FieldValue::integer(1));
    // The test expects a project added at level one to hold its own key in PR_PR.
    EXPECT_EQ(project.PR_PR->Value, FieldValue::text(key));
    EXPECT_EQ(project.PR_CL->Value, FieldValue::text(client));
    EXPECT_EQ(project.CL_Name->Value, FieldValue::text(QStringLiteral("from the tree")));
}

TEST_F(BusinessObjectData, ProjectFromAJoinedQueryCarriesTheClientsName) {
    const QString client = rows::addClient(data, QStringLiteral("Joined Client"));
    const QString key = rows::addProject(data, client, QStringLiteral("Joined Project"), {}, 1);
    const QString sub = rows::addProject(data, client, QStringLiteral("Sub"), key, 2);
    TQuery query(data.MainDB);
    // Ordering by level puts the level-one project before its sub-project, so the first row is
    // known.
    query.SQL() << QStringLiteral("SELECT * FROM PROJECT")
                << QStringLiteral("INNER JOIN CLIENT ON PR_CL = CL_PK")
                << QStringLiteral("ORDER BY PR_LEVELNO");
    query.Open();
    ASSERT_FALSE(query.Eof());
    TProject project;
    // LoadFromDataSet reads the query's current row by column name and also sets KeyValue from it.
    project.LoadFromDataSet(query);
    EXPECT_EQ(project.KeyValue, key);
    EXPECT_EQ(project.PR_PK->Value, FieldValue::text(key));
    EXPECT_EQ(project.PR_Name->Value, FieldValue::text(QStringLiteral("Joined Project")));
    EXPECT_EQ(project.CL_Name->Value, FieldValue::text(QStringLiteral("Joined Client")));
    EXPECT_EQ(project.PR_LevelNo->Value, FieldValue::integer(1));
    EXPECT_EQ(project.PR_StartDate->Value, FieldValue::null());

    // The same object filled again from the next row.
    query.Next();
    // Loading the same object from the next row replaces the key and values with the
    // sub-project's.
    project.LoadFromDataSet(query);
    EXPECT_EQ(project.KeyValue, sub);
    EXPECT_EQ(project.PR_PR->Value, FieldValue::text(key));
    EXPECT_EQ(project.PR_LevelNo->Value, FieldValue::integer(2));

    // A client object from the same joined row.
    TClient clientObject;
    // The joined row carries the client's columns too, so a TClient loads from it without moving
    // the query.
    clientObject.LoadFromDataSet(query);
    EXPECT_EQ(clientObject.KeyValue, client);
    EXPECT_EQ(clientObject.CL_Name->Value, FieldValue::text(QStringLiteral("Joined Client")));
}

TEST_F(BusinessObjectData, LoadFromDataSetWithAMissingColumnIsAnError) {
    const QString client = rows::addClient(data, QStringLiteral("C"));
    rows::addProject(data, client, QStringLiteral("No join"));
    TQuery query(data.MainDB);
    // Without the join the row has no CL_Name column, which TProject declares, so loading it
    // throws HoralynError.
    query.SQL() << QStringLiteral("SELECT * FROM PROJECT");
    query.Open();
    ASSERT_FALSE(query.Eof());
    TProject project;
    EXPECT_THROW(project.LoadFromDataSet(query), HoralynError);
    // A closed query, or one past its end, has no row to load from.
    query.Next();
    TClient clientObject;
    EXPECT_THROW(clientObject.LoadFromDataSet(query), HoralynError);
}

TEST_F(BusinessObjectData, TimesheetInsert) {
    TTimesheet timesheet;
    const QString key = NewGuidKey();
    const QString client = rows::addClient(data, QStringLiteral("C"));
    const QString project = rows::addProject(data, client, QStringLiteral("P"));
    timesheet.TS_PK->Value = FieldValue::text(key);
    timesheet.TS_StartDate->Value = FieldValue::dateTime(encode(2024, 3, 5, 9, 15));
    timesheet.TS_StartTime->Value = FieldValue::dateTime(encode(2024, 3, 5, 9, 15));
    timesheet.TS_EndDate->Value = FieldValue::dateTime(encode(2024, 3, 6, 1, 45));
    timesheet.TS_EndTime->Value = FieldValue::dateTime(encode(2024, 3, 6, 1, 45));
    // 16.5 hours as a fraction of a day, the span from 9:15 to 1:45 the next morning; at the 50.00
    // rate that is the 825.00 set as the amount.
    timesheet.TS_TotalDuration->Value = FieldValue::dateTime(16.0 / 24.0 + 0.5 / 24.0);
    timesheet.TS_TotalPause->Value = FieldValue::dateTime(0);
    timesheet.TS_Rate->Value = FieldValue::currency(Currency::fromCents(5000));
    timesheet.TS_TotalAmount->Value = FieldValue::currency(Currency::fromCents(82500));
    timesheet.TS_Billable->Value = FieldValue::boolean(true);
    // The CRLF line break must come back unchanged.
    timesheet.TS_Notes->Value = FieldValue::text(QStringLiteral("Line 1\r\nLine 2"));
    timesheet.TS_CL->Value = FieldValue::text(client);
    timesheet.TS_PR->Value = FieldValue::text(project);
    timesheet.Insert(data);
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 1);

    TTimesheet loaded;
    // The row is read back by key into a fresh object's attribute list.
    data.LoadRecordByKey(QStringLiteral("Timesheet"), QStringLiteral("TS_PK"), key, loaded.Attributes);
    // Date columns keep only the day, and time columns read back as that time of day on
    // 1899-12-30.
    EXPECT_EQ(loaded.TS_StartDate->Value, FieldValue::dateTime(encode(2024, 3, 5)));
    EXPECT_EQ(loaded.TS_StartTime->Value, FieldValue::dateTime(encode(1899, 12, 30, 9, 15)));
    EXPECT_EQ(loaded.TS_EndDate->Value, FieldValue::dateTime(encode(2024, 3, 6)));
    EXPECT_EQ(loaded.TS_EndTime->Value, FieldValue::dateTime(encode(1899, 12, 30, 1, 45)));
    EXPECT_EQ(loaded.TS_TotalDuration->Value, timesheet.TS_TotalDuration->Value);
    EXPECT_EQ(loaded.TS_TotalPause->Value, FieldValue::dateTime(0));
    // TS_TotalInterrupt was never set either, and it also reads back as null.
    EXPECT_EQ(loaded.TS_TotalInterrupt->Value, FieldValue::null());
    EXPECT_EQ(loaded.TS_Rate->Value, timesheet.TS_Rate->Value);
    EXPECT_EQ(loaded.TS_TotalAmount->Value, timesheet.TS_TotalAmount->Value);
    EXPECT_EQ(loaded.TS_Billable->Value, FieldValue::boolean(true));
    EXPECT_EQ(loaded.TS_Notes->Value, timesheet.TS_Notes->Value);
    EXPECT_EQ(loaded.TS_CL->Value, FieldValue::text(client));
    EXPECT_EQ(loaded.TS_PR->Value, FieldValue::text(project));
    // TS_IN was never set: stored empty.
    EXPECT_EQ(loaded.TS_IN->Value, FieldValue::null());
    // Checks at the SQL level that the stored column itself is NULL.
    SQLite::Statement raw(data.MainDB.db(), "SELECT TS_IN IS NULL FROM TIMESHEET");
    ASSERT_TRUE(raw.executeStep());
    EXPECT_EQ(raw.getColumn(0).getInt(), 1);

    // The same object inserted again under the same key is refused and adds nothing.
    EXPECT_ANY_THROW(timesheet.Insert(data));
    // Refilled with a new key, it is a second row.
    timesheet.TS_PK->Value = FieldValue::text(NewGuidKey());
    // With a fresh key the same object inserts again; a count of two also shows that the refused
    // insert left no row behind.
    timesheet.Insert(data);
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 2);
}

TEST_F(BusinessObjectData, ObjectsAreSharedAndOutliveTheirLoaders) {
    const QString client = rows::addClient(data, QStringLiteral("Shared"));
    TClientPtr object = std::make_shared<TClient>();
    object->KeyValue = client;
    object->LoadByKey(data);
    TBusinessObjectPtr base = object;
    object.reset();
    // Once the typed pointer is reset, the base pointer is the only owner, and it keeps the loaded
    // client alive with its name intact.
    ASSERT_EQ(base.use_count(), 1);
    EXPECT_EQ(FindAttribute(base->Attributes, QStringLiteral("CL_Name"))->Value,
              FieldValue::text(QStringLiteral("Shared")));
}

TEST(ProjectRate, ProjectRateElseClientDefaultElseZero) {
    struct Case {
        FieldValue projectRate, clientRate;
        qint64 expectedRaw;
    };
    // Currency's raw value is a hundred times its cents: fromCents(5000) has raw 500000, the first
    // case's expectation.
    const FieldValue fifty = FieldValue::currency(Currency::fromCents(5000));
    const FieldValue thirty = FieldValue::currency(Currency::fromCents(3000));
    const FieldValue zero = FieldValue::currency(Currency());
    // ProjectRate uses the project's rate when it is non-zero, otherwise the client's default; a
    // null or unassigned rate counts as zero, so two empty or zero rates give 0.
    const Case cases[] = {
        {fifty, thirty, 500000},
        {zero, thirty, 300000},
        {FieldValue::null(), thirty, 300000}, // an empty rate counts as zero
        {FieldValue::null(), FieldValue::null(), 0},
        {zero, zero, 0},
        {FieldValue(), FieldValue(), 0}, // a client that was never loaded
    };
    for (const Case& c : cases) {
        // Fresh objects are made for each case, so no value carries over from the previous one.
        TProject project;
        TClient client;
        project.PR_Rate->Value = c.projectRate;
        client.CL_DefaultRate->Value = c.clientRate;
        EXPECT_EQ(ProjectRate(project, client).raw(), c.expectedRaw);
    }
}
