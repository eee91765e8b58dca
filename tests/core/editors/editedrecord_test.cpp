// The temporary record of the editors: defaults, changed state, rules and the write.
#include "core/data/projecthierarchy.h"
#include "core/editors/editedkinds.h"
#include "core/editors/recorddelete.h"
#include "core/lists/listpages.h"
#include "core/lists/listsql.h"
#include "core/types/error.h"
#include "core/types/timehelpers.h"
#include "core/types/userformats.h"
#include "support/testsupport.h"

#include <QRegularExpression>
#include <SQLiteCpp/Database.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using datetime::encode;

namespace {

// A fixed clock handed to every Add, so defaults taken from "now" can be compared exactly. Its
// seconds are not zero, so the Timesheet default case can tell kNow apart from TimeToMinute(kNow),
// which it expects for the start time.
const TDateTime kNow = encode(2026, 3, 1, 9, 41, 27);

// Maps a kind name to the editor record for that table, all bound to the same data. Any name other
// than the four tested ones falls through to a vehicle record, so "Vehicle" and an unknown name
// give the same result.
std::unique_ptr<EditedRecord> makeRecord(const QString& kind, TdmData& data) {
    if (kind == QLatin1String("Client"))
        return std::make_unique<EditedClient>(data);
    if (kind == QLatin1String("Project"))
        return std::make_unique<EditedProject>(data);
    if (kind == QLatin1String("Timesheet"))
        return std::make_unique<EditedTimesheet>(data);
    if (kind == QLatin1String("Account"))
        return std::make_unique<EditedAccount>(data);
    return std::make_unique<EditedVehicle>(data);
}

// Short builders for expected field values: text from a Latin-1 literal, money from whole cents,
// and a day as a date-time with no time part.
FieldValue text(const char* value) {
    return FieldValue::text(QString::fromLatin1(value));
}
FieldValue money(qint64 cents) {
    return FieldValue::currency(Currency::fromCents(cents));
}
FieldValue day(int y, int m, int d) {
    return FieldValue::dateTime(encode(y, m, d));
}

// One default case: the kind to create and the fields expected right after Add. Fields not listed
// are not checked for that kind.
struct DefaultCase {
    const char* kind;
    std::vector<std::pair<const char*, FieldValue>> values;
};

class NewRecordDefaultsTest : public ::testing::TestWithParam<DefaultCase> {};

// A new record must count as both changed and new before any field is touched, so an untouched new
// record still asks to be written.
TEST_P(NewRecordDefaultsTest, ANewRecordHasItsDefaultsAndAFreshKeyAndCountsAsChanged) {
    // Each test gets its own database, so keys and rows from other tests never show up here.
    TestDatabase db;
    auto record = makeRecord(QString::fromLatin1(GetParam().kind), db.data);
    record->Add(kNow);
    EXPECT_TRUE(record->changed());
    EXPECT_TRUE(record->isNew());
    // The key must be a braced GUID with upper-case hex digits in 8-4-4-4-12 groups. A lower-case
    // or unbraced key fails this match, and the key is printed when it does.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"))
                    .match(record->key())
                    .hasMatch())
        << record->key().toStdString();
    // Only the listed fields are compared. The field name is streamed so a failure says which
    // default was wrong.
    for (const auto& [field, expected] : GetParam().values)
        EXPECT_EQ(record->value(QString::fromLatin1(field)), expected) << field;

    // A second Add on the same data must produce another key, so two new records created in a row
    // never collide.
    auto second = makeRecord(QString::fromLatin1(GetParam().kind), db.data);
    second->Add(kNow);
    EXPECT_NE(second->key(), record->key());
}

// The cases keep an empty text apart from a null. For example, a new client has CL_Name as "" but
// CL_Notes as null. A new project has level 0 and an empty PR_PR until it is placed. A new
// timesheet has an end date but a null end time, so EndBeforeStart has nothing to compare.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NewRecordDefaultsTest,
    ::testing::Values(
        DefaultCase{"Client",
                    {{"CL_Name", text("")}, {"CL_DefaultRate", money(0)}, {"CL_Notes", FieldValue::null()}}},
        DefaultCase{"Project",
                    {{"PR_StartDate", day(2026, 3, 1)},
                     {"PR_Status", text("IN PROGRESS")},
                     {"PR_LevelNo", FieldValue::integer(0)},
                     {"PR_PR", text("")},
                     {"PR_EndDate", FieldValue::null()}}},
        DefaultCase{"Timesheet",
                    {{"TS_StartDate", day(2026, 3, 1)},
                     {"TS_StartTime", FieldValue::dateTime(TimeToMinute(kNow))},
                     {"TS_EndDate", day(2026, 3, 1)},
                     {"TS_EndTime", FieldValue::null()},
                     {"TS_TotalDuration", FieldValue::null()},
                     {"TS_Billable", FieldValue::null()},
                     {"TS_Rate", money(0)},
                     {"TS_TotalAmount", money(0)}}},
        DefaultCase{"Account",
                    {{"GL_Type", text("")},
                     {"GL_Amount", money(0)},
                     {"GL_CreditAmount", money(0)},
                     {"GL_Date", FieldValue::null()}}},
        DefaultCase{"Vehicle",
                    {{"VE_StartDate", day(2026, 3, 1)},
                     {"VE_EndDate", day(2026, 3, 1)},
                     {"VE_OdometreStart", FieldValue::integer(0)},
                     {"VE_TripType", text("")}}}));

