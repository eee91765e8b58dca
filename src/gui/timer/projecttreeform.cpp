/*
 * A modal picker over the project tree. The tree is filled at construction and again by Refresh.
 * Select, from the button or the popup menu, stores the chosen node's key in ClientKey for a
 * level-0 node or ProjectKey for a deeper one, then accepts. When Context is "Timesheet", a
 * level-0 node is refused with a warning and the dialog stays open. Status tips from the children
 * are shown in the dialog's own status bar.
 */
#include "projecttreeform.h"

#include "gui/common/prompter.h"
#include "gui/tree/projecttreeview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

TProjectTree::TProjectTree(TdmData& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName(QStringLiteral("ProjectTreeForm"));
    setWindowTitle(QStringLiteral("Select Project"));

    ProjectTree = new TProjectTreeView(this);
    // The tree view owns these actions; the dialog only connects its handlers, so the button and
    // the popup entry run the same code.
    SelectAction = ProjectTree->SelectAction;
    RefreshTreeAction = ProjectTree->RefreshTreeAction;
    connect(SelectAction, &QAction::triggered, this, &TProjectTree::SelectActionExecute);
    connect(RefreshTreeAction, &QAction::triggered, this, &TProjectTree::RefreshTreeActionExecute);
    ProjectTree->setPopupActions({SelectAction, nullptr, ProjectTree->ExpandSelection, ProjectTree->ExpandAll,
                                  nullptr, ProjectTree->CollapseSelection, ProjectTree->CollapseAll, nullptr,
                                  RefreshTreeAction});

    // The button borrows the action's caption and triggers the action, rather than calling the
    // handler directly.
    Button1 = new QPushButton(SelectAction->text(), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, SelectAction, &QAction::trigger);
    Button4 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoDefault(false);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button4);
    buttons->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(ProjectTree, 1);
    body->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);
    resize(420, 460);

    RefreshTreeActionExecute();
    setProperty("helpContext", 23);
}

void TProjectTree::RefreshTreeActionExecute() {
    // A failure to build the tree is reported and the dialog still opens.
    try {
        BuildProjectTree(data_, *ProjectTree);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void TProjectTree::SelectActionExecute() {
    const ProjectTreeNode* node = ProjectTree->selectedNode();
    // With no selection, or a node without an object, nothing changes and the dialog stays open.
    if (!node || !node->object)
        return;
    // Both keys are cleared first, so after an accept exactly one of them is set. SelectedObject
    // is set even when the level-0 refusal below returns without accepting.
    ClientKey.clear();
    ProjectKey.clear();
    SelectedObject = node->object;
    if (node->level() == 0) {
        if (Context == QLatin1String("Timesheet")) {
            Prompter::current().warn(QStringLiteral("Please select a project."));
            return;
        }
        ClientKey = node->object->KeyValue;
    } else {
        ProjectKey = node->object->KeyValue;
    }
    accept();
}

bool TProjectTree::event(QEvent* event) {
    // Returning true keeps the tip from travelling further once it is shown in StatusBar1.
    if (event->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}
