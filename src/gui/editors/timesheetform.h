#pragma once

#include "gui/editors/editform.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class TAmountEdit;
class EditedTimesheet;

// The timesheet editor: a period of work entered by hand or corrected after the timer wrote it.
class TEditTimesheet : public TEditForm {
    Q_OBJECT
public:
    TEditTimesheet(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent = nullptr);
    QString GetFormCaption() const override { return tr(" Timesheet"); }

    // Chooses the project in the project selection dialog.
    void CL_NameClickBtn();
    // Leaving the duration or the pause: the end and the amount follow.
    void TS_TotalDurationExit();

    QLineEdit* CL_Name = nullptr;
    QLabel* PR_Name = nullptr;
    QDateEdit* TS_StartDate = nullptr;
    QTimeEdit* TS_StartTime = nullptr;
    QTimeEdit* TS_TotalDuration = nullptr;
    QTimeEdit* TS_TotalPause = nullptr;
    QLabel* TS_EndDateTime = nullptr;
    TAmountEdit* TS_Rate = nullptr;
    QCheckBox* DBCheckBox1 = nullptr;
    QLabel* DBText3 = nullptr;
    QLabel* DBText1 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;

protected:
    void AfterLoad() override;

private:
    EditedTimesheet& timesheet() const;
    // The end's indicator: shown while the end lies before the start.
    void markEnd();
};
