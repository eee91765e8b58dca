// The shared write table WorkTable and the read-only query TQuery.
#include "core/data/datamodule.h"
#include "core/data/query.h"
#include "core/types/error.h"
#include "core/types/guid.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using datetime::encode;

namespace {

// Each test gets a fresh TestDatabase. The table is the data module's one shared WorkTable, so a
// test must give it a table name before it opens.
class WorkTableTest : public ::testing::Test {
protected:
    TestDatabase db;
    // A reference and not a copy, so the state seen here is the state every other user of
    // db.data.WorkTable sees.
    TWorkTable& table = db.data.WorkTable;

    // Close comes first because SetTableName throws while the table is open.
    void openClients() {
        table.Close();
        table.SetTableName(QStringLiteral("Client"));
        table.Open();
    }

    // Returns the new row's key. Post leaves the table in Browse with the new row current, which
    // later Locate and Edit calls depend on.
    QString appendClient(const QString& name) {
        const QString key = NewGuidKey();
        table.Append();
        table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(key));
        table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(name));
        table.SetFieldByName(QStringLiteral("CL_Contact"), FieldValue::text(QStringLiteral("Contact")));
        table.Post();
        return key;
    }
};

} // namespace

TEST_F(WorkTableTest, AppendPostAndLocate) {
    openClients();
    EXPECT_EQ(table.state(), TWorkTable::State::Browse);
    // The name is kept in upper case whatever case it was given in.
    EXPECT_EQ(table.TableName(), QStringLiteral("CLIENT"));
    const QString key = appendClient(QStringLiteral("Appended"));
    EXPECT_EQ(table.state(), TWorkTable::State::Browse);
    EXPECT_TRUE(table.HasCurrentRow());
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Name")), FieldValue::text(QStringLiteral("Appended")));
    // GetClientName reads through the data module and not through the table buffer, which proves
    // the row reached the database.
    EXPECT_EQ(db.data.GetClientName(key), QStringLiteral("Appended"));

    const QString second = appendClient(QStringLiteral("Second"));
    ASSERT_TRUE(table.Locate(key));
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Name")), FieldValue::text(QStringLiteral("Appended")));
    // Field names are matched without regard to case, as SQL does.
    EXPECT_EQ(table.FieldByName(QStringLiteral("cl_name")), FieldValue::text(QStringLiteral("Appended")));
    // A column that exists but was never set reads as null rather than throwing.
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Code")), FieldValue::null());
    ASSERT_TRUE(table.Locate(second));
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_PK")), FieldValue::text(second));

    // A failed Locate also drops the current row, as the next check shows.
    EXPECT_FALSE(table.Locate(NewGuidKey()));
    EXPECT_FALSE(table.HasCurrentRow());
    // Key matching is exact, so a key that differs only in letter case finds nothing.
    EXPECT_FALSE(table.Locate(key.toLower()));
}

// A key containing a single quote must still be stored and found, so keys go to the database as
// values and not as text spliced into a statement.
TEST_F(WorkTableTest, LocateWithAQuoteInTheKey) {
    openClients();
    table.Append();
    table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(QStringLiteral("{IT'S}")));
    table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("Quoted")));
    table.SetFieldByName(QStringLiteral("CL_Contact"), FieldValue::text(QStringLiteral("C")));
    table.Post();
    // Closing and reopening makes the Locate below read the stored row and not the buffer left
    // behind by Post.
    table.Close();
    openClients();
    ASSERT_TRUE(table.Locate(QStringLiteral("{IT'S}")));
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Name")), FieldValue::text(QStringLiteral("Quoted")));
    // This text is taken as a literal key, so it matches no row at all.
    EXPECT_FALSE(table.Locate(QStringLiteral("' OR '1'='1")));
}

