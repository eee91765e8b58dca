/*
 * Shows a dialog that collects a client or project chosen from the project tree, a start and end
 * date and a billable flag, checks them and previews the custom timesheet report. The tree choice
 * sets the client and project keys the report input is built from; the name boxes only display it.
 * Validate marks each bad field with its indicator, and PrintButtonClick goes on only when it
 * passes, sending kNoEndDate to the query when no end date is given. Hints set on the fields
 * appear in the dialog's own status bar through event().
 */
#include "customtimesheet.h"

#include "core/data/datamodule.h"
#include "core/reports/reportcatalog.h"
#include "core/reports/timesheetreport.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/common/criteriaboxes.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/common/zullabel.h"
#include "gui/reports/errorindicator.h"
#include "gui/reports/reportrunner.h"
#include "gui/tree/projecttreeform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace {

QGroupBox* makeGroup(const QString& caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    // The second rule resets the group's children, since a style sheet on a group box otherwise
    // gives the bold navy look to every widget inside.
    group->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: navy; }"
                                        "QGroupBox * { font-weight: normal; color: palette(text); }"));
    return group;
}

void setHint(QWidget* widget, const QString& hint) {
    // The status tip reaches event() below, which shows it in the dialog's status bar.
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// Far enough ahead that no timesheet starts after it: an empty end date sets no upper bound.
const TDateTime kNoEndDate = datetime::encode(9999, 12, 31);

} // namespace

