/*
 * Implements the editors' record kinds on top of EditedRecord. Each constructor names its table
 * and adds display or working fields, and the overrides supply rules, defaults for a new record,
 * names looked up quietly after a load, and fields derived before and after a write. A project
 * remembers its level and client as loaded or last committed, so that a write which moves it
 * re-places its sub-projects inside the same transaction. A timesheet derives its end and amount
 * from start, duration, pause and interrupt, and keeps its loaded period so that an untouched
 * stored row keeps its end. Debit/credit and vehicle records share one client/project pick through
 * a field-name prefix.
 */
#include "core/editors/editedkinds.h"

#include "core/data/datamodule.h"
#include "core/editors/projectplace.h"
#include "core/types/timehelpers.h"

#include <QCoreApplication>
#include <cmath>

namespace {
FieldValue textValue(const QString& text) {
    return FieldValue::text(text);
}
} // namespace

// Client ----------------------------------------------------------------------------------------

EditedClient::EditedClient(TdmData& data) : EditedRecord(data, QStringLiteral("Client")) {}

// Both rules pass only when the text is not empty; their messages are translated in the
// TEditClient context.
std::vector<EditedRecord::Rule> EditedClient::Rules() const {
    return {requiredText("CL_Name", QCoreApplication::translate("TEditClient", "Client must be specified.")),
            requiredText("CL_Contact",
                         QCoreApplication::translate("TEditClient", "Client Contact must be specified."))};
}

// Project ---------------------------------------------------------------------------------------

EditedProject::EditedProject(TdmData& data) : EditedRecord(data, QStringLiteral("Project")) {
    addDisplayField("CL_Name", FieldType::String, 50);
    addDisplayField("PR_PR_Name", FieldType::String, 50);
}

// The rules run in this order: client, name, start date, status. The status rule has an empty
// message, so it shows no indicator, and it passes only when statusEntry finds a matching entry.
std::vector<EditedRecord::Rule> EditedProject::Rules() const {
    return {requiredText("CL_Name", QCoreApplication::translate("TEditProject", "Client must be specified.")),
            requiredText("PR_Name",
                         QCoreApplication::translate("TEditProject", "Project Name must be specified.")),
            requiredValue("PR_StartDate",
                          QCoreApplication::translate("TEditProject", "Start Date must be specified.")),
            Rule{QStringLiteral("PR_Status"), QString(), [](const EditedRecord& record) {
                     // The cast holds because FailingRules calls the test with the record whose
                     // Rules() built it, and only EditedProject builds this rule.
                     return static_cast<const EditedProject&>(record).statusEntry().has_value();
                 }}};
}

std::optional<QString> EditedProject::statusEntry() const {
    const QString status = text(QStringLiteral("PR_Status"));
    // fieldDef returns null for an unknown name, so PR_Status must be a field of this record for
    // this dereference.
    const int size = fieldDef(QStringLiteral("PR_Status"))->size;
    // What the field can hold of each entry.
    QStringList held;
    // Each entry is cut to the column size, so that a value the column truncated still matches:
    // with size 5, "IN PROGRESS" becomes "IN PR". A size of 0 or less leaves the entry whole.
    for (const QString& entry : statusEntries)
        held << (size > 0 ? entry.left(size) : entry);
    // All entries are tried case-sensitively before any is tried without regard to case. With
    // entries "Done" and "DONE", a status "DONE" yields "DONE", not the first entry that only
    // matches case-insensitively.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (const QString& entry : held)
            if (entry.compare(status, sensitivity) == 0)
                return entry;
    // An empty status lands here unless some held entry is itself empty.
    return std::nullopt;
}

// The base blanks every field first; only then are the defaults set. The start date is the date
// part of now, and the status is the literal "IN PROGRESS". Add sets the key after this returns.
void EditedProject::InitNewRecord(TDateTime now) {
    EditedRecord::InitNewRecord(now);
    setValue(QStringLiteral("PR_StartDate"), FieldValue::dateTime(datetime::dateOf(now)));
    setValue(QStringLiteral("PR_Status"), textValue(QStringLiteral("IN PROGRESS")));
}