// Each test gets a fresh database and the fixed user formats for its whole lifetime. Dates and
// grouped numbers, such as "1,200", then format the same on every machine.
class EditedRecordTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order. db must stay declared before the data
    // reference that binds to db.data.
    TestDatabase db;
    TdmData& data = db.data;
    ScopedUserFormats formats{UserFormats::fixed()};

    // Reads one field straight from the table through the shared work table, bypassing any edited
    // record. This shows what a Write really stored. The table is closed first so the work table
    // can be pointed at another table, and closed again so the next caller finds it closed. A
    // missing key is only a non-fatal expectation, so the test goes on.
    FieldValue stored(const QString& table, const QString& key, const QString& field) {
        TWorkTable& work = data.WorkTable;
        work.Close();
        work.SetTableName(table);
        work.Open();
        EXPECT_TRUE(work.Locate(key)) << key.toStdString();
        const FieldValue value = work.FieldByName(field);
        work.Close();
        return value;
    }
};

// Loading fills the lookup fields from the client and project rows, yet leaves the record
// unchanged. Only a stored field such as TS_Notes turns changed on. Showing a different PR_Name
// does not.
TEST_F(EditedRecordTest, ALoadedRecordIsUnchangedUntilAStoredOrWorkingFieldChanges) {
    const QString client = rows::addClient(data, QStringLiteral("Acme"), Currency::fromCents(9000));
    const QString project = rows::addProject(data, client, QStringLiteral("Roof"));
    EditedTimesheet timesheet(data);
    // The record object exists before the row does. Load reads the row as it stands at the time of
    // the call.
    const QString key = rows::addTimesheet(data, client, project, encode(2026, 3, 1, 9, 0), true);
    ASSERT_TRUE(timesheet.Load(key));
    EXPECT_FALSE(timesheet.changed());
    EXPECT_EQ(timesheet.text(QStringLiteral("CL_Name")), QStringLiteral("Acme"));
    EXPECT_EQ(timesheet.text(QStringLiteral("PR_Name")), QStringLiteral("Roof"));

    timesheet.setValue(QStringLiteral("PR_Name"), text("shown only"));
    EXPECT_FALSE(timesheet.changed());
    timesheet.setValue(QStringLiteral("TS_Notes"), text("note"));
    EXPECT_TRUE(timesheet.changed());

    // A key with no row makes Load return false rather than throw.
    EXPECT_FALSE(timesheet.Load(QStringLiteral("{no such key}")));
}

// Failing rules come back in a fixed order with their field and message. A text made only of
// blanks counts as specified.
TEST_F(EditedRecordTest, RulesFailInOrderAndATextOfBlanksPasses) {
    EditedClient client(data);
    client.Add(kNow);
    // A new client fails exactly two rules: the name and the contact, both empty by default.
    auto failing = client.FailingRules();
    ASSERT_EQ(failing.size(), 2u);
    EXPECT_EQ(failing[0].message, QStringLiteral("Client must be specified."));
    EXPECT_EQ(failing[1].message, QStringLiteral("Client Contact must be specified."));
    // A single space is enough to pass the name rule.
    client.setValue(QStringLiteral("CL_Name"), text(" "));
    client.setValue(QStringLiteral("CL_Contact"), text("Jo"));
    EXPECT_TRUE(client.FailingRules().empty());

    EditedProject project(data);
    // The status list is set before Add. The default status "IN PROGRESS" is therefore checked
    // against a list that lacks it.
    project.statusEntries = {QStringLiteral("PENDING")};
    project.Add(kNow);
    // Clearing the start date to null makes its rule fail, although Add gave it a value.
    project.setValue(QStringLiteral("PR_StartDate"), FieldValue::null());
    QStringList messages;
    for (const auto& rule : project.FailingRules())
        messages << rule.field + QLatin1Char('=') + rule.message;
    // "IN PROGRESS" is not in this status list: that rule fails without a message.
    EXPECT_EQ(messages,
              QStringList({"CL_Name=Client must be specified.", "PR_Name=Project Name must be specified.",
                           "PR_StartDate=Start Date must be specified.", "PR_Status="}));
    // Lower-case "pending" satisfies the upper-case entry "PENDING", so only the status rule stops
    // failing. Three rules remain: client, name and start date.
    project.setValue(QStringLiteral("PR_Status"), text("pending"));
    EXPECT_EQ(project.FailingRules().size(), 3u);
}

// The tree as the side panel shows it: each caption indented under its parent's.
QStringList treeLines(TdmData& data) {
    QStringList lines;
    const auto tree = ReadProjectHierarchy(data);
    // std::function is used so the lambda can call itself. It appends to lines through its capture
    // by reference.
    std::function<void(const HierarchyNode&, int)> walk = [&](const HierarchyNode& node, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + node.caption;
        // Siblings come in key order, which is random; compare them by caption.
        std::vector<const HierarchyNode*> children;
        for (const auto& child : node.children)
            children.push_back(child.get());
        // Captions are compared with QString's operator<, so the order is by character code and
        // upper case sorts before lower case.
        std::sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->caption < b->caption; });
        for (const HierarchyNode* child : children)
            walk(*child, depth + 1);
    };
    // Roots are taken in the order the tree gives them, without sorting.
    for (const auto& root : tree->roots)
        walk(*root, 0);
    return lines;
}

