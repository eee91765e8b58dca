#pragma once

#include "core/data/businessobject.h"

#include <QDialog>

class QAction;
class QPushButton;
class QStatusBar;
class TdmData;
class TProjectTreeView;

// The project selection dialog: the editors, list pages and report dialogs pick a client or a
// project from the tree. After Accepted exactly one of ClientKey and ProjectKey is set.
class TProjectTree : public QDialog {
    Q_OBJECT
public:
    explicit TProjectTree(TdmData& dataModule, QWidget* parent = nullptr);

    // The caller's record-kind word; "Timesheet" accepts projects only.
    QString Context;
    TBusinessObjectPtr SelectedObject;
    QString ClientKey;
    QString ProjectKey;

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
};