TCustomTimesheetForm::TCustomTimesheetForm(TdmData& database, const QString& reportsFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), data_(database),
      reportsFolder_(reportsFolder) {
    setObjectName(QStringLiteral("CustomTimesheetForm"));
    setWindowTitle(tr("Custom Timesheet Report"));

    GroupBox4 = makeGroup(tr("Client / Parent Project Details"), this);
    Label4 = new QLabel(tr("Client:"), GroupBox4);
    CL_Name = new TButtonEdit(GroupBox4);
    CL_Name->setObjectName(QStringLiteral("CL_Name"));
    CL_Name->setReadOnly(true); // only a choice from the tree gives the report its client key
    setHint(CL_Name, tr("Name of client."));
    connect(CL_Name, &TButtonEdit::clickBtn, this, &TCustomTimesheetForm::CL_NameClickBtn);
    Label4->setBuddy(CL_Name);
    ClientIndicator = new TErrorIndicator(GroupBox4);
    Label6 = new QLabel(tr("Project:"), GroupBox4);
    PR_Name = new TZulLabel(GroupBox4);
    PR_Name->setObjectName(QStringLiteral("PR_Name"));
    QFont bold = PR_Name->font();
    bold.setBold(true);
    PR_Name->setFont(bold);
    PR_Name->setWordWrap(true);
    setHint(PR_Name, tr("Name of project."));
    auto* clientGrid = new QGridLayout(GroupBox4);
    clientGrid->addWidget(Label4, 0, 0);
    clientGrid->addWidget(CL_Name, 0, 1);
    clientGrid->addWidget(ClientIndicator, 0, 2);
    clientGrid->addWidget(Label6, 1, 0);
    // The project name spans the indicator column too, so long names wrap under it.
    clientGrid->addWidget(PR_Name, 1, 1, 1, 2);
    clientGrid->setColumnStretch(1, 1);

    GroupBox1 = makeGroup(tr("Start Date / Billing Details"), this);
    Label1 = new QLabel(tr("Beginning Start Date:"), GroupBox1);
    TS_StartDate = new TDateBox(tr("Select Timesheet Start Date"), GroupBox1);
    TS_StartDate->setObjectName(QStringLiteral("TS_StartDate"));
    setHint(TS_StartDate, tr("Start Date of timesheets."));
    StartDateIndicator = new TErrorIndicator(GroupBox1);
    Label2 = new QLabel(tr("Endiing Start Date:"), GroupBox1);
    TS_EndDate = new TDateBox(tr("Select Timesheet End Date"), GroupBox1);
    TS_EndDate->setObjectName(QStringLiteral("TS_EndDate"));
    setHint(TS_EndDate, tr("End Date of timesheets."));
    Label3 = new QLabel(tr("Billable:"), GroupBox1);
    TS_Billable = new QCheckBox(tr("(Yes/No)"), GroupBox1);
    TS_Billable->setObjectName(QStringLiteral("TS_Billable"));
    Label1->setBuddy(TS_StartDate);
    Label2->setBuddy(TS_EndDate);
    auto* dateGrid = new QGridLayout(GroupBox1);
    dateGrid->addWidget(Label1, 0, 0);
    dateGrid->addWidget(TS_StartDate, 0, 1);
    dateGrid->addWidget(StartDateIndicator, 0, 2);
    dateGrid->addWidget(Label2, 1, 0);
    dateGrid->addWidget(TS_EndDate, 1, 1);
    dateGrid->addWidget(Label3, 2, 0);
    dateGrid->addWidget(TS_Billable, 2, 1);
    dateGrid->setColumnStretch(1, 1);

    PrintButton = new QPushButton(tr("&Print"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setDefault(true);
    connect(PrintButton, &QPushButton::clicked, this, &TCustomTimesheetForm::PrintButtonClick);
    CancelButton = new QPushButton(tr("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Without this Cancel would take Enter while it has focus; Print stays the only default
    // button.
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(PrintButton);
    buttons->addWidget(CancelButton);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox4);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CL_Name->setMinimumWidth(260);

    FormCreate();
}

void TCustomTimesheetForm::FormCreate() {
    setProperty("helpContext", kHelpContext);
    // Defaults: no start date, today as end date, billable checked, and no client or project
    // chosen.
    TS_StartDate->setDate(std::nullopt);
    TS_EndDate->setDate(Clock::current().now());
    TS_Billable->setChecked(true);
    PR_Name->Clear();
    ClientKey.clear();
    ProjectKey.clear();
}

void TCustomTimesheetForm::CL_NameClickBtn() {
    TProjectTree dialog(data_, this);
    // Cancelling or accepting an empty pick leaves the earlier choice and boxes as they were.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.pick().isEmpty())
        return;
    const TreePick& pick = dialog.pick();
    ClientKey = pick.clientKey;
    ProjectKey = pick.projectKey;
    CL_Name->setText(pick.clientName);
    // A client-only pick clears any project name left from an earlier choice.
    if (ProjectKey.isEmpty())
        PR_Name->Clear();
    else
        PR_Name->setText(pick.projectName);
    // Re-checks only once the client mark is showing, so a new choice can clear it; the same call
    // also re-marks the start date.
    if (ClientIndicator->hasError())
        Validate();
}

bool TCustomTimesheetForm::Validate() {
    const auto mark = [](TErrorIndicator* indicator, const std::optional<QString>& error) {
        if (error)
            indicator->setError(*error);
        else
            indicator->clearError();
        return !error;
    };
    // Both checks are stored before the &&, so both indicators are updated even when the first
    // fails.
    const bool startValid =
        mark(StartDateIndicator,
             checkReportStartDate(TS_StartDate->date(), TS_EndDate->date(), Clock::current().now()));
    const bool clientValid = mark(ClientIndicator, checkReportClient(CL_Name->text()));
    return startValid && clientValid;
}

void TCustomTimesheetForm::PrintButtonClick() {
    if (!Validate())
        return;
    try {
        CustomTimesheetChoice choice;
        choice.clientKey = ClientKey;
        choice.projectKey = ProjectKey;
        choice.startDate = *TS_StartDate->date();
        // Example: an empty end box sends kNoEndDate as the end, so the query has no upper bound
        // on start dates.
        choice.endDate = TS_EndDate->date().value_or(kNoEndDate);
        choice.billable = TS_Billable->isChecked();
        ReportInput input = customTimesheetReportInput(data_, choice, UserFormats::current());
        // The report then prints an empty end date instead of kNoEndDate.
        if (!TS_EndDate->date())
            input.variables.insert(QStringLiteral("EndDate"), QString());
        PreviewReport(this, reportsFolder_, QString::fromLatin1(kCustomTimesheetTemplate), std::move(input));
    } catch (const std::exception& error) {
        // Failures while building or previewing the report are reported and leave the dialog open.
        ReportException(error);
    }
}

bool TCustomTimesheetForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        // Handled here so the tip stops at the dialog's own status bar.
        return true;
    }
    return QDialog::event(event);
}
