/*
 * Builds the search boxes of the list pages and turns them into each page's criteria for the
 * shared Find. The clients page has two plain boxes; the other four pages share a client box whose
 * button opens the project tree and a plain project box, and they keep the chosen client and
 * project keys beside the boxes' texts. Each FindRecords stores its criteria with setCriteria
 * before calling the base FindRecords, which builds the statement from them and reads the rows
 * again.
 */
#include "listpages.h"

#include "core/lists/listcriteria.h"
#include "gui/common/criteriaboxes.h"
#include "gui/common/modal.h"
#include "gui/lists/listtablemodel.h"
#include "gui/tree/projecttreeform.h"

#include <QGroupBox>
#include <QLineEdit>

// The table name argument is unused; the page definition from listpages decides what is read.
TListClients::TListClients(const QString&, QWidget* parent, TdmData& dataModule,
                           const TGlobalOptions& options)
    : TListUserControl(listpages::clients(), dataModule, options, parent) {
    CL_Name = addPlainCriterion(tr("Name:"), QStringLiteral("CL_Name"), 0, 0);
    CL_Contact = addPlainCriterion(tr("Contact:"), QStringLiteral("CL_Contact"), 0, 1);
}

void TListClients::FindRecords() {
    setCriteria(listcriteria::ClientCriteria{CL_Name->text(), CL_Contact->text()});
    TListUserControl::FindRecords();
}

TClientCriteriaList::TClientCriteriaList(const ListPageDef& page, TdmData& dataModule,
                                         const TGlobalOptions& options, QWidget* parent)
    : TListUserControl(page, dataModule, options, parent) {
    // The client box is not a plain criterion, so the base Find count and Clear do not see it;
    // HasOtherCriteria and ClearCriteria below cover it.
    CL_Name = new TButtonEdit(SearchBox);
    CL_Name->setObjectName(QStringLiteral("CL_Name"));
    addCriterion(tr("Client:"), CL_Name, 0, 0);
    connect(CL_Name, &TButtonEdit::clickBtn, this, &TClientCriteriaList::CL_NameClickBtn);
    PR_Name = addPlainCriterion(tr("Project:"), QStringLiteral("PR_Name"), 0, 1);
    // Typing over a choice undoes it: the box's text is then what is searched for.
    connect(CL_Name, &QLineEdit::textEdited, this, [this] {
        ClientKey.clear();
        // The project key goes too, since it came from the same tree choice as the client key.
        ProjectKey.clear();
    });
    // Editing only the project text keeps the client key, so the search stays within the chosen
    // client.
    connect(PR_Name, &QLineEdit::textEdited, this, [this] { ProjectKey.clear(); });
    runFindOnEnter(CL_Name);
}

listcriteria::TypedNames TClientCriteriaList::typedNames() const {
    // Example: after a tree choice, ClientKey is set and CL_Name shows the client's name; if the
    // user then types "Ro" into the project box, ProjectKey is cleared and this returns an empty
    // client text and "Ro".
    return {ClientKey.isEmpty() ? CL_Name->text() : QString(),
            ProjectKey.isEmpty() ? PR_Name->text() : QString()};
}

void TClientCriteriaList::CL_NameClickBtn() {
    TProjectTree dialog(sharedData(), this);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    const TreePick& pick = dialog.pick();
    // setText does not emit textEdited, so the keys set here survive the box updates below.
    ClientKey = pick.clientKey;
    ProjectKey = pick.projectKey;
    CL_Name->setText(pick.clientName);
    PR_Name->setText(pick.projectName);
}

// The base call empties PR_Name with the other plain boxes and re-runs the list with no criteria.
void TClientCriteriaList::ClearCriteria() {
    CL_Name->clear();
    ClientKey.clear();
    ProjectKey.clear();
    TListUserControl::ClearCriteria();
}

bool TClientCriteriaList::HasOtherCriteria() {
    // Makes a filled client box count for Find, which otherwise counts only the plain boxes.
    return !CL_Name->text().isEmpty();
}

TListProjects::TListProjects(const QString&, QWidget* parent, TdmData& dataModule,
                             const TGlobalOptions& options)
    : TClientCriteriaList(listpages::projects(), dataModule, options, parent) {}

void TListProjects::FindRecords() {
    setCriteria(listcriteria::ProjectCriteria{ClientKey, ProjectKey, typedNames()});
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
    setCriteria(listcriteria::TimesheetCriteria{ClientKey, ProjectKey, typedNames(), TS_StartDate->date(),
                                                TS_EndDate->date()});
    TListUserControl::FindRecords();
}

void TListTimesheets::ClearCriteria() {
    // The dates are emptied before the base call, which re-runs the list.
    TS_StartDate->setDate(std::nullopt);
    TS_EndDate->setDate(std::nullopt);
    TClientCriteriaList::ClearCriteria();
}

void TListTimesheets::ShowRows(const QString& clientKey, const QString& clientName, const QString& projectKey,
                               const QString& projectName, TDateTime startDate, TDateTime endDate) {
    // Keys are set before the texts; as setText does not emit textEdited they are kept, and
    // FindRecords searches by them rather than by the names shown.
    ClientKey = clientKey;
    ProjectKey = projectKey;
    CL_Name->setText(clientName);
    PR_Name->setText(projectName);
    TS_StartDate->setDate(startDate);
    TS_EndDate->setDate(endDate);
    FindRecords();
}

bool TListTimesheets::HasOtherCriteria() {
    return TClientCriteriaList::HasOtherCriteria() || TS_StartDate->date() || TS_EndDate->date();
}

TListGeneralLedger::TListGeneralLedger(const QString&, QWidget* parent, TdmData& dataModule,
                                       const TGlobalOptions& options)
    : TClientCriteriaList(listpages::accounts(), dataModule, options, parent) {}

void TListGeneralLedger::FindRecords() {
    // Only the client key goes into the account criteria; a project key set by the tree is not
    // passed.
    setCriteria(listcriteria::AccountCriteria{ClientKey, typedNames()});
    TListUserControl::FindRecords();
}

TListVehicles::TListVehicles(const QString&, QWidget* parent, TdmData& dataModule,
                             const TGlobalOptions& options)
    : TClientCriteriaList(listpages::vehicles(), dataModule, options, parent) {}

void TListVehicles::FindRecords() {
    setCriteria(listcriteria::VehicleCriteria{ClientKey, ProjectKey, typedNames()});
    TListUserControl::FindRecords();
}
