#pragma once

#include "core/lists/listcriteria.h"
#include "gui/lists/listusercontrol.h"

#include <optional>

class TButtonEdit;
class TDateBox;

// The clients page: name and contact boxes, each a prefix match.
class TListClients : public TListUserControl {
    Q_OBJECT
public:
    TListClients(const QString& tableName, QWidget* parent, TdmData& dataModule,
                 const TGlobalOptions& options);

    QLineEdit* CL_Name = nullptr;
    QLineEdit* CL_Contact = nullptr;

    void FindRecords() override;
};

// The pages searched by a client or project chosen from the tree, or by the start of a name typed
// into the client or project box: a choice shows in the boxes and its keys are what the search
// uses; typing over a choice undoes it.
class TClientCriteriaList : public TListUserControl {
    Q_OBJECT
public:
    TClientCriteriaList(const ListPageDef& page, TdmData& dataModule, const TGlobalOptions& options,
                        QWidget* parent);

    TButtonEdit* CL_Name = nullptr;
    QLineEdit* PR_Name = nullptr;
    QString ClientKey;
    QString ProjectKey;

    // Opens the project selection dialog and takes the chosen client or project.
    void CL_NameClickBtn();
    void ClearCriteria() override;
    bool HasOtherCriteria() override;
    // The boxes' texts that no choice stands for.
    listcriteria::TypedNames typedNames() const;
};

class TListProjects : public TClientCriteriaList {
    Q_OBJECT
public:
    TListProjects(const QString& tableName, QWidget* parent, TdmData& dataModule,
                  const TGlobalOptions& options);
    void FindRecords() override;
};

// The timesheets page adds the start and end date boxes, and shows Billable as "Yes" or "No".
class TListTimesheets : public TClientCriteriaList {
    Q_OBJECT
public:
    TListTimesheets(const QString& tableName, QWidget* parent, TdmData& dataModule,
                    const TGlobalOptions& options);

    TDateBox* TS_StartDate = nullptr;
    TDateBox* TS_EndDate = nullptr;

    void FindRecords() override;
    void ClearCriteria() override;
    bool HasOtherCriteria() override;
    // Searches for the rows of a client (and of one of its projects) between two days, the boxes
    // showing the choice as if made through the project tree.
    void ShowRows(const QString& clientKey, const QString& clientName, const QString& projectKey,
                  const QString& projectName, TDateTime startDate, TDateTime endDate);
};

class TListGeneralLedger : public TClientCriteriaList {
    Q_OBJECT
public:
    TListGeneralLedger(const QString& tableName, QWidget* parent, TdmData& dataModule,
                       const TGlobalOptions& options);
    void FindRecords() override;
};

class TListVehicles : public TClientCriteriaList {
    Q_OBJECT
public:
    TListVehicles(const QString& tableName, QWidget* parent, TdmData& dataModule,
                  const TGlobalOptions& options);
    void FindRecords() override;
};