// Edit, then Post, updates the located row in place; the row count staying at two shows that
// nothing was inserted.
TEST_F(WorkTableTest, EditSetFieldAndPost) {
    openClients();
    const QString key = appendClient(QStringLiteral("Before"));
    const QString other = appendClient(QStringLiteral("Other"));
    ASSERT_TRUE(table.Locate(key));
    table.Edit();
    EXPECT_EQ(table.state(), TWorkTable::State::Edit);
    table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("After")));
    table.SetFieldByName(QStringLiteral("CL_DefaultRate"), FieldValue::currency(Currency::fromCents(9950)));
    table.Post();
    EXPECT_EQ(db.data.GetClientName(key), QStringLiteral("After"));
    EXPECT_EQ(db.data.GetClientName(other), QStringLiteral("Other"));
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 2);

    // Clearing a field.
    ASSERT_TRUE(table.Locate(key));
    table.Edit();
    // A null posted over a currency value clears the stored value.
    table.SetFieldByName(QStringLiteral("CL_DefaultRate"), FieldValue::null());
    table.Post();
    ASSERT_TRUE(table.Locate(key));
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_DefaultRate")), FieldValue::null());

    // Changing the key moves the row.
    const QString newKey = NewGuidKey();
    // No Locate is needed here because the row stays current after Post.
    table.Edit();
    table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(newKey));
    // Posting a changed primary key rewrites that row, so the old key no longer exists and the
    // count does not grow.
    table.Post();
    EXPECT_EQ(db.data.GetClientName(newKey), QStringLiteral("After"));
    EXPECT_EQ(db.data.GetClientName(key), QString());
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 2);
    // And the row stays current under its new key.
    table.Edit();
    table.SetFieldByName(QStringLiteral("CL_Code"), FieldValue::text(QStringLiteral("NEW")));
    table.Post();
    ASSERT_TRUE(table.Locate(newKey));
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Code")), FieldValue::text(QStringLiteral("NEW")));
}

// The second Append reuses an existing key, so Post fails in the database.
TEST_F(WorkTableTest, FailedPostKeepsTheBufferAndWritesNothing) {
    openClients();
    const QString key = appendClient(QStringLiteral("First"));
    table.Append();
    table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(key));
    table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("Duplicate")));
    table.SetFieldByName(QStringLiteral("CL_Contact"), FieldValue::text(QStringLiteral("C")));
    // EXPECT_ANY_THROW is used because the duplicate-key error comes from the database engine,
    // whose exception type is not pinned down here.
    EXPECT_ANY_THROW(table.Post());
    // After the failure the table stays in Insert with the entered values still buffered, so the
    // caller can correct the row and post again.
    EXPECT_EQ(table.state(), TWorkTable::State::Insert);
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Name")), FieldValue::text(QStringLiteral("Duplicate")));
    // Corrected, it posts.
    const QString fresh = NewGuidKey();
    // Only the key is replaced; the name and contact set before the failed Post are still in the
    // buffer.
    table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(fresh));
    table.Post();
    EXPECT_EQ(db.data.GetClientName(fresh), QStringLiteral("Duplicate"));
    EXPECT_EQ(db.data.GetClientName(key), QStringLiteral("First"));
}

// Delete removes only the current row and leaves no row current, so a second Delete throws.
TEST_F(WorkTableTest, DeleteRemovesTheCurrentRowOnly) {
    openClients();
    const QString key = appendClient(QStringLiteral("Doomed"));
    const QString kept = appendClient(QStringLiteral("Kept"));
    ASSERT_TRUE(table.Locate(key));
    table.Delete();
    EXPECT_FALSE(table.HasCurrentRow());
    EXPECT_EQ(db.data.GetClientName(key), QString());
    EXPECT_EQ(db.data.GetClientName(kept), QStringLiteral("Kept"));
    EXPECT_THROW(table.Delete(), HoralynError);
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 1);
}