// Names are set quietly, so a loaded record stays unchanged. A top-level project is its own
// parent, so no parent name is shown for it. Level and client are kept as the baseline that
// AfterWrite compares against.
void EditedProject::AfterLoad() {
    const QString clientKey = text(QStringLiteral("PR_CL"));
    if (!clientKey.isEmpty())
        setQuietly(QStringLiteral("CL_Name"), textValue(data().GetClientName(clientKey)));
    const QString parentKey = text(QStringLiteral("PR_PR"));
    if (!parentKey.isEmpty() && parentKey != key())
        setQuietly(QStringLiteral("PR_PR_Name"), textValue(data().GetProjectName(parentKey)));
    loadedLevel_ = value(QStringLiteral("PR_LevelNo")).asInteger();
    loadedClient_ = clientKey;
}

void EditedProject::PickClient(const TClient& client) {
    setValue(QStringLiteral("PR_CL"), textValue(client.KeyValue));
    // A client without a name gives an empty text value instead of the client's own field value.
    setValue(QStringLiteral("CL_Name"),
             client.CL_Name->Value.isEmpty() ? textValue(QString()) : client.CL_Name->Value);
    // Level 1 together with the project's own key as its parent is what marks a top-level project;
    // the parent name is cleared to match.
    setValue(QStringLiteral("PR_LevelNo"), FieldValue::integer(1));
    // Directly under its client: a top-level project is its own parent.
    setValue(QStringLiteral("PR_PR"), textValue(key()));
    setValue(QStringLiteral("PR_PR_Name"), textValue(QString()));
}

std::optional<QString> EditedProject::PickParent(const TProject& parent) {
    const QString parentKey = parent.KeyValue;
    // The descendant scan reads the whole project table, so it is skipped for a new record, which
    // cannot have sub-projects yet. When the pick is refused, no field is changed.
    if (parentKey == key() || (!isNew() && SubProjectKeys(data(), key()).contains(parentKey)))
        return QCoreApplication::translate(
            "TEditProject", "A project cannot be placed under itself or one of its sub-projects.");
    setValue(QStringLiteral("PR_CL"), textValue(parent.PR_CL->Value.asText()));
    setValue(QStringLiteral("PR_PR"), textValue(parentKey));
    setValue(QStringLiteral("PR_PR_Name"), textValue(parent.PR_Name->Value.asText()));
    // One level below the parent: a parent at level 2 puts this project at level 3. Client and
    // client name are taken from the parent.
    setValue(QStringLiteral("PR_LevelNo"), FieldValue::integer(parent.PR_LevelNo->Value.asInteger() + 1));
    setValue(QStringLiteral("CL_Name"), textValue(parent.CL_Name->Value.asText()));
    return std::nullopt;
}

// A project still without a parent becomes top-level by pointing at its own key. This runs before
// Write opens its transaction.
void EditedProject::BeforeWrite() {
    if (text(QStringLiteral("PR_PR")).isEmpty())
        setValue(QStringLiteral("PR_PR"), textValue(key()));
    // A status typed in another case is stored as the list spells it.
    if (const std::optional<QString> entry = statusEntry())
        setValue(QStringLiteral("PR_Status"), textValue(*entry));
}

// Runs inside Write's transaction after the row is posted. Sub-projects are re-placed only when
// the level or client differs from the baseline. For example, moving a level-1 project to level 2
// puts its children at 3 and their children at 4, all with the new client.
void EditedProject::AfterWrite() {
    const qint64 level = value(QStringLiteral("PR_LevelNo")).asInteger();
    const QString clientKey = text(QStringLiteral("PR_CL"));
    if (level != loadedLevel_ || clientKey != loadedClient_)
        PlaceSubProjects(data(), key(), level, clientKey);
}

