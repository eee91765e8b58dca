/*
 * A dialog that shows the notes of one client and project, read-only, with a Print button that
 * previews them as a report. The constructor builds the widgets and ends in FormCreate, which
 * sizes the window and empties the fields. setNotes then fills the name labels and the text view,
 * and keeps copies that PrintButtonClick passes to the report. The buttons' status tips appear in
 * the dialog's own status bar through event(). ShowNotes runs this in order: construct, setNotes,
 * then show modally.
 */
#include "viewnotes.h"

#include "core/reports/listreport.h"
#include "core/reports/reportcatalog.h"
#include "gui/common/modal.h"
#include "gui/common/zullabel.h"
#include "gui/reports/reportrunner.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

TViewNotesForm::TViewNotesForm(const QString& reportsFolder, QWidget* parent)
    : QDialog(parent), reportsFolder_(reportsFolder) {
    setObjectName(QStringLiteral("ViewNotesForm"));
    setWindowTitle(tr("View Notes"));
    setSizeGripEnabled(true);

    Bevel2 = new QFrame(this);
    Bevel2->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(tr("Client:"), Bevel2);
    CL_Name = new TZulLabel(Bevel2);
    CL_Name->setObjectName(QStringLiteral("CL_Name"));
    Label2 = new QLabel(tr("Project:"), Bevel2);
    PR_Name = new TZulLabel(Bevel2);
    PR_Name->setObjectName(QStringLiteral("PR_Name"));
    // Both names are bold, wrap when long, and can be selected with the mouse but not edited.
    for (TZulLabel* label : {CL_Name, PR_Name}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto* top = new QGridLayout(Bevel2);
    top->addWidget(Label1, 0, 0);
    top->addWidget(CL_Name, 0, 1);
    top->addWidget(Label2, 1, 0);
    top->addWidget(PR_Name, 1, 1);
    top->setColumnStretch(1, 1);

    NotesView = new QPlainTextEdit(this);
    NotesView->setObjectName(QStringLiteral("NotesView"));
    NotesView->setReadOnly(true);
    NotesView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NotesView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Courier New is tried first, then the family of the system's fixed font, so the notes keep
    // their column alignment.
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    fixed.setPointSize(9);
    fixed.setStyleHint(QFont::TypeWriter);
    NotesView->setFont(fixed);
    // The view uses the palette's tooltip colours instead of the usual base and text colours.
    QPalette palette = NotesView->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    NotesView->setPalette(palette);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::StyledPanel);
    PrintButton = new QPushButton(tr("&Print"), Bevel1);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    // With auto-default off, focus on Print does not make it the default button, so Enter still
    // goes to OK.
    PrintButton->setAutoDefault(false);
    PrintButton->setToolTip(tr("Print the notes."));
    // The status tip repeats the tool tip; event() shows it in StatusBar1.
    PrintButton->setStatusTip(PrintButton->toolTip());
    connect(PrintButton, &QPushButton::clicked, this, &TViewNotesForm::PrintButtonClick);
    OKButton = new QPushButton(tr("&OK"), Bevel1);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setToolTip(tr("Close the view notes window."));
    OKButton->setStatusTip(OKButton->toolTip());
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout(Bevel1);
    bottom->addWidget(PrintButton);
    bottom->addStretch(1);
    bottom->addWidget(OKButton);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Bevel2);
    layout->addWidget(NotesView, 1);
    layout->addWidget(Bevel1);
    layout->addWidget(StatusBar1);

    // The fields start empty; setNotes must be called after construction to fill them.
    FormCreate();
}

void TViewNotesForm::FormCreate() {
    setMinimumSize(480, 420);
    resize(560, 460);
    CL_Name->Clear();
    PR_Name->Clear();
    NotesView->clear();
}

void TViewNotesForm::setNotes(const QString& clientName, const QString& projectName, const QString& notes) {
    // The copies are kept so that printing builds its input from these values, not from the
    // widgets.
    clientName_ = clientName;
    projectName_ = projectName;
    notes_ = notes;
    CL_Name->setText(clientName);
    PR_Name->setText(projectName);
    NotesView->setPlainText(notes);
}

void TViewNotesForm::PrintButtonClick() {
    // PreviewReport reports its own errors and shows nothing when the user cancels, so no handling
    // is needed here.
    PreviewReport(this, reportsFolder_, QString::fromLatin1(kNotesTemplate),
                  notesReportInput(clientName_, projectName_, notes_));
}

bool TViewNotesForm::event(QEvent* event) {
    // Status tips are handled here and shown in StatusBar1; returning true stops them from
    // reaching the parent. All other events go to QDialog.
    if (event->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void ShowNotes(const QString& clientName, const QString& projectName, const QString& notes,
               const QString& reportsFolder, QWidget* parent) {
    // The form lives on the stack and is destroyed once the modal run returns.
    TViewNotesForm form(reportsFolder, parent);
    form.setNotes(clientName, projectName, notes);
    ExecModal(form);
}
