#pragma once

#include "core/types/datetime.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTimer;
class TZulDateTimeLabel;
class TZulLabel;

// The pause dialog: while it is open the work period's clock stands still. It shows how long this
// pause has lasted, to the minute, and ends with Resume (Accepted) or Stop (any other result).
class TPauseTimer : public QDialog {
    Q_OBJECT
public:
    explicit TPauseTimer(QWidget* parent = nullptr);

    // When the pause began and, once the dialog has closed, how long it lasted; whole minutes.
    TDateTime PauseStart = 0;
    TDateTime PauseElapsed = 0;

    QGroupBox* GroupBox1 = nullptr;
    TZulLabel* ProjectNameLabel = nullptr;
    TZulDateTimeLabel* PauseDateLabel = nullptr;
    TZulDateTimeLabel* TotalPauseLabel = nullptr;
    QPushButton* ButtonStop = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QTimer* PauseTimer = nullptr;

    // The 5-second refresh of the pause clock.
    void PauseTimerTimer();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void FormClose();
    bool closed_ = false;
};