// Reads a new tree on every call, so the project object reflects the rows as they are now. It
// returns nullptr when no node has the key. The shared_ptr keeps the object alive after the tree
// it came from is gone.
std::shared_ptr<TProject> projectObject(TdmData& data, const QString& key) {
    const auto tree = ReadProjectHierarchy(data);
    const HierarchyNode* node = tree->findByKey(key);
    return node ? node->project() : nullptr;
}

// Same as projectObject, but for the client object at that key.
std::shared_ptr<TClient> clientObject(TdmData& data, const QString& key) {
    const auto tree = ReadProjectHierarchy(data);
    const HierarchyNode* node = tree->findByKey(key);
    return node ? node->client() : nullptr;
}

// What picking that key in a freshly read tree gives.
TreePick picked(TdmData& data, const QString& key) {
    // A new tree is read each time, so a row added just before is found.
    return ReadProjectHierarchy(data)->pick(key);
}

// Picking a client puts a new project at level 1, and once written it is its own parent: PR_PR
// equals its key. Picking a project as the parent puts it one level below that project. It also
// takes over that project's client and the names shown for both.
TEST_F(EditedRecordTest, ANewProjectGoesUnderTheClientOrTheParentPickedForIt) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    const QString gutter = rows::addProject(data, acme, QStringLiteral("Gutter"), roof, 2);

    EditedProject top(data);
    top.Add(kNow);
    top.setValue(QStringLiteral("PR_Name"), text("Garden"));
    top.PickClient(*clientObject(data, acme));
    EXPECT_EQ(top.value(QStringLiteral("PR_LevelNo")), FieldValue::integer(1));
    top.Write();
    EXPECT_EQ(stored(QStringLiteral("Project"), top.key(), QStringLiteral("PR_PR")).asText(), top.key());

    EditedProject deep(data);
    deep.Add(kNow);
    deep.setValue(QStringLiteral("PR_Name"), text("Downpipe"));
    // An empty optional means the parent was accepted. Gutter is at level 2, so Downpipe goes to
    // level 3.
    EXPECT_FALSE(deep.PickParent(*projectObject(data, gutter)));
    EXPECT_EQ(deep.value(QStringLiteral("PR_LevelNo")), FieldValue::integer(3));
    EXPECT_EQ(deep.text(QStringLiteral("PR_CL")), acme);
    EXPECT_EQ(deep.text(QStringLiteral("PR_PR_Name")), QStringLiteral("Gutter"));
    EXPECT_EQ(deep.text(QStringLiteral("CL_Name")), QStringLiteral("Acme"));
    deep.Write();

    // The tree shows Garden at the top of Acme and Downpipe under Gutter, each one level deeper
    // than its parent.
    EXPECT_EQ(treeLines(data), QStringList({"Acme", "  Garden", "  Roof", "    Gutter", "      Downpipe"}));
}

// A project cannot go under itself or anything in its own branch. When it moves, every sub-project
// keeps its place relative to it, and the whole branch takes the new client.
TEST_F(EditedRecordTest, AMovedProjectTakesItsSubProjectsAlongAndCannotGoUnderItself) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    const QString zeta = rows::addClient(data, QStringLiteral("Zeta"));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    const QString gutter = rows::addProject(data, acme, QStringLiteral("Gutter"), roof, 2);
    const QString pipe = rows::addProject(data, acme, QStringLiteral("Pipe"), gutter, 3);
    const QString yard = rows::addProject(data, zeta, QStringLiteral("Yard"));
    const QString shed = rows::addProject(data, zeta, QStringLiteral("Shed"), yard, 2);

    EditedProject roofEdit(data);
    ASSERT_TRUE(roofEdit.Load(roof));
    // Roof itself, its child and its grandchild are all refused with the same message.
    for (const QString& own : {roof, gutter, pipe}) {
        const std::optional<QString> refused = roofEdit.PickParent(*projectObject(data, own));
        ASSERT_TRUE(refused) << own.toStdString();
        EXPECT_EQ(*refused,
                  QStringLiteral("A project cannot be placed under itself or one of its sub-projects."));
    }
    // A refused pick leaves the record unchanged, so nothing is written by mistake.
    EXPECT_FALSE(roofEdit.changed());

    // Under another client's sub-project: the whole branch follows, two levels deeper.
    EXPECT_FALSE(roofEdit.PickParent(*projectObject(data, shed)));
    // Shed is at level 2, so Roof goes from level 1 to level 3. Each level in the branch shifts by
    // the same +2: Pipe goes from 3 to 5, as checked below.
    roofEdit.Write();
    EXPECT_EQ(treeLines(data), QStringList({"Acme", "Zeta", "  Yard", "    Shed", "      Roof",
                                            "        Gutter", "          Pipe"}));
    EXPECT_EQ(stored(QStringLiteral("Project"), pipe, QStringLiteral("PR_CL")).asText(), zeta);
    EXPECT_EQ(stored(QStringLiteral("Project"), pipe, QStringLiteral("PR_LevelNo")), FieldValue::integer(5));

    // Back to the top of its first client: a top-level project is its own parent.
    EditedProject again(data);
    // The newly loaded record shows Shed as the parent name, read from the written rows.
    ASSERT_TRUE(again.Load(roof));
    EXPECT_EQ(again.text(QStringLiteral("PR_PR_Name")), QStringLiteral("Shed"));
    // Picking Acme's client puts Roof back at the top. Its branch comes along, and the tree
    // returns to its first shape.
    again.PickClient(*clientObject(data, acme));
    again.Write();
    EXPECT_EQ(treeLines(data),
              QStringList({"Acme", "  Roof", "    Gutter", "      Pipe", "Zeta", "  Yard", "    Shed"}));
}

