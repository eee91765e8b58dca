/*
 * Declares the client editor. Its constructor creates and binds the controls, so the public
 * pointers stay null until it finishes; the caption noun is appended to the Add, Edit or View word
 * of the window title.
 */
#pragma once

#include "gui/editors/editform.h"

class QLineEdit;
class QPlainTextEdit;
class TAmountEdit;
class EditedClient;

// The client editor.
class TEditClient : public TEditForm {
    Q_OBJECT
public:
    TEditClient(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent = nullptr);
    // The leading space separates the noun from the mode word.
    QString GetFormCaption() const override { return tr(" Client"); }

    QLineEdit* CL_Name = nullptr;
    QLineEdit* CL_Code = nullptr;
    QLineEdit* CL_Contact = nullptr;
    QLineEdit* CL_Email = nullptr;
    TAmountEdit* CL_Rate = nullptr;
    QLineEdit* DBAdvEdit4 = nullptr;
    QLineEdit* DBAdvEdit5 = nullptr;
    QLineEdit* DBAdvEdit6 = nullptr;
    QLineEdit* DBAdvEdit7 = nullptr;
    QLineEdit* DBAdvEdit8 = nullptr;
    QLineEdit* DBAdvEdit9 = nullptr;
    QLineEdit* DBAdvEdit10 = nullptr;
    QLineEdit* DBAdvEdit11 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
};
