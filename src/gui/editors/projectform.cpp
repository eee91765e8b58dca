/*
 * Builds the project editor over an EditedProject. It has a client and parent-project group, text
 * boxes, a status box fed from the user's status list, start and end dates, rate and total cost,
 * and a description memo, then calls FormCreate. Picking from the tree sets either a parent
 * project or a client. A parent the record refuses is reported as a warning.
 */
#include "gui/editors/projectform.h"

#include "core/editors/editedkinds.h"
#include "gui/common/amountedit.h"
#include "gui/common/prompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

TEditProject::TEditProject(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent)
    : TEditForm(dataModule, options, parent, std::make_unique<EditedProject>(dataModule), "EditProject", 7) {
    EditedRecord& r = record();
    // The project shown is the parent.
    const ClientProjectGroup clientProject =
        addClientProjectGroup("DBText1", QStringLiteral("PR_PR_Name"), [this] { CL_NameClickBtn(); });
    CL_Name = clientProject.client;
    DBText1 = clientProject.project;

    QGroupBox* details = addGroup(tr("Project Details"));
    // Each call creates, names, lays out and binds a line edit whose object name equals its field.
    const auto text = [&](QLineEdit*& edit, const char* field, const QString& label, const QString& hint) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(field));
        addRow(details, label, edit);
        addControl(bindLineEdit(r, QString::fromLatin1(field), edit), hint);
    };
    text(PR_Name, "PR_Name", tr("Name:"), tr("Name of the project."));
    text(PR_Code, "PR_Code", tr("Code:"), tr("Project code."));
    text(PR_Category, "PR_Category", tr("Category:"),
         tr("Project category e.g. technical support, pre-sales, etc."));
    PR_Status = new QComboBox(this);
    PR_Status->setObjectName(QStringLiteral("PR_Status"));
    // Being editable with NoInsert means any status can be typed and stored, but typing never adds
    // it to the box's entries.
    PR_Status->setEditable(true);
    PR_Status->setInsertPolicy(QComboBox::NoInsert);
    const QStringList statuses = readList(LookupList::ProjectStatus);
    // The record gets the list unsorted, as read, while the box shows the sorted copy.
    project().statusEntries = statuses;
    PR_Status->addItems(sortedEntries(statuses));
    AddStatusButton = makeListButton("AddStatusButton", tr("Maintain the project status."),
                                     [this] { MaintainList(LookupList::ProjectStatus); });
    addRow(details, tr("Status:"), PR_Status, AddStatusButton);
    addControl(bindComboBox(r, QStringLiteral("PR_Status"), PR_Status), tr("Status of the project."));

    QGroupBox* dates = addGroup(tr("Date and Rate Details"));
    const auto date = [&](QDateEdit*& edit, const char* field, const QString& label) {
        edit = new QDateEdit(this);
        edit->setObjectName(QString::fromLatin1(field));
        addRow(dates, label, edit);
        addControl(bindDateEdit(r, QString::fromLatin1(field), edit));
    };
    date(PR_StartDate, "PR_StartDate", tr("Start Date:"));
    date(PR_EndDate, "PR_EndDate", tr("End Date:"));
    const auto amount = [&](TAmountEdit*& edit, const char* field, const QString& label) {
        edit = new TAmountEdit(this);
        edit->setObjectName(QString::fromLatin1(field));
        addRow(dates, label, edit);
        addControl(bindAmountEdit(r, QString::fromLatin1(field), edit), tr("Transaction amount."));
    };
    amount(PR_Rate, "PR_Rate", tr("Rate:"));
    amount(PR_TotalCost, "PR_TotalCost", tr("Total Cost:"));

    // The memo's object name is DBMemo1, while the field it edits is PR_Notes.
    DBMemo1 = addMemoGroup(tr("Description"), "DBMemo1", QStringLiteral("PR_Notes"), 80);

    FormCreate();
}

EditedProject& TEditProject::project() const {
    return static_cast<EditedProject&>(record());
}

void TEditProject::CL_NameClickBtn() {
    // A project picked is the parent; its client comes with it.
    const TreePick pick = PickFromTree(QString());
    // A pick that holds a project goes to PickParent even if it also names a client; only a pick
    // without a project reaches PickClient.
    if (const std::shared_ptr<TProject> parent = pick.project()) {
        // A refusal comes back as a message, which is only shown as a warning.
        if (const std::optional<QString> refused = project().PickParent(*parent))
            Prompter::current().warn(*refused);
    } else if (const std::shared_ptr<TClient> client = pick.client()) {
        project().PickClient(*client);
    }
    // The client control is revalidated after any non-empty pick, refused or not; an empty pick
    // leaves it as it was.
    if (!pick.isEmpty())
        ValidateControl(QStringLiteral("CL_Name"));
}
