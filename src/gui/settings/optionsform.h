#pragma once

#include "core/settings/optionsdata.h"
#include "gui/common/helptopics.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTimeEdit;
class TGlobalOptions;

// The options dialog: edits the timer, exit and backup settings. Opening it rereads the ini file,
// so the settings take over a hand-edited file at once. Closing with "&Save" saves; closing
// otherwise with changes asks whether to discard them, and No saves. A value that cannot be saved
// (a "Rounding" that is no whole number, an unwritable ini file) is reported and keeps the dialog
// open with the user's values.
class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = helptopic::kOptionsDialog;

    explicit TOptionsForm(TGlobalOptions& options, QWidget* parent = nullptr);

    QTabWidget* PageControl = nullptr;
    QWidget* General = nullptr;
    QWidget* ProjectTimer = nullptr;
    QWidget* Data = nullptr;
    QCheckBox* DBCheckBox1 = nullptr;     // ConfirmExit
    QSpinBox* DBAdvSpinEdit1 = nullptr;   // RefreshRate
    QComboBox* DBComboBox1 = nullptr;     // Rounding
    QCheckBox* DBCheckBox2 = nullptr;     // AutoStop
    QTimeEdit* ODDBTimePicker1 = nullptr; // CutOffTime
    QCheckBox* DBCheckBox3 = nullptr;     // AutoStopOnExit
    QCheckBox* DBCheckBox4 = nullptr;     // AutoBackup
    QCheckBox* DBCheckBox5 = nullptr;     // PeriodicBackup
    QSpinBox* DBAdvSpinEdit2 = nullptr;   // BackupInterval
    QCheckBox* AskIdleTimeCheckBox = nullptr;
    QSpinBox* IdleMinutesSpinEdit = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The record as the controls show it now. A "Rounding" or a count that is no acceptable number
    // reads as -1, which ValidateOptionData refuses.
    OptionData OptionRecord() const;
    // Whether the record differs from the one shown on opening.
    bool IsChanged() const;

    // Fills the controls from a record.
    void ShowRecord(const OptionData& record);

    // The close decision; when it does not close, the dialog stays as it is.
    void done(int result) override;

private:
    void FormCreate();
    void buildControls();
    // Saves the record; reports why not and returns false when it cannot.
    bool SaveOptions();
    void DiscardOptions();

    TGlobalOptions& options_;
    OptionData posted_;
};
