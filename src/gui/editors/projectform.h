#pragma once

#include "gui/editors/editform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TAmountEdit;
class EditedProject;

// The project editor: a project's details and its place in its client's tree.
class TEditProject : public TEditForm {
    Q_OBJECT
public:
    TEditProject(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent = nullptr);
    QString GetFormCaption() const override { return tr(" Project"); }

    // Chooses the client, or the parent project, in the project selection dialog.
    void CL_NameClickBtn();

    QLineEdit* CL_Name = nullptr;
    QLabel* DBText1 = nullptr;
    QLineEdit* PR_Name = nullptr;
    QLineEdit* PR_Code = nullptr;
    QLineEdit* PR_Category = nullptr;
    QComboBox* PR_Status = nullptr;
    QToolButton* AddStatusButton = nullptr;
    QDateEdit* PR_StartDate = nullptr;
    QDateEdit* PR_EndDate = nullptr;
    TAmountEdit* PR_Rate = nullptr;
    TAmountEdit* PR_TotalCost = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;

private:
    EditedProject& project() const;
};
