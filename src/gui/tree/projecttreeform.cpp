/*
 * Builds the modal project selection dialog around a TProjectTreeView. It reuses the view's Select
 * and Refresh actions, so the button, the popup menu, Enter and a double click on a project all
 * end in SelectActionExecute. The tree is filled once during construction and again on each
 * Refresh. SelectActionExecute stores the chosen node in pick_ and accepts, so pick() is
 * meaningful only after an Accepted result. Context is read when the user chooses, so a caller may
 * set it any time before exec.
 */
#include "projecttreeform.h"

#include "gui/common/helptopics.h"
#include "gui/common/prompter.h"
#include "gui/common/statustips.h"
#include "gui/tree/projecttreeview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TProjectTree::TProjectTree(TdmData& dataModule, QWidget* parent) : QDialog(parent), data_(dataModule) {
    setObjectName(QStringLiteral("ProjectTreeForm"));
    setWindowTitle(tr("Select Project"));

    ProjectTree = new TProjectTreeView(this);
    // The view owns these actions; the dialog keeps pointers to them and connects its own
    // handlers.
    SelectAction = ProjectTree->SelectAction;
    RefreshTreeAction = ProjectTree->RefreshTreeAction;
    connect(SelectAction, &QAction::triggered, this, &TProjectTree::SelectActionExecute);
    connect(RefreshTreeAction, &QAction::triggered, this, &TProjectTree::RefreshTreeActionExecute);
    // Enter and a double click on a project choose it; on a client they open or close it.
    connect(ProjectTree, &TProjectTreeView::projectChosen, SelectAction, &QAction::trigger);
    // Each nullptr entry becomes a separator in the popup menu.
    ProjectTree->setPopupActions({SelectAction, nullptr, ProjectTree->ExpandSelection, ProjectTree->ExpandAll,
                                  nullptr, ProjectTree->CollapseSelection, ProjectTree->CollapseAll, nullptr,
                                  RefreshTreeAction});

    // The button copies the action's text once and triggers the action on click, so a click runs
    // the same checks as the menu item.
    Button1 = new QPushButton(SelectAction->text(), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, SelectAction, &QAction::trigger);
    Button4 = new QPushButton(tr("&Cancel"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    // Kept from becoming the default when focused, so Enter outside the tree still goes to
    // Button1.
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
    ShowStatusTipsIn(*this, *StatusBar1);
    resize(420, 460);

    // Filled here so the dialog opens populated; a read failure is reported to the user and leaves
    // the tree empty.
    RefreshTreeActionExecute();
    setProperty("helpContext", helptopic::kProjectSelection);
}

void TProjectTree::RefreshTreeActionExecute() {
    RefreshProjectTree(data_, *ProjectTree);
}

void TProjectTree::SelectActionExecute() {
    const HierarchyNode* node = ProjectTree->selectedNode();
    // With nothing selected, or a node without an object, the dialog stays open and pick_ keeps
    // its old value.
    if (!node || !node->object)
        return;
    // Timesheet callers need a project, so a client gets a warning and the dialog stays open; any
    // other Context may pick a client.
    if (node->isClient() && Context == QLatin1String("Timesheet")) {
        Prompter::current().warn(tr("Please select a project."));
        return;
    }
    pick_ = PickOf(node);
    accept();
}