// The committed level and client become the new baseline; without this, every later write of the
// same record would re-place the sub-projects again.
void EditedProject::AfterCommit() {
    loadedLevel_ = value(QStringLiteral("PR_LevelNo")).asInteger();
    loadedClient_ = text(QStringLiteral("PR_CL"));
}

// Timesheet -------------------------------------------------------------------------------------

EditedTimesheet::EditedTimesheet(TdmData& data) : EditedRecord(data, QStringLiteral("Timesheet")) {
    // None of these has a column: looked-up names, the invoice number and the combined end date
    // and time.
    addDisplayField("CL_Name", FieldType::String, 50);
    addDisplayField("PR_Name", FieldType::String, 50);
    addDisplayField("TS_InvoiceNo", FieldType::String, 20);
    addDisplayField("TS_EndDateTime", FieldType::DateTime);
}

void EditedTimesheet::InitNewRecord(TDateTime now) {
    EditedRecord::InitNewRecord(now);
    setValue(QStringLiteral("TS_StartDate"), FieldValue::dateTime(datetime::dateOf(now)));
    // The start time is now cut to the minute by TimeToMinute; duration, pause and end time stay
    // as the base blanked them.
    setValue(QStringLiteral("TS_StartTime"), FieldValue::dateTime(TimeToMinute(now)));
    setValue(QStringLiteral("TS_EndDate"), FieldValue::dateTime(datetime::dateOf(now)));
}

// The four values whose change forces a new end; they are compared as a whole vector against the
// baseline.
std::vector<FieldValue> EditedTimesheet::period() const {
    return {value(QStringLiteral("TS_StartDate")), value(QStringLiteral("TS_StartTime")),
            value(QStringLiteral("TS_TotalDuration")), value(QStringLiteral("TS_TotalPause"))};
}

void EditedTimesheet::AfterLoad() {
    // The baseline is taken before the quiet lookups; none of those lookups touches these four
    // fields.
    loadedPeriod_ = period();
    const QString clientKey = text(QStringLiteral("TS_CL"));
    if (!clientKey.isEmpty())
        setQuietly(QStringLiteral("CL_Name"), textValue(data().GetClientName(clientKey)));
    const QString projectKey = text(QStringLiteral("TS_PR"));
    if (!projectKey.isEmpty())
        setQuietly(QStringLiteral("PR_Name"), textValue(data().GetProjectName(projectKey)));
    // The combined end uses the date part of the end date plus the time part of the end time, and
    // is shown only when an end date exists.
    const FieldValue endDate = value(QStringLiteral("TS_EndDate"));
    if (!endDate.isEmpty())
        setQuietly(QStringLiteral("TS_EndDateTime"),
                   FieldValue::dateTime(datetime::dateOf(endDate.asDateTime()) +
                                        datetime::timeOf(value(QStringLiteral("TS_EndTime")).asDateTime())));
}

void EditedTimesheet::PickProject(const TProject& project) {
    // Priced as the timer prices the project, so hand-entered and timed work cost the same. Read
    // first: a failed read changes nothing.
    TClient client;
    // A project without a client skips the read. A client whose key is left empty goes to
    // ProjectRate, so only the project's own rate can count.
    client.KeyValue = project.PR_CL->Value.asText();
    if (!client.KeyValue.isEmpty())
        client.LoadByKey(data());
    const Currency rate = ProjectRate(project, client);
    // Nothing above changes the record, so if LoadByKey throws, the record keeps every value it
    // had.
    setValue(QStringLiteral("TS_PR"), textValue(project.KeyValue));
    setValue(QStringLiteral("TS_CL"), textValue(project.PR_CL->Value.asText()));
    setValue(QStringLiteral("PR_Name"), textValue(project.PR_Name->Value.asText()));
    setValue(QStringLiteral("CL_Name"), textValue(project.CL_Name->Value.asText()));
    // Billable exactly when the priced rate is not zero.
    setValue(QStringLiteral("TS_Billable"), FieldValue::boolean(!rate.isZero()));
    SetRate(rate);
}

