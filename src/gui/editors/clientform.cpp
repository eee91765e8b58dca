/*
 * Lays out the client editor: three groups of single-line fields and a notes memo, each bound to a
 * column of the edited client and given a hint that serves as both status tip and tool tip. The
 * text helper does the four steps every plain field needs: create the edit, name it, add its
 * labelled row and bind it. FormCreate runs last because it walks the controls bound here.
 */
#include "gui/editors/clientform.h"

#include "core/editors/editedkinds.h"
#include "gui/common/amountedit.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

TEditClient::TEditClient(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent)
    : TEditForm(dataModule, options, parent, std::make_unique<EditedClient>(dataModule), "EditClient", 6) {
    EditedRecord& r = record();
    // The edit pointer is taken by reference, so the helper fills the form's member; object name
    // and bound column differ for the contact and address fields.
    const auto text = [&](QLineEdit*& edit, const char* name, QGroupBox* group, const QString& label,
                          const char* field, const QString& hint) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        addRow(group, label, edit);
        addControl(bindLineEdit(r, QString::fromLatin1(field), edit), hint);
    };

    QGroupBox* details = addGroup(tr("Client Details"));
    text(CL_Name, "CL_Name", details, tr("Name:"), "CL_Name", tr("Name of client."));
    text(CL_Code, "CL_Code", details, tr("Client Code:"), "CL_Code", tr("Name of client contact."));
    text(CL_Contact, "CL_Contact", details, tr("Contact:"), "CL_Contact", tr("Name of client contact."));
    text(CL_Email, "CL_Email", details, tr("Email:"), "CL_Email",
         tr("Email address of client or client contact."));
    // The rate uses the amount edit, bound to CL_DefaultRate rather than to a column named after
    // the control.
    CL_Rate = new TAmountEdit(this);
    CL_Rate->setObjectName(QStringLiteral("CL_Rate"));
    addRow(details, tr("Rate:"), CL_Rate);
    addControl(bindAmountEdit(r, QStringLiteral("CL_DefaultRate"), CL_Rate), tr("Transaction amount."));

    QGroupBox* contact = addGroup(tr("Contact Details"));
    text(DBAdvEdit4, "DBAdvEdit4", contact, tr("Phone No.:"), "CL_Phone", tr("Client phone no."));
    text(DBAdvEdit5, "DBAdvEdit5", contact, tr("Mobile No.:"), "CL_Mobile", tr("Mobile phone no."));
    text(DBAdvEdit6, "DBAdvEdit6", contact, tr("Fax No.:"), "CL_Fax", tr("Fax no."));

    QGroupBox* address = addGroup(tr("Address Details"));
    text(DBAdvEdit7, "DBAdvEdit7", address, tr("Address:"), "CL_AddressLine1", tr("Stree address details."));
    // An empty label leaves the caption cell blank, so the second address line sits under the
    // first.
    text(DBAdvEdit8, "DBAdvEdit8", address, QString(), "CL_AddressLine2",
         tr("Addition street address details."));
    text(DBAdvEdit9, "DBAdvEdit9", address, tr("Suburb:"), "CL_Suburb", tr("Town, city, or suburb."));
    text(DBAdvEdit10, "DBAdvEdit10", address, tr("State:"), "CL_State",
         tr("State name or state abbreviation."));
    text(DBAdvEdit11, "DBAdvEdit11", address, tr("Post Code:"), "CL_PostCode",
         tr("Town, city, or suburb post code."));

    DBMemo1 = addMemoGroup(tr("Notes"), "DBMemo1", QStringLiteral("CL_Notes"), 80);

    // Must come after every addControl, or later controls get no focus-out check.
    FormCreate();
}
