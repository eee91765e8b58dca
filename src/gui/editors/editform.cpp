/*
 * Implements the base record editor dialog. The constructor lays out a body, Save and Cancel
 * buttons and a status bar, and hooks the record's change callback; derived editors then add
 * groups and bound controls and call FormCreate. AddRecord, EditRecord and ViewRecord prepare the
 * record and caption and run the dialog modally, while DeleteRecord never shows it. Every close
 * passes through done, which saves or asks about changes and stays open when that fails. controls_
 * and indicators_, filled by addControl and addRow, drive display, focus and validation.
 */
#include "gui/editors/editform.h"

#include "core/editors/editedrecord.h"
#include "core/editors/recorddelete.h"
#include "core/settings/globaloptions.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "gui/common/formposition.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/settings/maintainlistform.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

TEditForm::TEditForm(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent,
                     std::unique_ptr<EditedRecord> record, const char* formName, int helpTopic)
    : QDialog(parent), data_(dataModule), options_(options), record_(std::move(record)) {
    // The object name doubles as formName, the key under which the position is read and saved.
    setObjectName(QString::fromLatin1(formName));
    setProperty("helpContext", helpTopic);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // A placeholder, replaced by SetFormCaption in each entry call that shows the window.
    setWindowTitle(QStringLiteral("Override GetFormCaption"));

    SaveButton = new QPushButton(tr("&Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setStatusTip(tr("Save the record."));
    SaveButton->setToolTip(SaveButton->statusTip());
    SaveButton->setDefault(true);
    // Save only accepts; the write happens in done, where SaveChanges may still keep the window
    // open.
    connect(SaveButton, &QPushButton::clicked, this, &QDialog::accept);
    CancelButton = new QPushButton(tr("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setStatusTip(tr("Cancel the changes made to the record."));
    CancelButton->setToolTip(CancelButton->statusTip());
    // Not auto-default, so Enter in a field presses Save, the default button, never Cancel.
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    body_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body_, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    // The dialog takes its layout's size hint, growing with the rows added and not resizable by
    // the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each change the record reports refreshes the bound controls and Save; the destructor clears
    // this callback before record_ is destroyed.
    record_->onChanged = [this](const QString& field) { fieldChanged(field); };
}

TEditForm::~TEditForm() {
    record_->onChanged = nullptr;
}

void TEditForm::FormCreate() {
    // Sizes to the controls the derived constructor added before any saved position is applied.
    adjustSize();
    // A first opening is placed by the window system over its parent; later ones where the
    // window was last closed. The size follows the controls.
    constexpr int unset = std::numeric_limits<int>::min();
    const FormBounds saved = options_.ReadFormPosition(formName(), FormBounds{unset, unset, unset, unset});
    // Only a position actually saved is applied; the sentinel means none was stored.
    if (saved.top != unset && saved.left != unset)
        MoveOntoScreens(*this, saved.left, saved.top);
    EnableSave(false);
    // Every control checks its rule when it is left.
    for (const FieldControl& control : controls_)
        control.control->installEventFilter(this);
}

QGroupBox* TEditForm::addGroup(const QString& caption) {
    auto* group = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(group);
    // Column 1 holds the controls and takes all extra width; columns 0, 2 and 3 hold caption,
    // extra widget and indicator.
    grid->setColumnStretch(1, 1);
    body_->addWidget(group);
    return group;
}

QPlainTextEdit* TEditForm::addMemoGroup(const QString& caption, const char* objectName, const QString& field,
                                        int height, const QString& hint) {
    QGroupBox* group = addGroup(caption);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QLatin1String(objectName));
    memo->setFixedHeight(height);
    addRow(group, QString(), memo);
    addControl(bindMemo(record(), field, memo), hint);
    return memo;
}

void TEditForm::addRow(QGroupBox* group, const QString& label, QWidget* control, QWidget* extra) {
    // Assumes the group came from addGroup, whose layout is a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(group->layout());
    const int row = grid->rowCount();
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label, group);
        caption->setBuddy(control);
        // Memo captions align to the top of the taller box; the rest are centred vertically.
        const bool tall = qobject_cast<QPlainTextEdit*>(control) != nullptr;
        grid->addWidget(caption, row, 0, (tall ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft);
    }
    // Text-like controls share one minimum width, so each group's control column starts equally
    // wide.
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
        qobject_cast<QPlainTextEdit*>(control))
        control->setMinimumWidth(260);
    grid->addWidget(control, row, 1);
    if (extra)
        grid->addWidget(extra, row, 2);
    auto* indicator = new QLabel(group);
    indicator->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    indicator->setFixedSize(16, 16);
    // The column keeps its width, so that showing an indicator does not move the controls.
    QSizePolicy keep = indicator->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    indicator->setSizePolicy(keep);
    indicator->hide();
    grid->addWidget(indicator, row, 3, Qt::AlignVCenter);
    // Keyed by the control, so showIndicator finds it through controlOf; a control added without
    // addRow has no indicator.
    indicators_.insert(control, indicator);
}

void TEditForm::addControl(FieldControl control, const QString& hint) {
    // An empty hint leaves the control's own tips untouched.
    if (!hint.isEmpty()) {
        control.control->setStatusTip(hint);
        control.control->setToolTip(hint);
    }
    controls_.push_back(std::move(control));
}

QWidget* TEditForm::controlOf(const QString& field) const {
    // Field names match regardless of case; the first bound control for a field wins.
    for (const FieldControl& control : controls_)
        if (control.field.compare(field, Qt::CaseInsensitive) == 0)
            return control.control;
    return nullptr;
}

std::optional<QString> TEditForm::errorShown(const QString& field) const {
    // controlOf may give nullptr, and value() of a missing key gives a null label, so an unknown
    // field yields nothing.
    const QLabel* indicator = indicators_.value(controlOf(field));
    if (!indicator || indicator->isHidden())
        return std::nullopt;
    return indicator->toolTip();
}

void TEditForm::showRecord() {
    for (const FieldControl& control : controls_)
        control.show();
}

void TEditForm::fieldChanged(const QString& field) {
    for (const FieldControl& control : controls_)
        if (field.isEmpty() || control.field.compare(field, Qt::CaseInsensitive) == 0)
            control.show();
    EnableSave(record_->changed());
}

void TEditForm::SetFormCaption(TEditMode mode) {
    static const char* const words[] = {QT_TR_NOOP("Add"), QT_TR_NOOP("Edit"), QT_TR_NOOP("View")};
    // words follows the order of TEditMode, so the mode indexes it; emEdit with " Client" gives
    // "Edit Client".
    setWindowTitle(tr(words[mode]) + GetFormCaption());
}

void TEditForm::SetButtons(TEditMode mode) {
    // View hides Save and turns Cancel into OK, which rejects; SaveChanges returns true in view
    // mode, so it closes unasked.
    SaveButton->setVisible(mode != emView);
    CancelButton->setText(mode == emView ? tr("&OK") : tr("&Cancel"));
}

void TEditForm::EnableSave(bool enabled) {
    SaveButton->setEnabled(enabled);
    CancelButton->setEnabled(true);
}

bool TEditForm::AddRecord() {
    Mode = emAdd;
    SetButtons(emAdd);
    SetFormCaption(emAdd);
    // The new record takes the current time; AfterLoad then runs the editor's hook as after a
    // load.
    record_->Add(Now());
    AfterLoad();
    focusFirstControl();
    ExecModal(*this);
    return result() == QDialog::Accepted;
}

bool TEditForm::openRecord(const QString& key, TEditMode mode) {
    try {
        // A false Load means the row is gone, and a thrown error is reported; either way the
        // window is not shown.
        if (!record_->Load(key)) {
            Prompter::current().warn(tr("This record no longer exists; it may have been deleted meanwhile."));
            return false;
        }
    } catch (const std::exception& error) {
        ReportException(error);
        return false;
    }
    AfterLoad();
    Mode = mode;
    SetFormCaption(mode);
    SetButtons(mode);
    // Locking follows AfterLoad, so controls the hook set up are locked too.
    if (mode == emView)
        SetViewOnly();
    EnableSave(record_->changed());
    focusFirstControl();
    ExecModal(*this);
    return result() == QDialog::Accepted;
}

void TEditForm::focusFirstControl() {
    for (const FieldControl& control : controls_)
        if (control.control->focusPolicy() != Qt::NoFocus) {
            control.control->setFocus();
            return;
        }
}

bool TEditForm::EditRecord(const QString& key) {
    return openRecord(key, emEdit);
}

bool TEditForm::ViewRecord(const QString& key) {
    return openRecord(key, emView);
}

bool TEditForm::DeleteRecord() {
    try {
        // No question comes back when the row of DeleteKey is missing.
        const std::optional<QString> question = DeleteQuestion(data_, record_->table().qsqlName(), DeleteKey);
        if (!question) {
            Prompter::current().warn(tr("This record no longer exists; it may have been deleted meanwhile."));
            return false;
        }
        // Both No and Closed cancel the delete.
        if (Prompter::current().ask(*question) != Prompter::Answer::Yes)
            return false;
        DeleteRow(data_, record_->table().qsqlName(), DeleteKey);
        return true;
    } catch (const std::exception& error) {
        ReportException(error);
        return false;
    }
}

void TEditForm::SetViewOnly() {
    // Line edits, memos and date edits become read-only; checkable non-push buttons and combo
    // boxes are disabled; Save and Cancel, being push buttons, stay usable.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->setReadOnly(true);
        // The client box's button would change the client of a record that cannot be saved.
        for (QAction* action : edit->actions())
            action->setEnabled(false);
    }
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
        memo->setReadOnly(true);
    for (QAbstractButton* box : findChildren<QAbstractButton*>())
        if (!qobject_cast<QPushButton*>(box) && box->isCheckable())
            box->setEnabled(false);
    for (QComboBox* box : findChildren<QComboBox*>())
        box->setEnabled(false);
    for (QDateTimeEdit* edit : findChildren<QDateTimeEdit*>())
        edit->setReadOnly(true);
    // Editors lock any controls of their own in MakeReadOnly.
    MakeReadOnly();
}

