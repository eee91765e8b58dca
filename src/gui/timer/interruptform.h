#pragma once

#include "core/types/datetime.h"

#include <QDialog>

class QAction;
class QKeyEvent;
class QSplitter;
class QStatusBar;
class QWidget;
class TdmData;
class TGlobalOptions;
class TProjectTreeView;
class TTimerControl;

// The interrupt dialog: while it is open the interrupted work period's clock stands still. Its own
// timer page times the interrupting work on a project chosen from the tree, and writes it as a
// timesheet row of its own.
class TInterruptProjectForm : public QDialog {
    Q_OBJECT
public:
    // recoverySlot: the recovery file of the nested page (one deeper than the interrupted page's).
    TInterruptProjectForm(TdmData& dataModule, TGlobalOptions& options, int recoverySlot,
                          QWidget* parent = nullptr);
    ~TInterruptProjectForm() override;

    // When the interrupt began; whole minutes.
    TDateTime InterruptStart = 0;
    // Its length, set when the dialog closes; whole minutes.
    TDateTime InterruptElapsed = 0;

    TTimerControl* NestedTimer = nullptr;
    QWidget* AdvToolPanel1 = nullptr;
    TProjectTreeView* ProjectTree = nullptr;
    QWidget* TimerPanel = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* SelectAction = nullptr;
    QAction* RefreshTreeAction = nullptr;

    // Points the nested page at the selected project; refused while the nested timer runs.
    void SelectActionExecute();
    void RefreshTreeActionExecute();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormClose();

    TdmData& data_;
    bool closed_ = false;
};
