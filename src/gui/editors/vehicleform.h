/*
 * Declares the vehicle trip editor form. Its widget pointers are public and stay null until the
 * constructor creates them, and vehicle() gives the form's record as its own type.
 */
#pragma once

#include "gui/editors/editform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class EditedVehicle;

// The vehicle trip editor.
class TEditVehicle : public TEditForm {
    Q_OBJECT
public:
    TEditVehicle(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent = nullptr);
    QString GetFormCaption() const override { return tr(" Vehicle"); }

    // Chooses the client, or a project and its client, in the project selection dialog.
    void CL_NameClickBtn();

    // CL_Name and PR_Name come from the client and project group that the constructor adds, not
    // from a widget created here.
    QLineEdit* CL_Name = nullptr;
    QLabel* PR_Name = nullptr;
    QLineEdit* VE_PlateNumber = nullptr;
    QComboBox* VE_TripType = nullptr;
    QToolButton* TripTypeButton = nullptr;
    QDateEdit* VE_StartDate = nullptr;
    QDateEdit* VE_EndDate = nullptr;
    QLineEdit* VE_OdometerStart = nullptr;
    QLineEdit* VE_OdometerEnd = nullptr;
    QPlainTextEdit* VE_TripDescription = nullptr;
    QPlainTextEdit* VE_Notes = nullptr;

private:
    // Only valid for the record the constructor creates.
    EditedVehicle& vehicle() const;
};