TEST_F(WorkTableTest, CancelRestoresTheRowAndWritesNothing) {
    openClients();
    const QString key = appendClient(QStringLiteral("Original"));
    ASSERT_TRUE(table.Locate(key));
    table.Edit();
    table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("Changed")));
    // Cancel drops the edited buffer and brings back the stored values without writing anything.
    table.Cancel();
    EXPECT_EQ(table.state(), TWorkTable::State::Browse);
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Name")), FieldValue::text(QStringLiteral("Original")));
    EXPECT_EQ(db.data.GetClientName(key), QStringLiteral("Original"));

    // Cancelling an Append returns to the row that was current before it, here the one under key.
    table.Append();
    table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(NewGuidKey()));
    table.Cancel();
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_PK")), FieldValue::text(key));
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 1);
    // Post without Append or Edit is an error.
    EXPECT_THROW(table.Post(), HoralynError);
}

// Append starts from an empty buffer even while a full row is current; no values are copied from
// it.
TEST_F(WorkTableTest, AppendStartsWithEveryFieldEmpty) {
    openClients();
    const QString key = appendClient(QStringLiteral("Full"));
    ASSERT_TRUE(table.Locate(key));
    table.Append();
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Name")), FieldValue::null());
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_PK")), FieldValue::null());
    // An unassigned value stores as empty.
    table.SetFieldByName(QStringLiteral("CL_Code"), FieldValue());
    EXPECT_EQ(table.FieldByName(QStringLiteral("CL_Code")), FieldValue::null());
    table.Cancel();
}

// Every operation on a closed table throws a HoralynError, rather than acting silently.
TEST_F(WorkTableTest, ErrorsWhenNotOpenUnknownFieldOrUnknownTable) {
    table.Close();
    EXPECT_FALSE(table.Active());
    EXPECT_THROW(table.Append(), HoralynError);
    EXPECT_THROW(table.Locate(QStringLiteral("{X}")), HoralynError);
    EXPECT_THROW(table.FieldByName(QStringLiteral("CL_Name")), HoralynError);
    EXPECT_THROW(table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("x"))),
                 HoralynError);
    EXPECT_THROW(table.Post(), HoralynError);
    EXPECT_THROW(table.Delete(), HoralynError);
    EXPECT_THROW(table.Edit(), HoralynError);

    // Table names must match a schema table, with case ignored: a plural, a file name and an empty
    // name are all refused.
    EXPECT_THROW(table.SetTableName(QStringLiteral("Clients")), HoralynError);
    EXPECT_THROW(table.SetTableName(QStringLiteral("client.dat")), HoralynError);
    EXPECT_THROW(table.SetTableName(QString()), HoralynError);

    openClients();
    // The name cannot be changed while the table is open; this is why openClients closes the table
    // first.
    EXPECT_THROW(table.SetTableName(QStringLiteral("Project")), HoralynError);
    table.Append();
    // A column from another table is refused even while appending.
    EXPECT_THROW(table.SetFieldByName(QStringLiteral("PR_Name"), FieldValue::text(QStringLiteral("x"))),
                 HoralynError);
    // A misspelt column name throws, unlike an unset but real column, which reads as null.
    EXPECT_THROW(table.FieldByName(QStringLiteral("CL_Nome")), HoralynError);
    table.Cancel();
    // Edit needs a current row; setting a field needs Append or Edit.
    EXPECT_FALSE(table.Locate(QStringLiteral("{NONE}")));
    EXPECT_THROW(table.Edit(), HoralynError);
    EXPECT_THROW(table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("x"))),
                 HoralynError);
}

// A bare TDatabase, not connected to anything, shows that Open checks the table name first and
// then fails for lack of a connection.
TEST_F(WorkTableTest, UnsetTableNameOrMissingFile) {
    TDatabase database;
    TWorkTable fresh(database);
    EXPECT_THROW(fresh.Open(), HoralynError); // no table name
    fresh.SetTableName(QStringLiteral("Vehicle"));
    // The connection failure is checked with EXPECT_ANY_THROW, since its exception type is not
    // stated here.
    EXPECT_ANY_THROW(fresh.Open()); // not connected
    EXPECT_FALSE(fresh.Active());
}

