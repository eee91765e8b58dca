#pragma once

#include "core/data/attributes.h"
#include "core/data/schema.h"
#include "core/types/currency.h"

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <vector>

class TdmData;
class TQuery;

// One record of a table held in memory as a list of named, typed attributes, one per column.
// Objects are shared: whoever took one from a tree keeps it alive for as long as it holds it.
class TBusinessObject {
    Q_DECLARE_TR_FUNCTIONS(TBusinessObject)

public:
    explicit TBusinessObject(const QString& tableName);
    virtual ~TBusinessObject() = default;
    TBusinessObject(const TBusinessObject&) = delete;
    TBusinessObject& operator=(const TBusinessObject&) = delete;

    QString KeyValue;
    QString KeyField;
    QString TableName;
    TAttributeList Attributes;

    // Fills the attributes from the row whose key equals KeyValue; no row changes nothing.
    void LoadByKey(TdmData& data);
    // Fills every attribute from the current row of an open query, then KeyValue.
    // A column missing from the row is an error that stops the load.
    void LoadFromDataSet(const TQuery& query);

    // The query's column of each attribute, then of the key field: found once, so that filling many
    // objects of one class from the same query does not look names up row after row.
    using ColumnMap = std::vector<int>;
    ColumnMap ColumnsIn(const TQuery& query) const;
    void LoadFromDataSet(const TQuery& query, const ColumnMap& columns);

protected:
    virtual void DeclareAttributes() {}
    template <class A> A* AddAttribute(const QString& name) {
        A* attribute = Attributes.emplace<A>();
        attribute->Name = name;
        return attribute;
    }
    // One attribute per field of the table, in the table's order, each of the class that holds its
    // field's type; then one for each joined field of another table. Sets KeyField when keyed.
    void DeclareTableAttributes(const TableDef& table, bool keyed,
                                std::initializer_list<const FieldDef*> joined = {});
    // Points a member at the attribute of its name; HoralynError when there is no such attribute
    // of that class, so a schema change that a member no longer fits is found at once.
    template <class A> void Bind(A*& member, const char* name) {
        member = dynamic_cast<A*>(FindAttribute(Attributes, QLatin1String(name)));
        if (!member)
            throwUnbound(name);
    }

private:
    [[noreturn]] void throwUnbound(const char* name) const;
    TAttribute* AddFieldAttribute(const FieldDef& field);
};

class TClient : public TBusinessObject {
public:
    TClient();
    TStringAttribute* CL_PK = nullptr;
    TStringAttribute* CL_Name = nullptr;
    TStringAttribute* CL_Code = nullptr;
    TStringAttribute* CL_Contact = nullptr;
    TStringAttribute* CL_Email = nullptr;
    TStringAttribute* CL_Phone = nullptr;
    TStringAttribute* CL_Mobile = nullptr;
    TStringAttribute* CL_Fax = nullptr;
    TCurrencyAttribute* CL_DefaultRate = nullptr;
    TStringAttribute* CL_Notes = nullptr;
    TStringAttribute* CL_AddressLine1 = nullptr;
    TStringAttribute* CL_AddressLIne2 = nullptr;
    TStringAttribute* CL_Suburb = nullptr;
    TStringAttribute* CL_PostCode = nullptr;
    TStringAttribute* CL_State = nullptr;

protected:
    void DeclareAttributes() override;
};

class TProject : public TBusinessObject {
public:
    TProject();
    TStringAttribute* PR_PK = nullptr;
    TStringAttribute* PR_Code = nullptr;
    TStringAttribute* PR_Name = nullptr;
    TDateTimeAttribute* PR_StartDate = nullptr;
    TDateTimeAttribute* PR_EndDate = nullptr;
    TCurrencyAttribute* PR_Rate = nullptr;
    TCurrencyAttribute* PR_TotalCost = nullptr;
    TStringAttribute* PR_Status = nullptr;
    TStringAttribute* PR_Category = nullptr;
    TIntegerAttribute* PR_LevelNo = nullptr;
    TStringAttribute* PR_CL = nullptr;
    TStringAttribute* PR_PR = nullptr;
    TStringAttribute* PR_Notes = nullptr;
    // The client's name; filled only from a query that joins the client table.
    TStringAttribute* CL_Name = nullptr;

protected:
    void DeclareAttributes() override;
};

// Only ever appended, so it has no key field.
class TTimesheet : public TBusinessObject {
public:
    TTimesheet();
    TStringAttribute* TS_PK = nullptr;
    TDateTimeAttribute* TS_StartDate = nullptr;
    TDateTimeAttribute* TS_StartTime = nullptr;
    TDateTimeAttribute* TS_EndDate = nullptr;
    TDateTimeAttribute* TS_EndTime = nullptr;
    TDateTimeAttribute* TS_TotalDuration = nullptr;
    TDateTimeAttribute* TS_TotalPause = nullptr;
    TDateTimeAttribute* TS_TotalInterrupt = nullptr;
    TCurrencyAttribute* TS_Rate = nullptr;
    TCurrencyAttribute* TS_TotalAmount = nullptr;
    TBooleanAttribute* TS_Billable = nullptr;
    TStringAttribute* TS_Notes = nullptr;
    TStringAttribute* TS_CL = nullptr;
    TStringAttribute* TS_PR = nullptr;
    TStringAttribute* TS_IN = nullptr;

    // Appends the attributes as a new row of the timesheet table.
    void Insert(TdmData& data);

protected:
    void DeclareAttributes() override;
};

// The hourly rate a project is priced at, by the timer and in the editor alike: its own rate, else
// its client's default rate, else 0. An empty rate counts as zero. Work on the project is billable
// exactly when this is not zero.
Currency ProjectRate(const TProject& project, const TClient& client);

using TClientPtr = std::shared_ptr<TClient>;
using TProjectPtr = std::shared_ptr<TProject>;
using TBusinessObjectPtr = std::shared_ptr<TBusinessObject>;