// The move of a branch is written as one unit. If any row refuses, every row in the branch,
// including the moved project's own row, keeps its old client, parent and level.
TEST_F(EditedRecordTest, AMoveThatFailsForASubProjectLeavesTheWholeBranchAsItWas) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    const QString zeta = rows::addClient(data, QStringLiteral("Zeta"));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    const QString gutter = rows::addProject(data, acme, QStringLiteral("Gutter"), roof, 2);
    // The temporary trigger exists only on this connection. It aborts any update of Gutter's row
    // only, so the move fails after Roof's own update.
    const QString yard = rows::addProject(data, zeta, QStringLiteral("Yard"));
    // The engine refuses the second step of the move: placing the sub-project.
    data.MainDB.db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_gutter BEFORE UPDATE ON PROJECT "
                                         "WHEN OLD.PR_PK = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(gutter)
                              .toStdString());
    const QStringList before = treeLines(data);

    EditedProject roofEdit(data);
    ASSERT_TRUE(roofEdit.Load(roof));
    EXPECT_FALSE(roofEdit.PickParent(*projectObject(data, yard)));
    // The write must throw a HoralynError whose message names the PROJECT table.
    try {
        roofEdit.Write();
        FAIL() << "no error";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("PROJECT"))) << error.what();
    }
    EXPECT_EQ(treeLines(data), before);
    // Roof's own parent and client are back as they were, so its earlier update was undone too,
    // not just Gutter's.
    EXPECT_EQ(stored(QStringLiteral("Project"), roof, QStringLiteral("PR_PR")).asText(), roof);
    EXPECT_EQ(stored(QStringLiteral("Project"), roof, QStringLiteral("PR_CL")).asText(), acme);
    EXPECT_EQ(stored(QStringLiteral("Project"), gutter, QStringLiteral("PR_LevelNo")),
              FieldValue::integer(2));
    EXPECT_EQ(stored(QStringLiteral("Project"), gutter, QStringLiteral("PR_CL")).asText(), acme);
    // The record keeps its pending move after the failure, so the same object can be written
    // again.
    EXPECT_TRUE(roofEdit.changed());

    // Once the engine lets it, the same record moves the whole branch.
    data.MainDB.db().exec("DROP TRIGGER refuse_gutter");
    // The same record, written again, now moves the branch: Gutter goes from level 2 to level 3
    // under Yard.
    roofEdit.Write();
    EXPECT_EQ(treeLines(data), QStringList({"Acme", "Zeta", "  Yard", "    Roof", "      Gutter"}));
    EXPECT_EQ(stored(QStringLiteral("Project"), gutter, QStringLiteral("PR_LevelNo")),
              FieldValue::integer(3));
}

// One period case: the start, the worked and paused minutes, the hourly rate in cents, and the end
// and amount expected.
struct PeriodCase {
    TDateTime start;
    double durationMinutes; // < 0: empty
    double pauseMinutes;    // < 0: empty
    qint64 rateCents;
    TDateTime end;
    qint64 amountCents;
};

class TimesheetPeriodTest : public EditedRecordTest, public ::testing::WithParamInterface<PeriodCase> {};

// The amount prices only the worked minutes at the hourly rate; the pause only pushes the end. For
// example, a 9:00 start with 90 minutes worked and 15 paused ends at 10:45. At 5000 cents per hour
// it costs 90*5000/60 = 7500.
TEST_P(TimesheetPeriodTest, TheEndIsTheStartPlusWorkAndPauseAndTheAmountPricesTheWork) {
    const PeriodCase& c = GetParam();
    EditedTimesheet timesheet(data);
    // Add takes the case's start as its "now", so the start date and time come from it.
    timesheet.Add(c.start);
    if (c.durationMinutes >= 0)
        timesheet.setValue(QStringLiteral("TS_TotalDuration"),
                           FieldValue::dateTime(datetime::minutes(c.durationMinutes)));
    if (c.pauseMinutes >= 0)
        timesheet.setValue(QStringLiteral("TS_TotalPause"),
                           FieldValue::dateTime(datetime::minutes(c.pauseMinutes)));
    timesheet.setValue(QStringLiteral("TS_Rate"), money(c.rateCents));
    timesheet.RecalculateEnd();
    // The ends are compared as formatted text, so tiny differences in the floating-point day value
    // do not fail the test. The fixed formats make the text the same on every machine.
    EXPECT_EQ(
        UserFormats::current().formatDateTime(timesheet.value(QStringLiteral("TS_EndDateTime")).asDateTime()),
        UserFormats::current().formatDateTime(c.end));
    // The end is split into a date with no time and a time of day, both checked against the
    // expected end.
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_EndDate")), FieldValue::dateTime(datetime::dateOf(c.end)));
    EXPECT_EQ(datetime::toTime(timesheet.value(QStringLiteral("TS_EndTime")).asDateTime()),
              datetime::toTime(c.end));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_TotalAmount")), money(c.amountCents));
}