// For each record kind, every column the schema marks as required is filled: the key column with a
// fresh key and the rest with the text "req". The row is then posted, found and deleted, which
// leaves that table empty again.
TEST_F(WorkTableTest, EveryTableAcceptsItsRecordKindWord) {
    for (const QString& kind :
         {QStringLiteral("Client"), QStringLiteral("Project"), QStringLiteral("Timesheet"),
          QStringLiteral("Account"), QStringLiteral("Vehicle")}) {
        SCOPED_TRACE(kind.toStdString());
        // Close before SetTableName, because a table that is still open refuses a new name.
        table.Close();
        table.SetTableName(kind);
        table.Open();
        // The schema lookup takes the same mixed-case word that SetTableName accepted.
        const TableDef* def = schema::findTable(kind);
        const QString key = NewGuidKey();
        table.Append();
        for (const FieldDef& field : def->fields)
            if (field.required)
                table.SetFieldByName(field.qname(),
                                     FieldValue::text(field.name == std::string_view(def->keyField)
                                                          ? key
                                                          : QStringLiteral("req")));
        table.Post();
        EXPECT_TRUE(table.Locate(key));
        table.Delete();
        EXPECT_EQ(rows::count(db.data, kind), 0);
    }
    table.Close();
}

// ---------------------------------------------------------------------------------------------
// TQuery

class QueryTest : public ::testing::Test {
protected:
    TestDatabase db;
    TdmData& data = db.data;
};

// Two clients are added in reverse name order, so that ORDER BY decides which row comes first.
TEST_F(QueryTest, CursorAndFieldsByName) {
    rows::addClient(data, QStringLiteral("B"), {}, QStringLiteral("{2}"));
    rows::addClient(data, QStringLiteral("A"), {}, QStringLiteral("{1}"));
    TQuery query(data.MainDB);
    // SQL() collects the statement in parts that run as a single statement.
    query.SQL() << QStringLiteral("SELECT * FROM CLIENT") << QStringLiteral("ORDER BY CL_NAME");
    EXPECT_FALSE(query.Active());
    query.Open();
    EXPECT_TRUE(query.Active());
    // SELECT * on CLIENT returns 15 columns, and field names keep the schema's mixed case.
    EXPECT_EQ(query.fieldCount(), 15);
    EXPECT_EQ(query.fieldName(1), QStringLiteral("CL_Name"));
    // findField ignores case and returns -1 for an unknown name, while fieldByName throws.
    EXPECT_EQ(query.findField(QStringLiteral("cl_name")), 1);
    EXPECT_EQ(query.findField(QStringLiteral("CL_Nothing")), -1);
    EXPECT_EQ(query.fieldByName(QStringLiteral("CL_NAME")), FieldValue::text(QStringLiteral("A")));
    EXPECT_EQ(query.field(0), FieldValue::text(QStringLiteral("{1}")));
    EXPECT_THROW(query.fieldByName(QStringLiteral("CL_Nothing")), HoralynError);
    query.Next();
    EXPECT_EQ(query.fieldByName(QStringLiteral("CL_Name")), FieldValue::text(QStringLiteral("B")));
    query.Next();
    EXPECT_TRUE(query.Eof());
    // Reading a field at Eof throws, rather than returning the last row's value.
    EXPECT_THROW(query.fieldByName(QStringLiteral("CL_Name")), HoralynError);
    query.Next(); // harmless at the end
    query.Open(); // re-runs from the first row
    // Open on a query that is already open runs it again from the first row, which is why both
    // rows are counted.
    EXPECT_EQ(query.recordCountToEnd(), 2);
    query.Close();
    EXPECT_FALSE(query.Active());
    // A closed query reports Eof, so loops guarded by Eof stop on it.
    EXPECT_TRUE(query.Eof());
}

