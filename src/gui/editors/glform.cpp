/*
 * Builds the debit/credit account editor over an EditedAccount. It has a client and project group
 * at the top, a details group of bound controls, and a notes memo, and each control is bound with
 * addControl before FormCreate runs. The type box drives the category box. Choosing a type, and
 * each load through AfterLoad, refills the categories from the list the record names for that
 * type, then refreshes every control.
 */
#include "gui/editors/glform.h"

#include "core/editors/editedkinds.h"
#include "gui/common/amountedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

TEditGenLedger::TEditGenLedger(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent)
    : TEditForm(dataModule, options, parent, std::make_unique<EditedAccount>(dataModule), "EditGenLedger",
                9) {
    // The record is the EditedAccount handed to the base constructor; account() casts it back.
    EditedRecord& r = record();
    const ClientProjectGroup clientProject = addClientProjectGroup(
        "PR_Name", QStringLiteral("PR_Name"), [this] { CL_NameClickBtn(); }, tr("Name of client."));
    CL_Name = clientProject.client;
    PR_Name = clientProject.project;

    QGroupBox* details = addGroup(tr("Account Details"));
    // The helper only creates and names a box; adding rows and binding stay with each caller,
    // since the boxes differ in entries and buttons.
    const auto list = [&](QComboBox*& box, const char* field) {
        box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(field));
    };
    list(GL_Type, "GL_Type");
    // The box is not editable, so only these two words can be stored through it.
    GL_Type->addItems({QStringLiteral("CREDIT"), QStringLiteral("DEBIT")});
    addRow(details, tr("Type:"), GL_Type);
    addControl(bindComboBox(r, QStringLiteral("GL_Type"), GL_Type),
               tr("Type of account i.e. debit or credit."));
    // This is connected after bindComboBox, so the record already holds the new type when
    // GL_TypeChange asks for its category list. activated fires only on a user choice, so
    // AfterLoad covers loaded records.
    connect(GL_Type, &QComboBox::activated, this, &TEditGenLedger::GL_TypeChange);

    list(GL_Category, "GL_Category");
    CategoryButton = makeListButton("CategoryButton", tr("Maintain the credit or debit category."), [this] {
        // Nothing to maintain while no type is chosen.
        if (const std::optional<LookupList> categories = account().categoryList())
            MaintainList(*categories);
    });
    addRow(details, tr("Category:"), GL_Category, CategoryButton);
    addControl(bindComboBox(r, QStringLiteral("GL_Category"), GL_Category),
               tr("Expense or income category."));

    GL_Date = new QDateEdit(this);
    GL_Date->setObjectName(QStringLiteral("GL_Date"));
    addRow(details, tr("Date:"), GL_Date);
    addControl(bindDateEdit(r, QStringLiteral("GL_Date"), GL_Date), tr("Date of transaction."));

    GL_Amount = new TAmountEdit(this);
    GL_Amount->setObjectName(QStringLiteral("GL_Amount"));
    addRow(details, tr("Amount:"), GL_Amount);
    addControl(bindAmountEdit(r, QStringLiteral("GL_Amount"), GL_Amount), tr("Transaction amount."));

    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setFixedHeight(60);
    addRow(details, tr("Description:"), DBMemo1);
    addControl(bindMemo(r, QStringLiteral("GL_Description"), DBMemo1), tr("Description of the transaction."));

    list(GL_PaymentType, "GL_PaymentType");
    // The payment types are read into the box once, as the form is built.
    GL_PaymentType->addItems(readList(LookupList::PaymentTypes));
    PaymentTypeButton = makeListButton("PaymentTypeButton", tr("Maintain the payment types."),
                                       [this] { MaintainList(LookupList::PaymentTypes); });
    addRow(details, tr("Payment Type:"), GL_PaymentType, PaymentTypeButton);
    addControl(bindComboBox(r, QStringLiteral("GL_PaymentType"), GL_PaymentType),
               tr("Type of payment i.e. cash, credit card, etc."));

    GL_ReferenceNo = new QLineEdit(this);
    GL_ReferenceNo->setObjectName(QStringLiteral("GL_ReferenceNo"));
    addRow(details, tr("Reference No.:"), GL_ReferenceNo);
    addControl(bindLineEdit(r, QStringLiteral("GL_ReferenceNo"), GL_ReferenceNo),
               tr("Reference no. of the payment type i.e. cheque no., receipt no. etc."));

    GL_Notes = addMemoGroup(tr("Notes"), "GL_Notes", QStringLiteral("GL_Notes"), 60, tr("Additional notes."));

    // FormCreate runs last, after every control has been bound.
    FormCreate();
}

EditedAccount& TEditGenLedger::account() const {
    // The cast holds because the constructor always hands the base an EditedAccount.
    return static_cast<EditedAccount&>(record());
}

void TEditGenLedger::CL_NameClickBtn() {
    // Whatever the tree dialog returns, including an empty pick, goes to the record to handle.
    account().Pick(PickFromTree(QStringLiteral("Account")));
}

void TEditGenLedger::GL_TypeChange() {
    const std::optional<LookupList> categories = account().categoryList();
    // With no type chosen, the category box keeps its current entries.
    if (!categories)
        return;
    // Clearing and refilling drops the selection, so showRecord reselects the stored category, or
    // none if it is not in the new list.
    GL_Category->clear();
    GL_Category->addItems(readList(*categories));
    showRecord();
}

void TEditGenLedger::AfterLoad() {
    // Each loaded record refills the category box for its own type.
    GL_TypeChange();
}