// Checked by hand: 23:30+60+15 runs past midnight to 0:45 on the next day. 23:00+45+15 ends at
// exactly midnight and costs 45*1000/60 = 750. With no durations the end stays at the start and
// costs nothing. 20 minutes at 3333 costs 1111.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimesheetPeriodTest,
    ::testing::Values(PeriodCase{encode(2026, 3, 1, 9, 0), 90, 15, 5000, encode(2026, 3, 1, 10, 45), 7500},
                      PeriodCase{encode(2026, 3, 1, 23, 30), 60, 15, 0, encode(2026, 3, 2, 0, 45), 0},
                      PeriodCase{encode(2026, 3, 1, 23, 0), 45, 15, 1000, encode(2026, 3, 2), 750},
                      PeriodCase{encode(2026, 12, 31, 8, 5), -1, -1, 5000, encode(2026, 12, 31, 8, 5), 0},
                      PeriodCase{encode(2026, 3, 1, 9, 0), 20, -1, 3333, encode(2026, 3, 1, 9, 20), 1111}));

// The rate follows the picked project. If the project has no rate, the client's rate is used. If
// neither has one, the rate is 0 and the time is not billable. Each time, the amount is recomputed
// from the 90 worked minutes.
TEST_F(EditedRecordTest, TheTimesheetRateAndAmountStayInStep) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"), Currency::fromCents(9900));
    // An empty parent and level 1 make this a top-level project with its own rate of 4000.
    const QString paid =
        rows::addProject(data, acme, QStringLiteral("Paid"), {}, 1, Currency::fromCents(4000));
    const QString free = rows::addProject(data, acme, QStringLiteral("Free"));
    EditedTimesheet timesheet(data);
    timesheet.Add(kNow);
    timesheet.setValue(QStringLiteral("TS_TotalDuration"), FieldValue::dateTime(datetime::minutes(90)));

    // 90 minutes at 4000 per hour gives 6000, and the client key and name come along with the
    // project.
    timesheet.PickProject(*projectObject(data, paid));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_Rate")), money(4000));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_Billable")), FieldValue::boolean(true));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_TotalAmount")), money(6000));
    EXPECT_EQ(timesheet.text(QStringLiteral("TS_CL")), acme);
    EXPECT_EQ(timesheet.text(QStringLiteral("CL_Name")), QStringLiteral("Acme"));

    // SetRate reprices at once: 90 minutes at 5000 gives 7500.
    timesheet.SetRate(Currency::fromCents(5000));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_TotalAmount")), money(7500));

    // A project without a rate of its own is priced as the timer prices it: at its client's rate.
    timesheet.PickProject(*projectObject(data, free));
    // The client's 9900 applies: 90*9900/60 = 14850.
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_Rate")), money(9900));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_Billable")), FieldValue::boolean(true));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_TotalAmount")), money(14850));

    // Neither has a rate: nothing to bill.
    const QString lone = rows::addClient(data, QStringLiteral("Lone"));
    // A client and project both without a rate: the rate falls to 0, billable turns false and the
    // amount to 0.
    timesheet.PickProject(*projectObject(data, rows::addProject(data, lone, QStringLiteral("Shed"))));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_Rate")), money(0));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_Billable")), FieldValue::boolean(false));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_TotalAmount")), money(0));
}

// A timed row as the timer writes it: its end holds the worked time, the pause and the interrupt.
QString storeTimesheet(TdmData& data, TDateTime start, TDateTime end, double workedMinutes,
                       double pauseMinutes, double interruptMinutes) {
    // Every period field is set directly, with no recalculation, so the row keeps exactly the end
    // it is given. The rate of 4000 is set before the write, and the new key is returned.
    EditedTimesheet row(data);
    row.Add(kNow);
    // Stores one date-time value under the named field of the row being built.
    const auto set = [&row](const char* field, TDateTime value) {
        row.setValue(QString::fromLatin1(field), FieldValue::dateTime(value));
    };
    set("TS_StartDate", datetime::dateOf(start));
    set("TS_StartTime", datetime::timeOf(start));
    set("TS_EndDate", datetime::dateOf(end));
    set("TS_EndTime", datetime::timeOf(end));
    set("TS_TotalDuration", datetime::minutes(workedMinutes));
    set("TS_TotalPause", datetime::minutes(pauseMinutes));
    set("TS_TotalInterrupt", datetime::minutes(interruptMinutes));
    row.SetRate(Currency::fromCents(4000));
    row.Write();
    return row.key();
}