void EditedTimesheet::SetRate(Currency rate) {
    setValue(QStringLiteral("TS_Rate"), FieldValue::currency(rate));
    // The amount is priced from the current duration alone, not from the end.
    setValue(QStringLiteral("TS_TotalAmount"),
             FieldValue::currency(
                 AmountForDuration(value(QStringLiteral("TS_TotalDuration")).asDateTime(), rate)));
}

void EditedTimesheet::TS_TotalDurationExit() {
    const std::vector<FieldValue> now = period();
    // Returns early only for a stored row whose period still equals the baseline and whose end is
    // not before its start. A new record is always recalculated.
    if (!isNew() && now == loadedPeriod_ && !EndBeforeStart())
        return;
    // Moving the baseline means that leaving the field again without a further edit recalculates
    // nothing for a stored row.
    loadedPeriod_ = now;
    RecalculateEnd();
}

namespace {
// The start combines the date part of the start date with the time part of the start time.
TDateTime startOf(const EditedRecord& record) {
    return datetime::dateOf(record.value(QStringLiteral("TS_StartDate")).asDateTime()) +
           datetime::timeOf(record.value(QStringLiteral("TS_StartTime")).asDateTime());
}
} // namespace

bool EditedTimesheet::EndBeforeStart() const {
    // A new record has no end until the pickers are left.
    const FieldValue endDate = value(QStringLiteral("TS_EndDate"));
    // A new record, or a row missing either date, is never flagged; an empty end time contributes
    // nothing to the end.
    if (isNew() || endDate.isEmpty() || value(QStringLiteral("TS_StartDate")).isEmpty())
        return false;
    const TDateTime end = datetime::dateOf(endDate.asDateTime()) +
                          datetime::timeOf(value(QStringLiteral("TS_EndTime")).asDateTime());
    return end < startOf(*this);
}

QString EditedTimesheet::endBeforeStartMessage() {
    return QCoreApplication::translate(
        "TEditTimesheet", "The end lies before the start. Leaving the duration or the pause sets it anew.");
}

// TDateTime counts days, with the time of day as the fraction, so adding durations moves the date.
// Example: a start at 22:00 with 3 h worked and 30 min pause ends at 01:30 on the next day.
void EditedTimesheet::RecalculateEnd() {
    const TDateTime start = startOf(*this);
    const TDateTime duration = value(QStringLiteral("TS_TotalDuration")).asDateTime();
    // The interrupt time lies inside the period as the pause does: the timer's worked time is the
    // end less the start, the pause and the interrupt.
    TDateTime end = duration + start + value(QStringLiteral("TS_TotalPause")).asDateTime() +
                    value(QStringLiteral("TS_TotalInterrupt")).asDateTime();
    // Whole seconds, so that an end at midnight is not a hair before it on the day before.
    end = std::round(end * 86400.0) / 86400.0;
    // The rounded end is split into a date part and a time part; an end rounded to exactly
    // midnight falls on the new day with time 00:00.
    setValue(QStringLiteral("TS_EndDateTime"), FieldValue::dateTime(end));
    setValue(QStringLiteral("TS_EndDate"), FieldValue::dateTime(datetime::dateOf(end)));
    setValue(QStringLiteral("TS_EndTime"), FieldValue::dateTime(datetime::timeOf(end)));
    // The amount comes from the worked duration alone; pause and interrupt are not priced.
    setValue(QStringLiteral("TS_TotalAmount"), FieldValue::currency(AmountForDuration(
                                                   duration, value(QStringLiteral("TS_Rate")).asCurrency())));
}

// Client and project of debits/credits and trips --------------------------------------------------

EditedClientProjectRecord::EditedClientProjectRecord(TdmData& data, const QString& tableName,
                                                     const char* prefix)
    : EditedRecord(data, tableName), prefix_(QString::fromLatin1(prefix)) {
    // Both names are display-only and are filled by Pick or AfterLoad.
    addDisplayField("CL_Name", FieldType::String, 50);
    addDisplayField("PR_Name", FieldType::String, 50);
}