// The parameter is named ":Key" in the statement but bound as "KEY", so names are matched without
// regard to case. The quote in the value reaches the database as data.
TEST_F(QueryTest, NamedParametersWithoutRegardToCase) {
    rows::addClient(data, QStringLiteral("O'Hara"), {}, QStringLiteral("{Q'1}"));
    TQuery query(data.MainDB);
    query.SQL() << QStringLiteral("SELECT CL_Name FROM CLIENT WHERE CL_PK = :Key");
    query.bindText(QStringLiteral("KEY"), QStringLiteral("{Q'1}"));
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.field(0), FieldValue::text(QStringLiteral("O'Hara")));
    // A parameter left unbound is null.
    query.clearParams();
    // With the parameter cleared, CL_PK = NULL matches no row, so the query is empty.
    query.Open();
    EXPECT_TRUE(query.Eof());
}

// Values keep their column types even when they come through a join or an aggregate, and the
// COUNT(*) alias N reads back as an integer.
TEST_F(QueryTest, ExpressionColumnsAndJoinedColumnsKeepTheirTypes) {
    const QString client = rows::addClient(data, QStringLiteral("Typed"), Currency::fromCents(4250));
    rows::addProject(data, client, QStringLiteral("P"), {}, 3);
    TQuery query(data.MainDB);
    query.SQL() << QStringLiteral("SELECT PR_LevelNo, CL_DefaultRate, PR_Notes, COUNT(*) AS N FROM PROJECT")
                << QStringLiteral("INNER JOIN CLIENT ON PR_CL = CL_PK GROUP BY PR_PK");
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.fieldByName(QStringLiteral("PR_LevelNo")), FieldValue::integer(3));
    EXPECT_EQ(query.fieldByName(QStringLiteral("CL_DefaultRate")),
              FieldValue::currency(Currency::fromCents(4250)));
    EXPECT_EQ(query.fieldByName(QStringLiteral("PR_Notes")), FieldValue::null());
    EXPECT_EQ(query.fieldByName(QStringLiteral("N")).asInteger(), 1);
}

// With a master source set, the detail's parameters are filled from the master's current row by
// matching field names, whatever their case, so :pr_pk takes PR_PK and :Pr_Cl takes PR_CL.
TEST_F(QueryTest, DetailFollowsTheMasterRowWhateverTheCaseOfItsParameters) {
    const QString client = rows::addClient(data, QStringLiteral("C"));
    const QString p1 = rows::addProject(data, client, QStringLiteral("P1"));
    const QString p2 = rows::addProject(data, client, QStringLiteral("P2"));
    const QString t1 = rows::addTimesheet(data, client, p1, encode(2024, 3, 5, 9), true);
    const QString t2 = rows::addTimesheet(data, client, p2, encode(2024, 3, 5, 9), true);
    const QString t3 = rows::addTimesheet(data, client, p2, encode(2024, 3, 6, 9), true);

    TQuery master(data.MainDB);
    master.SQL() << QStringLiteral("SELECT * FROM PROJECT ORDER BY PR_NAME");
    TQuery detail(data.MainDB);
    detail.setMasterSource(&master);
    detail.SQL() << QStringLiteral(
        "SELECT TS_PK FROM TIMESHEET WHERE TS_PR = :pr_pk AND TS_CL = :Pr_Cl ORDER BY TS_STARTDATE");
    master.Open();
    detail.Open();
    QStringList seen;
    // Each master.Next runs the detail again for the new project. The projects come in name order,
    // P1 then P2, and each project's timesheets come in start-date order.
    for (; !master.Eof(); master.Next()) {
        QStringList keys;
        for (; !detail.Eof(); detail.Next())
            keys << detail.field(0).asText();
        seen << keys.join(QLatin1Char(','));
    }
    EXPECT_EQ(seen, (QStringList{t1, t2 + QLatin1Char(',') + t3}));
    // At the master's end the detail is empty.
    EXPECT_TRUE(detail.Eof());
    // Closing the master closes the detail.
    master.Open();
    detail.Open();
    // Closing the master closes the detail as well.
    master.Close();
    EXPECT_FALSE(detail.Active());
}