// The stored end spans 60 worked, 15 paused and 10 interrupted minutes, 85 in all from 9:00 to
// 10:25. Leaving the duration field recomputes the end from the current start with all three
// spans, and the amount from the worked minutes alone.
TEST_F(EditedRecordTest, TheTimesheetEndHoldsTheInterruptAndFollowsAMovedStart) {
    const QString key =
        storeTimesheet(data, encode(2026, 3, 1, 9, 0, 0), encode(2026, 3, 1, 10, 25, 0), 60, 15, 10);
    EditedTimesheet timesheet(data);
    ASSERT_TRUE(timesheet.Load(key));
    // Compared to the millisecond: the end is rounded to whole seconds, the expected value built another way.
    const auto end = [&] {
        // Days are turned into whole milliseconds (86,400,000 per day) and rounded, so both sides
        // compare as exact integers.
        return std::round(timesheet.value(QStringLiteral("TS_EndDateTime")).asDateTime() * 86'400'000.0);
    };
    const auto at = [](int y, int m, int d, int h, int mi) {
        return std::round(encode(y, m, d, h, mi, 0) * 86'400'000.0);
    };
    EXPECT_FALSE(timesheet.EndBeforeStart());

    // Passed through unchanged: the stored end and amount stay, and nothing counts as changed.
    timesheet.TS_TotalDurationExit();
    EXPECT_EQ(end(), at(2026, 3, 1, 10, 25));
    EXPECT_FALSE(timesheet.changed());

    // A later start moves the end with it, the interrupt still inside the period.
    timesheet.setValue(QStringLiteral("TS_StartTime"), FieldValue::dateTime(datetime::minutes(23 * 60 + 30)));
    EXPECT_EQ(end(), at(2026, 3, 1, 10, 25));
    timesheet.TS_TotalDurationExit();
    // 23:30 plus 85 minutes is 0:55 on the next day. The amount stays 60 minutes at 4000 = 4000.
    EXPECT_EQ(end(), at(2026, 3, 2, 0, 55));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_EndDate")), day(2026, 3, 2));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_EndTime")), FieldValue::dateTime(datetime::minutes(55)));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_TotalAmount")), money(4000));

    // A new day and 90 worked minutes give 90+15+10 = 115 minutes after 23:30. That is 1:25 on
    // March 6, and the amount becomes 90*4000/60 = 6000.
    timesheet.setValue(QStringLiteral("TS_StartDate"), day(2026, 3, 5));
    timesheet.setValue(QStringLiteral("TS_TotalDuration"), FieldValue::dateTime(datetime::minutes(90)));
    timesheet.TS_TotalDurationExit();
    EXPECT_EQ(end(), at(2026, 3, 6, 1, 25));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_TotalAmount")), money(6000));
}

// A stored end earlier than the start is reported by EndBeforeStart. Leaving the duration field
// replaces it with start + 60 + 0 + 5 minutes, which is 10:05 on March 1. This counts as a change.
TEST_F(EditedRecordTest, AStoredEndBeforeTheStartIsMarkedAndSetAnewOnThePickersNextExit) {
    const QString key =
        storeTimesheet(data, encode(2026, 3, 1, 9, 0, 0), encode(2026, 2, 28, 17, 0, 0), 60, 0, 5);
    EditedTimesheet timesheet(data);
    ASSERT_TRUE(timesheet.Load(key));
    EXPECT_TRUE(timesheet.EndBeforeStart());
    timesheet.TS_TotalDurationExit();
    EXPECT_FALSE(timesheet.EndBeforeStart());
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_EndDate")), day(2026, 3, 1));
    EXPECT_EQ(timesheet.value(QStringLiteral("TS_EndTime")),
              FieldValue::dateTime(datetime::minutes(10 * 60 + 5)));
    EXPECT_TRUE(timesheet.changed());

    // A new record has no end yet, so there is nothing to mark.
    EditedTimesheet fresh(data);
    fresh.Add(kNow);
    EXPECT_FALSE(fresh.EndBeforeStart());
}

// One filing case: the type of an entry stored first (nullptr to start from a new entry), the type
// then set, the amount, and the cents expected in the credit and debit fields.
struct FilingCase {
    const char* storedType; // nullptr: a new entry
    const char* type;
    qint64 amountCents;
    qint64 credit;
    qint64 debit;
};

class AccountFilingTest : public EditedRecordTest, public ::testing::WithParamInterface<FilingCase> {};

// After the write, only the field matching the type holds the amount and the other holds 0. An
// empty type files as a debit. Switching the type of a stored entry moves the amount and zeroes
// the field it left.
TEST_P(AccountFilingTest, ExactlyOneAmountFieldHoldsTheAmountOfTheType) {
    const FilingCase& c = GetParam();
    EditedAccount entry(data);
    // The first entry is written with 1250 and loaded into another record, which must read back
    // unchanged before it is edited.
    if (c.storedType) {
        EditedAccount first(data);
        first.Add(kNow);
        first.setValue(QStringLiteral("GL_Type"), text(c.storedType));
        first.setValue(QStringLiteral("GL_Amount"), money(1250));
        first.Write();
        ASSERT_TRUE(entry.Load(first.key()));
        EXPECT_EQ(entry.value(QStringLiteral("GL_Amount")), money(1250));
        EXPECT_FALSE(entry.changed());
    } else {
        entry.Add(kNow);
    }
    entry.setValue(QStringLiteral("GL_Type"), text(c.type));
    entry.setValue(QStringLiteral("GL_Amount"), money(c.amountCents));
    entry.Write();
    EXPECT_EQ(stored(QStringLiteral("Account"), entry.key(), QStringLiteral("GL_CreditAmount")),
              money(c.credit));
    EXPECT_EQ(stored(QStringLiteral("Account"), entry.key(), QStringLiteral("GL_DebitAmount")),
              money(c.debit));
}

