#pragma once

#include "gui/editors/editform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TAmountEdit;
class EditedAccount;

// The debit/credit editor: one amount on screen, filed as a credit or a debit by the entry's type.
class TEditGenLedger : public TEditForm {
    Q_OBJECT
public:
    TEditGenLedger(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent = nullptr);
    QString GetFormCaption() const override { return tr(" Account"); }

    // Chooses the client, or a project and its client, in the project selection dialog.
    void CL_NameClickBtn();
    // The category list follows the chosen type.
    void GL_TypeChange();

    QLineEdit* CL_Name = nullptr;
    QLabel* PR_Name = nullptr;
    QComboBox* GL_Type = nullptr;
    QComboBox* GL_Category = nullptr;
    QToolButton* CategoryButton = nullptr;
    QDateEdit* GL_Date = nullptr;
    TAmountEdit* GL_Amount = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QComboBox* GL_PaymentType = nullptr;
    QToolButton* PaymentTypeButton = nullptr;
    QLineEdit* GL_ReferenceNo = nullptr;
    QPlainTextEdit* GL_Notes = nullptr;

protected:
    void AfterLoad() override;

private:
    EditedAccount& account() const;
};
