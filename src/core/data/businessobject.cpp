#include "businessobject.h"

#include "core/data/datamodule.h"
#include "core/data/query.h"
#include "core/types/error.h"

TBusinessObject::TBusinessObject(const QString& tableName) : TableName(tableName) {}

void TBusinessObject::LoadByKey(TdmData& data) { data.LoadRecordByKey(TableName, KeyField, KeyValue, Attributes); }

void TBusinessObject::LoadFromDataSet(const TQuery& query) { LoadFromDataSet(query, ColumnsIn(query)); }

TBusinessObject::ColumnMap TBusinessObject::ColumnsIn(const TQuery& query) const {
    ColumnMap columns;
    columns.reserve(static_cast<size_t>(Attributes.count()) + 1);
    const auto column = [&query](const QString& name) {
        const int index = query.findField(name);
        if (index < 0)
            throw HoralynError(QStringLiteral("Field '%1' not found.").arg(name));
        return index;
    };
    for (const auto& attribute : Attributes)
        columns.push_back(column(attribute->Name));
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

TClient::TClient() : TBusinessObject(QStringLiteral("Client")) { DeclareAttributes(); }

void TClient::DeclareAttributes() {
    Attributes.reserve(15);
    KeyField = QStringLiteral("CL_PK");
    CL_PK = AddAttribute<TStringAttribute>(QStringLiteral("CL_PK"));
    CL_Name = AddAttribute<TStringAttribute>(QStringLiteral("CL_Name"));
    CL_Code = AddAttribute<TStringAttribute>(QStringLiteral("CL_Code"));
    CL_Contact = AddAttribute<TStringAttribute>(QStringLiteral("CL_Contact"));
    CL_Email = AddAttribute<TStringAttribute>(QStringLiteral("CL_Email"));
    CL_Phone = AddAttribute<TStringAttribute>(QStringLiteral("CL_Phone"));
    CL_Mobile = AddAttribute<TStringAttribute>(QStringLiteral("CL_Mobile"));
    CL_Fax = AddAttribute<TStringAttribute>(QStringLiteral("CL_Fax"));
    CL_DefaultRate = AddAttribute<TCurrencyAttribute>(QStringLiteral("CL_DefaultRate"));
    CL_Notes = AddAttribute<TStringAttribute>(QStringLiteral("CL_Notes"));
    CL_AddressLine1 = AddAttribute<TStringAttribute>(QStringLiteral("CL_AddressLine1"));
    CL_AddressLIne2 = AddAttribute<TStringAttribute>(QStringLiteral("CL_AddressLIne2"));
    CL_Suburb = AddAttribute<TStringAttribute>(QStringLiteral("CL_Suburb"));
    CL_PostCode = AddAttribute<TStringAttribute>(QStringLiteral("CL_PostCode"));
    CL_State = AddAttribute<TStringAttribute>(QStringLiteral("CL_State"));
}

TProject::TProject() : TBusinessObject(QStringLiteral("Project")) { DeclareAttributes(); }

void TProject::DeclareAttributes() {
    Attributes.reserve(14);
    KeyField = QStringLiteral("PR_PK");
    PR_PK = AddAttribute<TStringAttribute>(QStringLiteral("PR_PK"));
    PR_Code = AddAttribute<TStringAttribute>(QStringLiteral("PR_Code"));
    PR_Name = AddAttribute<TStringAttribute>(QStringLiteral("PR_Name"));
    PR_StartDate = AddAttribute<TDateTimeAttribute>(QStringLiteral("PR_StartDate"));
    PR_EndDate = AddAttribute<TDateTimeAttribute>(QStringLiteral("PR_EndDate"));
    PR_Rate = AddAttribute<TCurrencyAttribute>(QStringLiteral("PR_Rate"));
    PR_TotalCost = AddAttribute<TCurrencyAttribute>(QStringLiteral("PR_TotalCost"));
    PR_Status = AddAttribute<TStringAttribute>(QStringLiteral("PR_Status"));
    PR_Category = AddAttribute<TStringAttribute>(QStringLiteral("PR_Category"));
    PR_LevelNo = AddAttribute<TIntegerAttribute>(QStringLiteral("PR_LevelNo"));
    PR_CL = AddAttribute<TStringAttribute>(QStringLiteral("PR_CL"));
    PR_PR = AddAttribute<TStringAttribute>(QStringLiteral("PR_PR"));
    PR_Notes = AddAttribute<TStringAttribute>(QStringLiteral("PR_Notes"));
    CL_Name = AddAttribute<TStringAttribute>(QStringLiteral("CL_Name"));
}

TTimesheet::TTimesheet() : TBusinessObject(QStringLiteral("Timesheet")) { DeclareAttributes(); }

void TTimesheet::DeclareAttributes() {
    Attributes.reserve(15);
    TS_PK = AddAttribute<TStringAttribute>(QStringLiteral("TS_PK"));
    TS_StartDate = AddAttribute<TDateTimeAttribute>(QStringLiteral("TS_StartDate"));
    TS_StartTime = AddAttribute<TDateTimeAttribute>(QStringLiteral("TS_StartTime"));
    TS_EndDate = AddAttribute<TDateTimeAttribute>(QStringLiteral("TS_EndDate"));
    TS_EndTime = AddAttribute<TDateTimeAttribute>(QStringLiteral("TS_EndTime"));
    TS_TotalDuration = AddAttribute<TDateTimeAttribute>(QStringLiteral("TS_TotalDuration"));
    TS_TotalPause = AddAttribute<TDateTimeAttribute>(QStringLiteral("TS_TotalPause"));
    TS_TotalInterrupt = AddAttribute<TDateTimeAttribute>(QStringLiteral("TS_TotalInterrupt"));
    TS_Rate = AddAttribute<TCurrencyAttribute>(QStringLiteral("TS_Rate"));
    TS_TotalAmount = AddAttribute<TCurrencyAttribute>(QStringLiteral("TS_TotalAmount"));
    TS_Billable = AddAttribute<TBooleanAttribute>(QStringLiteral("TS_Billable"));
    TS_Notes = AddAttribute<TStringAttribute>(QStringLiteral("TS_Notes"));
    TS_CL = AddAttribute<TStringAttribute>(QStringLiteral("TS_CL"));
    TS_PR = AddAttribute<TStringAttribute>(QStringLiteral("TS_PR"));
    TS_IN = AddAttribute<TStringAttribute>(QStringLiteral("TS_IN"));
}

void TTimesheet::Insert(TdmData& data) { data.AppendRecord(TableName, Attributes); }