// The same cases show a changed amount following the type: a stored debit of 1250 becomes a credit
// of 999.
INSTANTIATE_TEST_SUITE_P(Cases, AccountFilingTest,
                         ::testing::Values(FilingCase{nullptr, "CREDIT", 1250, 1250, 0},
                                           FilingCase{nullptr, "DEBIT", 1250, 0, 1250},
                                           FilingCase{nullptr, "", 1250, 0, 1250},
                                           FilingCase{"CREDIT", "DEBIT", 1250, 0, 1250},
                                           FilingCase{"DEBIT", "CREDIT", 999, 999, 0},
                                           FilingCase{"CREDIT", "CREDIT", 1, 1, 0}));

// Picking a project fills both the client and the project. Picking a client afterwards replaces
// the client and clears the project key and its shown name, so a trip never points at another
// client's project.
TEST_F(EditedRecordTest, AClientChosenAfterAProjectClearsTheProject) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    const QString zeta = rows::addClient(data, QStringLiteral("Zeta"));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    EditedVehicle trip(data);
    trip.Add(kNow);
    trip.Pick(picked(data, roof));
    EXPECT_EQ(trip.text(QStringLiteral("VE_CL")), acme);
    EXPECT_EQ(trip.text(QStringLiteral("VE_PR")), roof);
    trip.Pick(picked(data, zeta));
    EXPECT_EQ(trip.text(QStringLiteral("VE_CL")), zeta);
    EXPECT_EQ(trip.text(QStringLiteral("CL_Name")), QStringLiteral("Zeta"));
    EXPECT_EQ(trip.text(QStringLiteral("VE_PR")), QString());
    EXPECT_EQ(trip.text(QStringLiteral("PR_Name")), QString());
}

// A failed write leaves the record new and changed, so the same object can be written again once
// the obstacle is gone. A row deleted while open makes the update fail with an error instead of
// being inserted again.
TEST_F(EditedRecordTest, AFailedWriteKeepsTheRecordSoItCanBeWrittenAgain) {
    EditedClient client(data);
    client.Add(kNow);
    client.setValue(QStringLiteral("CL_Name"), text("Acme"));
    client.setValue(QStringLiteral("CL_Contact"), text("Jo"));
    // Another row took the key meanwhile: the primary key refuses the new row.
    rows::addClient(data, QStringLiteral("Other"), {}, client.key());
    EXPECT_THROW(client.Write(), std::exception);
    EXPECT_TRUE(client.changed());
    EXPECT_TRUE(client.isNew());
    // Removes the "Other" row that holds the same key, which frees the key for the retry.
    DeleteRow(data, QStringLiteral("Client"), client.key());
    client.Write();
    EXPECT_FALSE(client.changed());
    EXPECT_EQ(stored(QStringLiteral("Client"), client.key(), QStringLiteral("CL_Name")).asText(),
              QStringLiteral("Acme"));

    // The row vanished while it was open: reported, not silently dropped.
    client.setValue(QStringLiteral("CL_Code"), text("A1"));
    // The row is deleted after it was written, so the next Write is an update of a row that is no
    // longer there.
    DeleteRow(data, QStringLiteral("Client"), client.key());
    try {
        client.Write();
        FAIL() << "no error";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("no longer exists"))) << error.what();
    }
    EXPECT_TRUE(client.changed());
    // The table stays empty, which shows the failed update did not insert the row again.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 0);
}

// How many rows of a list page meet the condition, read through the page's own joins.
qint64 onPage(TdmData& data, const ListPageDef& page, const QString& condition) {
    ListStatement statement;
    statement.TableName = QString::fromLatin1(page.tableName);
    statement.SelectFields = QStringLiteral("COUNT(*)");
    statement.JoinClause = QString::fromLatin1(page.joinClause);
    statement.WhereClause = condition;
    // BuildSQL assembles the statement. COUNT(*) yields exactly one row, so a single step reads
    // the result.
    SQLite::Statement query(data.MainDB.db(), BuildSQL(statement).toStdString());
    query.executeStep();
    return query.getColumn(0).getInt64();
}

// Builds "field = 'key'" with the key inside single quotes. It is only used with keys the test
// itself created.
QString keyIs(const char* field, const QString& key) {
    return QStringLiteral("%1 = '%2'").arg(QLatin1String(field), key);
}

