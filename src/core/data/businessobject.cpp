/*
 * Builds records whose attributes follow the schema: each class's constructor declares one
 * attribute per field of its table, then binds its typed member pointers to them by name, so a
 * missing or mistyped field throws at construction. Rows are loaded either by key through TdmData
 * or from a query's current row, where a column map found once ties each attribute to its column,
 * with the key field's column last.
 */
#include "businessobject.h"

#include "core/data/datamodule.h"
#include "core/data/query.h"
#include "core/types/error.h"

TBusinessObject::TBusinessObject(const QString& tableName) : TableName(tableName) {}

void TBusinessObject::LoadByKey(TdmData& data) {
    data.LoadRecordByKey(TableName, KeyField, KeyValue, Attributes);
}

void TBusinessObject::LoadFromDataSet(const TQuery& query) {
    LoadFromDataSet(query, ColumnsIn(query));
}

TBusinessObject::ColumnMap TBusinessObject::ColumnsIn(const TQuery& query) const {
    ColumnMap columns;
    // One column per attribute plus one for the key field.
    columns.reserve(static_cast<size_t>(Attributes.count()) + 1);
    const auto column = [&query](const QString& name) {
        const int index = query.findField(name);
        if (index < 0)
            throw HoralynError(tr("Field '%1' not found.").arg(name));
        return index;
    };
    for (const auto& attribute : Attributes)
        columns.push_back(column(attribute->Name));
    // The last entry is -1 when the class has no key field, which tells LoadFromDataSet to leave
    // KeyValue as it is.
    columns.push_back(KeyField.isEmpty() ? -1 : column(KeyField));
    return columns;
}

void TBusinessObject::LoadFromDataSet(const TQuery& query, const ColumnMap& columns) {
    int index = 0;
    for (const auto& attribute : Attributes)
        attribute->Value = query.field(columns[static_cast<size_t>(index++)]);
    if (columns.back() >= 0)
        KeyValue = query.field(columns.back()).asText();
}

void TBusinessObject::DeclareTableAttributes(const TableDef& table, bool keyed,
                                             std::initializer_list<const FieldDef*> joined) {
    if (keyed)
        KeyField = table.qkeyField();
    // Reserving before the first attribute lets the list build all of them in one block.
    Attributes.reserve(static_cast<int>(table.fields.size() + joined.size()));
    for (const FieldDef& field : table.fields)
        AddFieldAttribute(field);
    for (const FieldDef* field : joined)
        AddFieldAttribute(*field);
}

TAttribute* TBusinessObject::AddFieldAttribute(const FieldDef& field) {
    const QString name = field.qname();
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        return AddAttribute<TStringAttribute>(name);
    case FieldType::Integer:
        return AddAttribute<TIntegerAttribute>(name);
    case FieldType::Boolean:
        return AddAttribute<TBooleanAttribute>(name);
    case FieldType::Currency:
        return AddAttribute<TCurrencyAttribute>(name);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return AddAttribute<TDateTimeAttribute>(name);
    }
    // Reached only for a field type the switch does not name; such a field gets a plain attribute
    // that no Bind of a typed member accepts.
    return AddAttribute<TAttribute>(name);
}

void TBusinessObject::throwUnbound(const char* name) const {
    throw HoralynError(
        tr("The %1 record has no attribute %2 of the expected kind.").arg(TableName, QLatin1String(name)));
}

// A member is bound to the attribute that carries its own name.
#define BIND_MEMBER(member) Bind(member, #member)

namespace {
const TableDef& tableOf(const char* name) {
    // The lookup is dereferenced as it is, so every table name passed here must exist in the
    // schema.
    return *schema::findTable(QLatin1String(name));
}
} // namespace

TClient::TClient() : TBusinessObject(QStringLiteral("Client")) {
    DeclareAttributes();
}

void TClient::DeclareAttributes() {
    DeclareTableAttributes(tableOf("Client"), true);
    BIND_MEMBER(CL_PK);
    BIND_MEMBER(CL_Name);
    BIND_MEMBER(CL_Code);
    BIND_MEMBER(CL_Contact);
    BIND_MEMBER(CL_Email);
    BIND_MEMBER(CL_Phone);
    BIND_MEMBER(CL_Mobile);
    BIND_MEMBER(CL_Fax);
    BIND_MEMBER(CL_DefaultRate);
    BIND_MEMBER(CL_Notes);
    BIND_MEMBER(CL_AddressLine1);
    BIND_MEMBER(CL_AddressLIne2);
    BIND_MEMBER(CL_Suburb);
    BIND_MEMBER(CL_PostCode);
    BIND_MEMBER(CL_State);
}

TProject::TProject() : TBusinessObject(QStringLiteral("Project")) {
    DeclareAttributes();
}

void TProject::DeclareAttributes() {
    // The client's name rides along when the row comes from a query that joins the client table.
    DeclareTableAttributes(tableOf("Project"), true,
                           {tableOf("Client").findField(QStringLiteral("CL_Name"))});
    BIND_MEMBER(PR_PK);
    BIND_MEMBER(PR_Code);
    BIND_MEMBER(PR_Name);
    BIND_MEMBER(PR_StartDate);
    BIND_MEMBER(PR_EndDate);
    BIND_MEMBER(PR_Rate);
    BIND_MEMBER(PR_TotalCost);
    BIND_MEMBER(PR_Status);
    BIND_MEMBER(PR_Category);
    BIND_MEMBER(PR_LevelNo);
    BIND_MEMBER(PR_CL);
    BIND_MEMBER(PR_PR);
    BIND_MEMBER(PR_Notes);
    BIND_MEMBER(CL_Name);
}

TTimesheet::TTimesheet() : TBusinessObject(QStringLiteral("Timesheet")) {
    DeclareAttributes();
}

void TTimesheet::DeclareAttributes() {
    // Only ever appended: no key field.
    DeclareTableAttributes(tableOf("Timesheet"), false);
    BIND_MEMBER(TS_PK);
    BIND_MEMBER(TS_StartDate);
    BIND_MEMBER(TS_StartTime);
    BIND_MEMBER(TS_EndDate);
    BIND_MEMBER(TS_EndTime);
    BIND_MEMBER(TS_TotalDuration);
    BIND_MEMBER(TS_TotalPause);
    BIND_MEMBER(TS_TotalInterrupt);
    BIND_MEMBER(TS_Rate);
    BIND_MEMBER(TS_TotalAmount);
    BIND_MEMBER(TS_Billable);
    BIND_MEMBER(TS_Notes);
    BIND_MEMBER(TS_CL);
    BIND_MEMBER(TS_PR);
    BIND_MEMBER(TS_IN);
}

#undef BIND_MEMBER

void TTimesheet::Insert(TdmData& data) {
    data.AppendRecord(TableName, Attributes);
}

Currency ProjectRate(const TProject& project, const TClient& client) {
    // Example: a project rate of 0 with a client default of 80 gives 80; both zero give a zero
    // Currency.
    const Currency own = project.PR_Rate->Value.asCurrency();
    if (!own.isZero())
        return own;
    const Currency fallback = client.CL_DefaultRate->Value.asCurrency();
    if (!fallback.isZero())
        return fallback;
    return Currency();
}