void TEditForm::showIndicator(const QString& field, const QString& message) {
    QLabel* indicator = indicators_.value(controlOf(field));
    if (!indicator)
        return;
    indicator->setToolTip(message);
    // The tooltip keeps the message so errorShown can read it back.
    indicator->setVisible(!message.isEmpty());
}

void TEditForm::ValidateControl(const QString& field) {
    // Only the first rule for the field is checked; a field without a rule keeps its indicator as
    // it is.
    const std::vector<EditedRecord::Rule> rules = record_->Rules();
    for (const EditedRecord::Rule& rule : rules) {
        if (rule.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        showIndicator(field, rule.passes(*record_) ? QString() : rule.message);
        return;
    }
}

bool TEditForm::SaveRecord() {
    // An unchanged record needs no checks and counts as saved.
    if (!record_->changed())
        return true;
    const std::vector<EditedRecord::Rule> rules = record_->Rules();
    // Every indicator is cleared first, so those whose rules now pass disappear before the failing
    // ones are shown.
    for (const EditedRecord::Rule& rule : rules)
        showIndicator(rule.field, QString());
    const std::vector<EditedRecord::Rule> failing = record_->FailingRules();
    for (const EditedRecord::Rule& rule : failing)
        showIndicator(rule.field, rule.message);
    // Set on each save that reaches the checks, for the caller to read afterwards.
    ValidationFailed = !failing.empty();
    if (ValidationFailed) {
        Prompter::current().error(tr("Save operation not allowed as errors exist."));
        return false;
    }
    try {
        record_->Write();
    } catch (const std::exception& error) {
        // The window stays open with the user's input, so that Save can be tried again.
        ReportException(error);
        return false;
    }
    return true;
}

bool TEditForm::SaveChanges(bool ask) {
    // View mode and an unchanged record close without a question.
    if (Mode == emView || !record_->changed())
        return true;
    if (!ask)
        return SaveRecord();
    // Yes saves and may still keep the window open if the save fails; No discards; Closed keeps
    // the window open.
    switch (Prompter::current().ask(tr("Changes have been made to the record. Do you wish to save them?"))) {
    case Prompter::Answer::Yes:
        return SaveRecord();
    case Prompter::Answer::No:
        record_->CancelRecord();
        return true;
    case Prompter::Answer::Closed:
        break;
    }
    return false;
}

void TEditForm::done(int result) {
    // Accepted saves without asking, any other close asks; a false answer keeps the dialog open by
    // skipping QDialog::done.
    if (!SaveChanges(result != QDialog::Accepted))
        return;
    try {
        // A failed position save is reported but does not stop the close.
        SaveFormPosition(options_, *this, formName());
    } catch (const std::exception& error) {
        ReportException(error);
    }
    QDialog::done(result);
}

QToolButton* TEditForm::makeListButton(const char* name, const QString& hint,
                                       const std::function<void()>& clicked) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setStatusTip(hint);
    button->setToolTip(hint);
    connect(button, &QToolButton::clicked, this, clicked);
    return button;
}

void TEditForm::MaintainList(LookupList list) {
    ::MaintainList(options_, list, this);
}

QStringList TEditForm::readList(LookupList list) {
    try {
        // Read from the application folder; on failure the boxes simply start empty.
        return ReadLookupList(options_.ApplicationFolder, list);
    } catch (const std::exception& error) {
        ReportException(error);
        return {};
    }
}

bool TEditForm::event(QEvent* event) {
    // Child controls' status tips reach the dialog and show in its own status bar.
    if (event->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    // A bound control losing focus, watched since FormCreate, rechecks its field's rule; the event
    // still passes on.
    if (event->type() == QEvent::FocusOut)
        for (const FieldControl& control : controls_)
            if (control.control == watched)
                ValidateControl(control.field);
    return QDialog::eventFilter(watched, event);
}
