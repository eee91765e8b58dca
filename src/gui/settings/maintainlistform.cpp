/*
 * Edits one lookup list as plain text, one entry per line. MaintainList has ReadLookupList prepare
 * the list file, points the form at it with SetListFile, loads it with FormShow and then runs the
 * dialog modally. Every close goes through done, which asks FormCloseQuery whether to save and
 * whether the save worked. shownText_ holds the text as loaded or last saved, so only a real
 * change is saved or prompted about. A write error is reported and keeps the dialog open with the
 * edited text.
 */
#include "gui/settings/maintainlistform.h"

#include "core/data/database.h"
#include "core/settings/globaloptions.h"
#include "core/types/paths.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

TMaintainListForm::TMaintainListForm(const TGlobalOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("MaintainListForm"));
    setProperty("helpContext", kHelpContext);

    // No wrapping keeps one visual line per entry, so a long entry scrolls sideways rather than
    // looking like two entries.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    Memo1->setFont(font);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    SaveButton = new QPushButton(tr("&Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setDefault(true);
    SaveButton->setStatusTip(tr("Save the list."));
    // Save only accepts; the write itself happens in FormCloseQuery, reached through done, so a
    // failed write can still keep the dialog open.
    connect(SaveButton, &QPushButton::clicked, this, &QDialog::accept);
    CancelButton = new QPushButton(tr("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    CancelButton->setStatusTip(tr("Close the list without saving."));
    // Reject also goes through done, which prompts when the text was edited.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    resize(360, 320);
}

void TMaintainListForm::SetListFile(const QString& fileName) {
    // The folder gets its trailing delimiter before datafiles::resolve combines it with the bare
    // file name.
    ListPath = datafiles::resolve(paths::withDelimiter(options_.ApplicationFolder), fileName);
}

// Needs SetListFile first, since it reads ListPath. Clearing the modified flag and taking
// shownText_ after setPlainText makes the loaded text the baseline for FormCloseQuery.
void TMaintainListForm::FormShow() {
    Memo1->setPlainText(ReadListText(ListPath));
    Memo1->document()->setModified(false);
    shownText_ = Memo1->toPlainText();
    setWindowTitle(tr("Maintain ") + ListTitle);
}

bool TMaintainListForm::FormCloseQuery(int result) {
    // A text edited back to what was shown is no change: the file stays as it is, byte for byte.
    const bool changed = Memo1->toPlainText() != shownText_;
    // Accept saves only a changed text. Any other close with a changed text saves only on a Yes;
    // any other answer closes without writing.
    bool save = result == QDialog::Accepted && changed;
    if (result != QDialog::Accepted && changed)
        save = Prompter::current().ask(
                   tr("Changes have been made to the list. Do you wish to save \r\nthese changes?")) ==
               Prompter::Answer::Yes;
    if (!save) {
        Memo1->document()->setModified(false);
        shownText_ = Memo1->toPlainText();
        return true;
    }
    // The baseline moves only after a successful write. On failure it stays, so the next close
    // still sees the change, and returning false keeps the dialog open.
    try {
        WriteListText(ListPath, Memo1->toPlainText());
        Memo1->document()->setModified(false);
        shownText_ = Memo1->toPlainText();
        return true;
    } catch (const std::exception& error) {
        ReportException(error);
        return false;
    }
}

// accept and reject both arrive here, and QDialog::done runs only when FormCloseQuery allows the
// close.
void TMaintainListForm::done(int result) {
    if (FormCloseQuery(result))
        QDialog::done(result);
}

bool TMaintainListForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // Button status tips go to the dialog's own status bar; the event is consumed so it goes
        // no further.
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

// A failure while preparing or loading the list is reported and the dialog is never shown. Errors
// on saving are handled in FormCloseQuery instead.
void MaintainList(const TGlobalOptions& options, LookupList list, QWidget* parent) {
    const LookupListInfo& info = lookupListInfo(list);
    TMaintainListForm form(options, parent);
    try {
        // A list no editor has needed yet starts from its defaults rather than failing to open.
        ReadLookupList(options.ApplicationFolder, list);
        form.SetListFile(QString::fromLatin1(info.fileName));
        // Translated in the LookupLists context; FormShow puts it after "Maintain " in the
        // caption.
        form.ListTitle = QCoreApplication::translate("LookupLists", info.title);
        form.FormShow();
    } catch (const std::exception& error) {
        ReportException(error);
        return;
    }
    ExecModal(form);
}
