#pragma once

#include "gui/common/helptopics.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class TButtonEdit;
class TDateBox;
class TErrorIndicator;
class TZulLabel;
class TdmData;

// The custom timesheet report dialog: a client or one of its projects, a range of timesheet start
// dates and billable or not. Print shows the report's preview; the dialog stays open for another.
class TCustomTimesheetForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = helptopic::kCustomTimesheetReport;

    TCustomTimesheetForm(TdmData& database, const QString& reportsFolder, QWidget* parent = nullptr);

    QGroupBox* GroupBox4 = nullptr;
    QLabel* Label4 = nullptr;
    TButtonEdit* CL_Name = nullptr;
    QLabel* Label6 = nullptr;
    TZulLabel* PR_Name = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    TDateBox* TS_StartDate = nullptr;
    QLabel* Label2 = nullptr;
    TDateBox* TS_EndDate = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* TS_Billable = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TErrorIndicator* StartDateIndicator = nullptr;
    TErrorIndicator* ClientIndicator = nullptr;

    QString ClientKey;
    QString ProjectKey;

    // Picks the client or project through the project selection dialog.
    void CL_NameClickBtn();
    // Runs every check, marking each failing box at once; true when all passed.
    bool Validate();
    // Checks the choices and, when they pass, shows the report's preview.
    void PrintButtonClick();

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate();

    TdmData& data_;
    QString reportsFolder_;
};
