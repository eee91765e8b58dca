/*
 * Builds the vehicle trip editor on top of the shared edit form. The constructor hands the base a
 * new EditedVehicle as its record, then creates each widget, places it in a row and binds it to a
 * field of that record through the base's bind helpers. It ends with FormCreate(), once every
 * control exists. The client and project row calls CL_NameClickBtn, which passes the selection
 * dialog's result to the vehicle record.
 */
#include "gui/editors/vehicleform.h"

#include "core/editors/editedkinds.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

TEditVehicle::TEditVehicle(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent)
    : TEditForm(dataModule, options, parent, std::make_unique<EditedVehicle>(dataModule), "EditVehicle", 10) {
    EditedRecord& r = record();
    // The group's callback runs the project selection; the client and project widgets it creates
    // become this form's CL_Name and PR_Name.
    const ClientProjectGroup clientProject =
        addClientProjectGroup("PR_Name", QStringLiteral("PR_Name"), [this] { CL_NameClickBtn(); });
    CL_Name = clientProject.client;
    PR_Name = clientProject.project;

    QGroupBox* details = addGroup(tr("Vehicle Trip Details"));
    VE_PlateNumber = new QLineEdit(this);
    VE_PlateNumber->setObjectName(QStringLiteral("VE_PlateNumber"));
    addRow(details, tr("Plate Number:"), VE_PlateNumber);
    addControl(bindLineEdit(r, QStringLiteral("VE_PlateNumber"), VE_PlateNumber), tr("Project code."));

    VE_TripType = new QComboBox(this);
    VE_TripType->setObjectName(QStringLiteral("VE_TripType"));
    // Editable with NoInsert: the user may type a trip type that is not in the list, but the typed
    // text is not added to the combo's entries.
    VE_TripType->setEditable(true);
    VE_TripType->setInsertPolicy(QComboBox::NoInsert);
    const QStringList types = readList(LookupList::TripTypes);
    // The entries come from the trip type lookup list and are shown sorted.
    VE_TripType->addItems(sortedEntries(types));
    TripTypeButton = makeListButton("TripTypeButton", tr("Maintain the trip type category."),
                                    [this] { MaintainList(LookupList::TripTypes); });
    addRow(details, tr("Trip Type:"), VE_TripType, TripTypeButton);
    addControl(bindComboBox(r, QStringLiteral("VE_TripType"), VE_TripType), tr("Status of the project."));

    // The lambda takes the member pointer by reference, so the member itself receives the new
    // widget; the object name and the bound field are the same string here.
    const auto date = [&](QDateEdit*& edit, const char* field, const QString& label) {
        edit = new QDateEdit(this);
        edit->setObjectName(QString::fromLatin1(field));
        addRow(details, label, edit);
        addControl(bindDateEdit(r, QString::fromLatin1(field), edit));
    };
    date(VE_StartDate, "VE_StartDate", tr("Start Date:"));
    date(VE_EndDate, "VE_EndDate", tr("End Date:"));
    const auto odometer = [&](QLineEdit*& edit, const char* name, const char* field, const QString& label) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        addRow(details, label, edit);
        // The third argument is the record field to bind, which is spelled differently from the
        // widget's object name; keep the two apart when renaming either.
        addControl(bindCountEdit(r, QString::fromLatin1(field), edit));
    };
    odometer(VE_OdometerStart, "VE_OdometerStart", "VE_OdometreStart", tr("Odometer Start:"));
    odometer(VE_OdometerEnd, "VE_OdometerEnd", "VE_OdometreEnd", tr("Odometer End:"));
    VE_TripDescription = new QPlainTextEdit(this);
    VE_TripDescription->setObjectName(QStringLiteral("VE_TripDescription"));
    VE_TripDescription->setFixedHeight(60);
    addRow(details, tr("Description:"), VE_TripDescription);
    addControl(bindMemo(r, QStringLiteral("VE_TripDescription"), VE_TripDescription));

    VE_Notes = addMemoGroup(tr("Notes"), "VE_Notes", QStringLiteral("VE_Notes"), 60);

    // Runs only after every control has been created and bound.
    FormCreate();
}

EditedVehicle& TEditVehicle::vehicle() const {
    // The cast relies on the record being the EditedVehicle that the constructor gives the base.
    return static_cast<EditedVehicle&>(record());
}

void TEditVehicle::CL_NameClickBtn() {
    vehicle().Pick(PickFromTree(QStringLiteral("Vehicle")));
}
