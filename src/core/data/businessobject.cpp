#include "businessobject.h"

#include "datamodule.h"
#include "query.h"

TBusinessObject::TBusinessObject(const QString& tableName) : TableName(tableName) {}

void TBusinessObject::LoadByKey(TdmData& data) { data.LoadRecordByKey(TableName, KeyField, KeyValue, Attributes); }

void TBusinessObject::LoadFromDataSet(const TQuery& query) {
    for (const auto& attribute : Attributes)
        attribute->Value = query.fieldByName(attribute->Name);
    if (!KeyField.isEmpty())
        KeyValue = query.fieldByName(KeyField).asText();
}

TClient::TClient() : TBusinessObject(QStringLiteral("Client")) { DeclareAttributes(); }

void TClient::DeclareAttributes() {
    KeyField = QStringLiteral("CL_PK");
    CL_PK = AddAttribute<TStringAttribute>("CL_PK");
    CL_Name = AddAttribute<TStringAttribute>("CL_Name");
    CL_Code = AddAttribute<TStringAttribute>("CL_Code");
    CL_Contact = AddAttribute<TStringAttribute>("CL_Contact");
    CL_Email = AddAttribute<TStringAttribute>("CL_Email");
    CL_Phone = AddAttribute<TStringAttribute>("CL_Phone");
    CL_Mobile = AddAttribute<TStringAttribute>("CL_Mobile");
    CL_Fax = AddAttribute<TStringAttribute>("CL_Fax");
    CL_DefaultRate = AddAttribute<TCurrencyAttribute>("CL_DefaultRate");
    CL_Notes = AddAttribute<TStringAttribute>("CL_Notes");
    CL_AddressLine1 = AddAttribute<TStringAttribute>("CL_AddressLine1");
    CL_AddressLIne2 = AddAttribute<TStringAttribute>("CL_AddressLIne2");
    CL_Suburb = AddAttribute<TStringAttribute>("CL_Suburb");
    CL_PostCode = AddAttribute<TStringAttribute>("CL_PostCode");
    CL_State = AddAttribute<TStringAttribute>("CL_State");
}

TProject::TProject() : TBusinessObject(QStringLiteral("Project")) { DeclareAttributes(); }

void TProject::DeclareAttributes() {
    KeyField = QStringLiteral("PR_PK");
    PR_PK = AddAttribute<TStringAttribute>("PR_PK");
    PR_Code = AddAttribute<TStringAttribute>("PR_Code");
    PR_Name = AddAttribute<TStringAttribute>("PR_Name");
    PR_StartDate = AddAttribute<TDateTimeAttribute>("PR_StartDate");
    PR_EndDate = AddAttribute<TDateTimeAttribute>("PR_EndDate");
    PR_Rate = AddAttribute<TCurrencyAttribute>("PR_Rate");
    PR_TotalCost = AddAttribute<TCurrencyAttribute>("PR_TotalCost");
    PR_Status = AddAttribute<TStringAttribute>("PR_Status");
    PR_Category = AddAttribute<TStringAttribute>("PR_Category");
    PR_LevelNo = AddAttribute<TIntegerAttribute>("PR_LevelNo");
    PR_CL = AddAttribute<TStringAttribute>("PR_CL");
    PR_PR = AddAttribute<TStringAttribute>("PR_PR");
    PR_Notes = AddAttribute<TStringAttribute>("PR_Notes");
    CL_Name = AddAttribute<TStringAttribute>("CL_Name");
}

TTimesheet::TTimesheet() : TBusinessObject(QStringLiteral("Timesheet")) { DeclareAttributes(); }

void TTimesheet::DeclareAttributes() {
    TS_PK = AddAttribute<TStringAttribute>("TS_PK");
    TS_StartDate = AddAttribute<TDateTimeAttribute>("TS_StartDate");
    TS_StartTime = AddAttribute<TDateTimeAttribute>("TS_StartTime");
    TS_EndDate = AddAttribute<TDateTimeAttribute>("TS_EndDate");
    TS_EndTime = AddAttribute<TDateTimeAttribute>("TS_EndTime");
    TS_TotalDuration = AddAttribute<TDateTimeAttribute>("TS_TotalDuration");
    TS_TotalPause = AddAttribute<TDateTimeAttribute>("TS_TotalPause");
    TS_TotalInterrupt = AddAttribute<TDateTimeAttribute>("TS_TotalInterrupt");
    TS_Rate = AddAttribute<TCurrencyAttribute>("TS_Rate");
    TS_TotalAmount = AddAttribute<TCurrencyAttribute>("TS_TotalAmount");
    TS_Billable = AddAttribute<TBooleanAttribute>("TS_Billable");
    TS_Notes = AddAttribute<TStringAttribute>("TS_Notes");
    TS_CL = AddAttribute<TStringAttribute>("TS_CL");
    TS_PR = AddAttribute<TStringAttribute>("TS_PR");
    TS_IN = AddAttribute<TStringAttribute>("TS_IN");
}

void TTimesheet::Insert(TdmData& data) { data.AppendRecord(TableName, Attributes); }
