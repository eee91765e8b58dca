/*
 * Builds the timesheet editor over an EditedTimesheet. It holds client and project, start date and
 * time side by side, duration and pause, an end label, rate, billable flag, an amount label, a
 * hidden invoice number label and notes. Leaving the duration or pause box has the record
 * recompute, after which markEnd flags an end before the start. AfterLoad runs the same check for
 * each loaded record.
 */
#include "gui/editors/timesheetform.h"

#include "core/editors/editedkinds.h"
#include "gui/common/amountedit.h"
#include "gui/common/prompter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

TEditTimesheet::TEditTimesheet(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent)
    : TEditForm(dataModule, options, parent, std::make_unique<EditedTimesheet>(dataModule), "EditTimesheet",
                8) {
    EditedRecord& r = record();
    const ClientProjectGroup clientProject =
        addClientProjectGroup("PR_Name", QStringLiteral("PR_Name"), [this] { CL_NameClickBtn(); });
    CL_Name = clientProject.client;
    PR_Name = clientProject.project;

    QGroupBox* times = addGroup(tr("Time Details"));
    TS_StartDate = new QDateEdit(this);
    TS_StartDate->setObjectName(QStringLiteral("TS_StartDate"));
    TS_StartTime = new QTimeEdit(this);
    TS_StartTime->setObjectName(QStringLiteral("TS_StartTime"));
    // Date and time share one row through a container without margins; the date's stretch of 1
    // gives it the spare width.
    auto* start = new QWidget(this);
    auto* startLayout = new QHBoxLayout(start);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->addWidget(TS_StartDate, 1);
    startLayout->addWidget(TS_StartTime);
    addRow(times, tr("Start Date:"), start);
    addControl(bindDateEdit(r, QStringLiteral("TS_StartDate"), TS_StartDate));
    // The two boxes share a row but remain two controls over two separate fields.
    addControl(bindTimeEdit(r, QStringLiteral("TS_StartTime"), TS_StartTime));
    const auto period = [&](QTimeEdit*& edit, const char* field, const QString& label) {
        edit = new QTimeEdit(this);
        edit->setObjectName(QString::fromLatin1(field));
        addRow(times, label, edit);
        addControl(bindTimeEdit(r, QString::fromLatin1(field), edit));
        // editingFinished fires when the box loses focus or Enter is pressed, so the recompute
        // runs once per edit rather than per keystroke, for both duration and pause.
        connect(edit, &QTimeEdit::editingFinished, this, &TEditTimesheet::TS_TotalDurationExit);
    };
    period(TS_TotalDuration, "TS_TotalDuration", tr("Duration:"));
    period(TS_TotalPause, "TS_TotalPause", tr("Pause:"));
    TS_EndDateTime = makeBoldLabel("TS_EndDateTime");
    addRow(times, tr("End Date:"), TS_EndDateTime);
    addControl(bindLabel(r, QStringLiteral("TS_EndDateTime"), TS_EndDateTime));

    QGroupBox* details = addGroup(tr("Timesheet Details"));
    TS_Rate = new TAmountEdit(this);
    TS_Rate->setObjectName(QStringLiteral("TS_Rate"));
    addRow(details, tr("Rate:"), TS_Rate);
    // The rate box, the record's rate and the amount stay in step.
    addControl(bindAmountEdit(r, QStringLiteral("TS_Rate"), TS_Rate,
                              [this](TAmountEdit& edit) { timesheet().SetRate(edit.value()); }),
               tr("Transaction amount."));
    DBCheckBox1 = new QCheckBox(tr("(Yes/No)"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    addRow(details, tr("Billable:"), DBCheckBox1);
    addControl(bindCheckBox(r, QStringLiteral("TS_Billable"), DBCheckBox1));
    DBText3 = makeBoldLabel("DBText3");
    addRow(details, tr("Amount:"), DBText3);
    addControl(bindLabel(r, QStringLiteral("TS_TotalAmount"), DBText3));
    // The label is hidden but still bound, so show keeps the invoice number in it along with the
    // other controls.
    DBText1 = new QLabel(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->hide();
    addControl(bindLabel(r, QStringLiteral("TS_InvoiceNo"), DBText1));

    DBMemo1 = addMemoGroup(tr("Notes"), "DBMemo1", QStringLiteral("TS_Notes"), 80);

    FormCreate();
}

EditedTimesheet& TEditTimesheet::timesheet() const {
    return static_cast<EditedTimesheet&>(record());
}

void TEditTimesheet::CL_NameClickBtn() {
    // Only a project can be chosen here; the dialog refuses a client.
    const std::shared_ptr<TProject> project = PickFromTree(QStringLiteral("Timesheet")).project();
    // A cancelled dialog, or a pick without a project, changes nothing.
    if (!project)
        return;
    // PickProject may throw; the error is reported to the user instead of escaping the slot.
    try {
        timesheet().PickProject(*project);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void TEditTimesheet::AfterLoad() {
    markEnd();
}

void TEditTimesheet::TS_TotalDurationExit() {
    // In view mode the record is not asked to recompute, and the end indicator is left as it is.
    if (Mode == emView)
        return;
    // The record recomputes first, so markEnd checks the new end.
    timesheet().TS_TotalDurationExit();
    markEnd();
}

void TEditTimesheet::markEnd() {
    // An empty message clears the indicator on TS_EndDateTime; otherwise the end-before-start
    // message is shown there.
    showIndicator(QStringLiteral("TS_EndDateTime"),
                  timesheet().EndBeforeStart() ? EditedTimesheet::endBeforeStartMessage() : QString());
}