QString EditedClientProjectRecord::field(const char* suffix) const {
    // With prefix "GL", "_CL" yields "GL_CL".
    return prefix_ + QLatin1String(suffix);
}

void EditedClientProjectRecord::Pick(const TreePick& pick) {
    if (pick.isEmpty())
        return;
    // All four fields are set from the pick, so a pick that carries no project clears any project
    // set before.
    setValue(field("_CL"), textValue(pick.clientKey));
    setValue(QStringLiteral("CL_Name"), textValue(pick.clientName));
    setValue(field("_PR"), textValue(pick.projectKey));
    setValue(QStringLiteral("PR_Name"), textValue(pick.projectName));
}

void EditedClientProjectRecord::AfterLoad() {
    // Names are set quietly, so a loaded record stays unchanged.
    const QString clientKey = text(field("_CL"));
    if (!clientKey.isEmpty())
        setQuietly(QStringLiteral("CL_Name"), textValue(data().GetClientName(clientKey)));
    const QString projectKey = text(field("_PR"));
    if (!projectKey.isEmpty())
        setQuietly(QStringLiteral("PR_Name"), textValue(data().GetProjectName(projectKey)));
}

// Debit/credit ------------------------------------------------------------------------------------

namespace {
// Compared exactly and case-sensitively; every other non-empty type counts as a debit.
const QString kCredit = QStringLiteral("CREDIT");
}

EditedAccount::EditedAccount(TdmData& data)
    : EditedClientProjectRecord(data, QStringLiteral("Account"), "GL") {
    // GL_Amount has no column: editing it marks the record changed, and BeforeWrite files it into
    // one of the two stored amounts.
    addWorkingField("GL_Amount", FieldType::Currency);
}

std::optional<LookupList> EditedAccount::categoryList() const {
    const QString type = text(QStringLiteral("GL_Type"));
    // No type yet means no category list. "CREDIT" gives the credit categories and any other type
    // the debit categories.
    if (type.isEmpty())
        return std::nullopt;
    return type == kCredit ? LookupList::CreditCategories : LookupList::DebitCategories;
}

void EditedAccount::AfterLoad() {
    EditedClientProjectRecord::AfterLoad();
    const bool credit = text(QStringLiteral("GL_Type")) == kCredit;
    // The editable amount is copied quietly from the column that matches the type, so loading
    // leaves the record unchanged.
    setQuietly(QStringLiteral("GL_Amount"),
               value(credit ? QStringLiteral("GL_CreditAmount") : QStringLiteral("GL_DebitAmount")));
}

void EditedAccount::BeforeWrite() {
    // Example: type "DEBIT" with amount 50 stores debit 50 and credit 0; switching the type to
    // "CREDIT" moves the 50 to credit on the next write.
    const FieldValue amount = FieldValue::currency(value(QStringLiteral("GL_Amount")).asCurrency());
    const FieldValue zero = FieldValue::currency(Currency());
    const bool credit = text(QStringLiteral("GL_Type")) == kCredit;
    setValue(QStringLiteral("GL_CreditAmount"), credit ? amount : zero);
    setValue(QStringLiteral("GL_DebitAmount"), credit ? zero : amount);
}

// Vehicle -----------------------------------------------------------------------------------------

EditedVehicle::EditedVehicle(TdmData& data)
    : EditedClientProjectRecord(data, QStringLiteral("Vehicle"), "VE") {}

void EditedVehicle::InitNewRecord(TDateTime now) {
    // Calls EditedRecord's defaults directly; both dates default to today's date part.
    EditedRecord::InitNewRecord(now);
    const FieldValue today = FieldValue::dateTime(datetime::dateOf(now));
    setValue(QStringLiteral("VE_StartDate"), today);
    setValue(QStringLiteral("VE_EndDate"), today);
}
