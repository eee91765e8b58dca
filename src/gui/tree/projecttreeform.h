#pragma once

#include "core/data/projecthierarchy.h"

#include <QDialog>

class QAction;
class QPushButton;
class QStatusBar;
class TdmData;
class TProjectTreeView;

// The project selection dialog: the editors, list pages and report dialogs pick a client or a
// project from the tree. After Accepted, pick() holds what was chosen.
class TProjectTree : public QDialog {
    Q_OBJECT
public:
    explicit TProjectTree(TdmData& dataModule, QWidget* parent = nullptr);

    // The caller's record-kind word; "Timesheet" accepts projects only.
    QString Context;
    const TreePick& pick() const { return pick_; }

    TProjectTreeView* ProjectTree = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* SelectAction = nullptr;
    QAction* RefreshTreeAction = nullptr;

    void SelectActionExecute();
    void RefreshTreeActionExecute();

private:
    TdmData& data_;
    TreePick pick_;
};
