// The client / parent project group of the editors and the pick from the tree behind its button.
#include "core/data/projecthierarchy.h"
#include "gui/common/modal.h"
#include "gui/editors/editform.h"
#include "gui/tree/projecttreeform.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

// Runs the project tree through ExecModal, so an installed modal hook can answer it; any result
// but Accepted yields a default-constructed pick.
TreePick TEditForm::PickFromTree(const QString& context) {
    TProjectTree dialog(data_, this);
    dialog.Context = context;
    if (ExecModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.pick();
}

TEditForm::ClientProjectGroup TEditForm::addClientProjectGroup(const char* projectLabel,
                                                               const QString& projectField,
                                                               const std::function<void()>& clicked,
                                                               const QString& clientHint) {
    QGroupBox* group = addGroup(tr("Client / Parent Project Details"));
    ClientProjectGroup made;
    made.client = new QLineEdit(this);
    made.client->setObjectName(QStringLiteral("CL_Name"));
    // Read-only yet still bound, so the record's client name shows here while changes come only
    // through the button's clicked callback.
    made.client->setReadOnly(true);
    // The folder action sits inside the edit at its right end; SetViewOnly disables it in view
    // mode.
    QAction* button =
        made.client->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("CL_NameButton"));
    button->setToolTip(tr("Select the client or project."));
    connect(button, &QAction::triggered, this, clicked);
    addRow(group, tr("Client:"), made.client);
    addControl(bindLineEdit(record(), QStringLiteral("CL_Name"), made.client), clientHint);
    // The label's object name comes from the caller, while the client box is always named CL_Name.
    made.project = makeBoldLabel(projectLabel);
    addRow(group, tr("Project:"), made.project);
    addControl(bindLabel(record(), projectField, made.project));
    return made;
}

QLabel* TEditForm::makeBoldLabel(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    // Bold is set on a copy of the label's own font, so family and size stay as inherited.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