// Acme owns 3 projects over three levels, 1 timesheet, 1 account entry and 2 vehicle trips, all
// tied to Roof by picking it. The question counts each kind, with singular or plural forms, and
// says what will happen to each.
TEST_F(EditedRecordTest, TheDeleteQuestionSaysWhatRefersToTheRecordAndWhatBecomesOfIt) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    const QString lone = rows::addClient(data, QStringLiteral("Lone"));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    const QString gutter = rows::addProject(data, acme, QStringLiteral("Gutter"), roof, 2);
    const QString pipe = rows::addProject(data, acme, QStringLiteral("Downpipe"), gutter, 3);
    rows::addTimesheet(data, acme, roof, kNow, true);
    EditedAccount entry(data);
    entry.Add(kNow);
    entry.Pick(picked(data, roof));
    entry.Write();
    for (int trip = 0; trip < 2; ++trip) {
        EditedVehicle vehicle(data);
        vehicle.Add(kNow);
        vehicle.Pick(picked(data, roof));
        vehicle.Write();
    }
    const QString plain = QStringLiteral("Delete this record?");

    EXPECT_EQ(
        DeleteQuestion(data, QStringLiteral("Client"), acme),
        QStringLiteral("This client has 3 projects, 1 timesheet, 1 debit/credit entry and 2 vehicle trips. "
                       "The projects leave the project tree and the Projects page. "
                       "The timesheet leaves the Timesheets page. "
                       "The debit/credit entry leaves the DRs/CRs page. "
                       "The vehicle trips leave the Vehicles page. Delete this record?"));
    // The sub-projects are counted through every level.
    EXPECT_EQ(
        DeleteQuestion(data, QStringLiteral("Project"), roof),
        QStringLiteral("This project has 2 sub-projects, 1 timesheet, 1 debit/credit entry and 2 vehicle "
                       "trips. The sub-projects leave the project tree but stay on the Projects page. "
                       "The timesheet leaves the Timesheets page. "
                       "The debit/credit entry stays on the DRs/CRs page without a project. "
                       "The vehicle trips stay on the Vehicles page without a project. "
                       "Delete this record?"));
    // Gutter has only Downpipe below it: one sub-project, with the singular wording.
    EXPECT_EQ(DeleteQuestion(data, QStringLiteral("Project"), gutter),
              QStringLiteral("This project has 1 sub-project. The sub-project leaves the project tree but "
                             "stays on the Projects page. Delete this record?"));
    // A record with nothing referring to it gets just the plain question. A key with no row gets
    // no question at all.
    EXPECT_EQ(DeleteQuestion(data, QStringLiteral("Project"), pipe), plain);
    EXPECT_EQ(DeleteQuestion(data, QStringLiteral("Client"), lone), plain);
    EXPECT_EQ(DeleteQuestion(data, QStringLiteral("Client"), QStringLiteral("{gone}")), std::nullopt);

    // What the project's question says is what the pages and the tree then show.
    DeleteRow(data, QStringLiteral("Project"), roof);
    EXPECT_EQ(treeLines(data), QStringList({"Acme", "Lone"}));
    const QString below = QStringLiteral("PR_PK IN ('%1', '%2')").arg(gutter, pipe);
    EXPECT_EQ(onPage(data, listpages::projects(), below), 2);
    EXPECT_EQ(onPage(data, listpages::timesheets(), keyIs("TS_PR", roof)), 0);
    EXPECT_EQ(
        onPage(data, listpages::accounts(), keyIs("GL_PR", roof) + QStringLiteral(" AND PR_Name IS NULL")),
        1);
    EXPECT_EQ(
        onPage(data, listpages::vehicles(), keyIs("VE_PR", roof) + QStringLiteral(" AND PR_Name IS NULL")),
        2);
    // And the client's.
    DeleteRow(data, QStringLiteral("Client"), acme);
    EXPECT_EQ(treeLines(data), QStringList({"Lone"}));
    EXPECT_EQ(onPage(data, listpages::projects(), keyIs("PR_CL", acme)), 0);
    EXPECT_EQ(onPage(data, listpages::timesheets(), keyIs("TS_CL", acme)), 0);
    EXPECT_EQ(onPage(data, listpages::accounts(), keyIs("GL_CL", acme)), 0);
    EXPECT_EQ(onPage(data, listpages::vehicles(), keyIs("VE_CL", acme)), 0);
    EXPECT_EQ(rows::count(data, QStringLiteral("Project")), 2);
    // Deleting the same client a second time throws a HoralynError.
    EXPECT_THROW(DeleteRow(data, QStringLiteral("Client"), acme), HoralynError);

    // A referring table that cannot be read is named in the error.
    data.MainDB.db().exec("DROP TABLE VEHICLE");
    try {
        DeleteQuestion(data, QStringLiteral("Client"), lone);
        FAIL() << "no error";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("VEHICLE"))) << error.what();
    }
}

// 1200 timesheets are counted and printed with the fixed formats' digit grouping as "1,200", in
// the plural.
TEST_F(EditedRecordTest, ManyReferrersAreCountedWithTheUsersGrouping) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    for (int i = 0; i < 1200; ++i)
        rows::addTimesheet(data, acme, roof, kNow, true);
    EXPECT_EQ(DeleteQuestion(data, QStringLiteral("Project"), roof),
              QStringLiteral("This project has 1,200 timesheets. The timesheets leave the Timesheets page. "
                             "Delete this record?"));
}

} // namespace