// The project's start date is set through the WorkTable; the master then binds it into
// :PR_STARTDATE so that only the timesheet dated the same day matches.
TEST_F(QueryTest, DetailTakesADateFromTheMasterInItsStoredForm) {
    const QString client = rows::addClient(data, QStringLiteral("C"));
    const QString project = rows::addProject(data, client, QStringLiteral("Dated"));
    TWorkTable& table = data.WorkTable;
    table.SetTableName(QStringLiteral("Project"));
    table.Open();
    ASSERT_TRUE(table.Locate(project));
    table.Edit();
    table.SetFieldByName(QStringLiteral("PR_StartDate"), FieldValue::dateTime(encode(2024, 3, 5)));
    table.Post();
    table.Close();
    const QString onDate = rows::addTimesheet(data, client, project, encode(2024, 3, 5, 9), true);
    rows::addTimesheet(data, client, project, encode(2024, 3, 6, 9), true);

    TQuery master(data.MainDB);
    master.SQL() << QStringLiteral("SELECT * FROM PROJECT");
    TQuery detail(data.MainDB);
    detail.setMasterSource(&master);
    detail.SQL() << QStringLiteral("SELECT TS_PK FROM TIMESHEET WHERE TS_STARTDATE = :PR_STARTDATE");
    master.Open();
    detail.Open();
    ASSERT_FALSE(detail.Eof());
    EXPECT_EQ(detail.field(0).asText(), onDate);
    detail.Next();
    EXPECT_TRUE(detail.Eof());
}

// Either query may be destroyed first: the master outlives its detail here, and then a detail
// outlives its master.
TEST_F(QueryTest, DestroyingAMasterOrDetailLeavesTheOtherSafe) {
    TQuery master(data.MainDB);
    master.SQL() << QStringLiteral("SELECT * FROM PROJECT");
    {
        TQuery detail(data.MainDB);
        detail.setMasterSource(&master);
        detail.SQL() << QStringLiteral("SELECT * FROM TIMESHEET WHERE TS_PR = :PR_PK");
        master.Open();
        detail.Open();
    }
    master.Open();
    master.Close();
    auto owner = std::make_unique<TQuery>(data.MainDB);
    TQuery detail(data.MainDB);
    detail.setMasterSource(owner.get());
    owner.reset();
    // Destroying the master clears the detail's link to it, so the detail then runs as a plain
    // query.
    EXPECT_EQ(detail.masterSource(), nullptr);
    detail.SQL() << QStringLiteral("SELECT * FROM TIMESHEET");
    detail.Open();
    EXPECT_TRUE(detail.Eof());
}

// An unknown table fails inside the database engine, and the query stays inactive.
TEST_F(QueryTest, BadStatementIsAnEngineError) {
    TQuery query(data.MainDB);
    query.SQL() << QStringLiteral("SELECT * FROM NOTHING_HERE");
    EXPECT_ANY_THROW(query.Open());
    EXPECT_FALSE(query.Active());
}

// An empty string is stored as null, so a required column refuses it with a HoralynError whose
// message names the table.
TEST_F(WorkTableTest, EmptyTextIsStoredAsNullSoARequiredFieldRefusesIt) {
    openClients();
    const QString key = appendClient(QStringLiteral("Named"));
    ASSERT_TRUE(table.Locate(key));
    table.Edit();
    table.SetFieldByName(QStringLiteral("CL_Code"), FieldValue::text(QString()));
    table.Post();
    ASSERT_TRUE(table.Locate(key));
    EXPECT_TRUE(table.FieldByName(QStringLiteral("CL_Code")).isNull());

    table.Edit();
    table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(QString()));
    // try and catch are used instead of EXPECT_THROW so that the error message can be checked as
    // well.
    try {
        table.Post();
        ADD_FAILURE() << "an empty required name was stored";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("CLIENT"))) << error.what();
    }
    // Cancel throws away the rejected edit, and the stored name stays as it was.
    table.Cancel();
    EXPECT_EQ(db.data.GetClientName(key), QStringLiteral("Named"));
}
