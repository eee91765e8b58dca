#include "listpages.h"

#include "core/data/businessobject.h"
#include "core/lists/listcriteria.h"
#include "gui/common/modal.h"
#include "gui/lists/criteriaboxes.h"
#include "gui/lists/listtablemodel.h"
#include "gui/timer/projecttreeform.h"

#include <QGroupBox>
#include <QLineEdit>

TListClients::TListClients(const QString&, QWidget* parent, TdmData& dataModule,
                           const TGlobalOptions& options)
    : TListUserControl(listpages::clients(), dataModule, options, parent) {
    CL_Name = addPlainCriterion(tr("Name:"), QStringLiteral("CL_Name"), 0, 0);
    CL_Contact = addPlainCriterion(tr("Contact:"), QStringLiteral("CL_Contact"), 0, 1);
}

void TListClients::FindRecords() {
    WhereClause = listcriteria::clientsWhere(CL_Name->text(), CL_Contact->text());
    TListUserControl::FindRecords();
}

TClientCriteriaList::TClientCriteriaList(const ListPageDef& page, TdmData& dataModule,
                                         const TGlobalOptions& options, QWidget* parent)
    : TListUserControl(page, dataModule, options, parent) {
    CL_Name = new TButtonEdit(SearchBox);
    CL_Name->setObjectName(QStringLiteral("CL_Name"));
    addCriterion(tr("Client:"), CL_Name, 0, 0);
    connect(CL_Name, &TButtonEdit::clickBtn, this, &TClientCriteriaList::CL_NameClickBtn);
    PR_Name = addPlainCriterion(tr("Project:"), QStringLiteral("PR_Name"), 0, 1);
    // Typing over a choice undoes it: the box's text is then what is searched for.
    connect(CL_Name, &QLineEdit::textEdited, this, [this] {
        ClientKey.clear();
        ProjectKey.clear();
    });
    connect(PR_Name, &QLineEdit::textEdited, this, [this] { ProjectKey.clear(); });
    runFindOnEnter(CL_Name);
}

listcriteria::TypedNames TClientCriteriaList::typedNames() const {
    return {ClientKey.isEmpty() ? CL_Name->text() : QString(),
            ProjectKey.isEmpty() ? PR_Name->text() : QString()};
}

void TClientCriteriaList::CL_NameClickBtn() {
    TProjectTree dialog(sharedData(), this);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    ClientKey = dialog.ClientKey;
    ProjectKey = dialog.ProjectKey;
    const TBusinessObjectPtr chosen = dialog.SelectedObject;
    const auto attribute = [&](const QString& name) {
        const TAttribute* found = chosen ? FindAttribute(chosen->Attributes, name) : nullptr;
        return found ? found->Value.asText() : QString();
    };
    if (!ProjectKey.isEmpty()) {
        ClientKey = attribute(QStringLiteral("PR_CL"));
        PR_Name->setText(attribute(QStringLiteral("PR_Name")));
        CL_Name->setText(attribute(QStringLiteral("CL_Name")));
    } else {
        CL_Name->setText(attribute(QStringLiteral("CL_Name")));
        PR_Name->clear();
    }
}

void TClientCriteriaList::ClearCriteria() {
    CL_Name->clear();
    ClientKey.clear();
    ProjectKey.clear();
    TListUserControl::ClearCriteria();
}

bool TClientCriteriaList::HasOtherCriteria() {
    return !CL_Name->text().isEmpty();
}

TListProjects::TListProjects(const QString&, QWidget* parent, TdmData& dataModule,
                             const TGlobalOptions& options)
    : TClientCriteriaList(listpages::projects(), dataModule, options, parent) {}

void TListProjects::FindRecords() {
    WhereClause = listcriteria::projectsWhere(ClientKey, ProjectKey, typedNames());
    TListUserControl::FindRecords();
}

TListTimesheets::TListTimesheets(const QString&, QWidget* parent, TdmData& dataModule,
                                 const TGlobalOptions& options)
    : TClientCriteriaList(listpages::timesheets(), dataModule, options, parent) {
    TS_StartDate = new TDateBox(tr("Select Start Date"), SearchBox);
    TS_StartDate->setObjectName(QStringLiteral("TS_StartDate"));
    addCriterion(tr("Start Date:"), TS_StartDate, 1, 0);
    TS_EndDate = new TDateBox(tr("Select End Date"), SearchBox);
    TS_EndDate->setObjectName(QStringLiteral("TS_EndDate"));
    addCriterion(tr("End Date:"), TS_EndDate, 1, 1);
    runFindOnEnter(TS_StartDate);
    runFindOnEnter(TS_EndDate);
    setMinimumWidth(493);
}

void TListTimesheets::FindRecords() {
    WhereClause = listcriteria::timesheetsWhere(ClientKey, ProjectKey, TS_StartDate->date(),
                                                TS_EndDate->date(), typedNames());
    TListUserControl::FindRecords();
}

void TListTimesheets::ClearCriteria() {
    TS_StartDate->setDate(std::nullopt);
    TS_EndDate->setDate(std::nullopt);
    TClientCriteriaList::ClearCriteria();
}

bool TListTimesheets::HasOtherCriteria() {
    return TClientCriteriaList::HasOtherCriteria() || TS_StartDate->date() || TS_EndDate->date();
}

TListGeneralLedger::TListGeneralLedger(const QString&, QWidget* parent, TdmData& dataModule,
                                       const TGlobalOptions& options)
    : TClientCriteriaList(listpages::accounts(), dataModule, options, parent) {}

void TListGeneralLedger::FindRecords() {
    WhereClause = listcriteria::accountsWhere(ClientKey, typedNames());
    TListUserControl::FindRecords();
}

TListVehicles::TListVehicles(const QString&, QWidget* parent, TdmData& dataModule,
                             const TGlobalOptions& options)
    : TClientCriteriaList(listpages::vehicles(), dataModule, options, parent) {}

void TListVehicles::FindRecords() {
    WhereClause = listcriteria::vehiclesWhere(ClientKey, ProjectKey, typedNames());
    TListUserControl::FindRecords();
}
