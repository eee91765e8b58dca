/*
 * Hosts the Charts page: a toolbar, a search box for the days, quick ranges, client and billable
 * filter, and a stack that shows either the summary with three chart views or a message. Changes
 * of criteria go through Refresh, which checks the range, opens a new database reader and starts a
 * Job that reads the aggregates off the GUI thread. Only the finish of the job still held in job_
 * reaches Draw, which builds the charts, keeps each bar's link and emits chartsDrawn. Bar clicks
 * turn into timesheetsRequested through those links. Save, copy and print act on the chart whose
 * menu is open, the one under the mouse, or the whole panel.
 */
#include "chartspage.h"

#include "core/data/datamodule.h"
#include "core/maintenance/maintenancestate.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/charts/chartoutput.h"
#include "gui/common/actions.h"
#include "gui/common/criteriaboxes.h"
#include "gui/common/helptopics.h"
#include "gui/common/images.h"
#include "gui/common/job.h"
#include "gui/common/modal.h"
#include "gui/reports/errorindicator.h"
#include "gui/tree/projecttreeform.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <SQLiteCpp/Database.h>

namespace {

// A day in the user's date format, through the date-time conversion the formats expect.
QString dateText(QDate day) {
    return UserFormats::current().formatDate(datetime::fromDate(day));
}

} // namespace

TChartsPage::TChartsPage(const QString& tableName, QWidget* parent, TdmData& dataModule)
    : TUserControl(tableName, parent), data_(dataModule) {
    setObjectName(QStringLiteral("ChartsPage"));
    setProperty("helpContext", helptopic::kChartsPage);
    // Each part adds itself to contentLayout, so this order is the page's order from top to
    // bottom: toolbar, search box, charts.
    createActions();
    createSearchBox();
    createCharts();
    // A restore or repair may have put other files in place: the reader opened before maintenance
    // still sees the old ones, so the charts are read afresh on a new reader. This also supersedes
    // the run the job would restart on its old reader.
    connect(&MaintenanceState::instance(), &MaintenanceState::runningChanged, this, [this](bool running) {
        // Only the end of maintenance reads again; its start changes nothing here.
        if (!running)
            Refresh();
    });
}

TChartsPage::~TChartsPage() = default;

void TChartsPage::createActions() {
    RefreshAction = MakeAction(this, "RefreshChartsAction", tr("&Refresh"), tr("Read the charts again."));
    RefreshAction->setIcon(ActionImage(QStringLiteral("ResetAction")));
    SaveChartAction =
        MakeAction(this, "SaveChartAction", tr("&Save Chart As..."),
                   tr("Save the chart under the mouse, or the whole page, as a PNG or SVG file."));
    SaveChartAction->setIcon(ActionImage(QStringLiteral("ExportAction")));
    CopyChartAction = MakeAction(this, "CopyChartAction", tr("&Copy Chart"),
                                 tr("Copy the chart under the mouse, or the whole page, as an image."));
    CopyChartAction->setIcon(ActionImage(QStringLiteral("EditAction")));
    PrintAction = MakeAction(this, "PrintAction", tr("&Print"),
                             tr("Print the chart under the mouse, or the whole page."));
    connect(RefreshAction, &QAction::triggered, this, &TChartsPage::Refresh);
    connect(SaveChartAction, &QAction::triggered, this, &TChartsPage::SaveChartAs);
    connect(CopyChartAction, &QAction::triggered, this, &TChartsPage::CopyChart);
    connect(PrintAction, &QAction::triggered, this, &TChartsPage::PrintChart);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->addAction(RefreshAction);
    ToolBar1->addSeparator();
    ToolBar1->addActions({SaveChartAction, CopyChartAction, PrintAction});
    contentLayout()->addWidget(ToolBar1);
}

void TChartsPage::createSearchBox() {
    SearchBox = new QGroupBox(tr("Search"), this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    QFont bold = SearchBox->font();
    bold.setBold(true);
    SearchBox->setFont(bold);
    auto* grid = new QGridLayout(SearchBox);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    StartDate = new TDateBox(tr("Select Start Date"), SearchBox);
    StartDate->setObjectName(QStringLiteral("StartDate"));
    EndDate = new TDateBox(tr("Select End Date"), SearchBox);
    EndDate->setObjectName(QStringLiteral("EndDate"));
    RangeError = new TErrorIndicator(SearchBox);
    RangeError->setObjectName(QStringLiteral("RangeError"));
    grid->addWidget(new QLabel(tr("Start Date:"), SearchBox), 0, 0);
    grid->addWidget(StartDate, 0, 1);
    grid->addWidget(new QLabel(tr("End Date:"), SearchBox), 0, 2);
    grid->addWidget(EndDate, 0, 3);
    grid->addWidget(RangeError, 0, 4);

    auto* quick = new QHBoxLayout;
    // The captions are only marked for translation here and translated by tr when each button is
    // made.
    const struct {
        const char* caption;
        charts::QuickRange range;
    } choices[] = {
        {QT_TR_NOOP("This week"), charts::QuickRange::ThisWeek},
        {QT_TR_NOOP("Last week"), charts::QuickRange::LastWeek},
        {QT_TR_NOOP("This month"), charts::QuickRange::ThisMonth},
        {QT_TR_NOOP("Last month"), charts::QuickRange::LastMonth},
        {QT_TR_NOOP("This year"), charts::QuickRange::ThisYear},
    };
    for (const auto& choice : choices) {
        auto* button = new QPushButton(tr(choice.caption), SearchBox);
        button->setAutoDefault(false);
        // The range is copied out of the table so the click handler captures it by value.
        const charts::QuickRange range = choice.range;
        connect(button, &QPushButton::clicked, this, [this, range] {
            // The range is worked out at click time from the clock's today and the locale's first
            // day of the week, so "This week" starts on that day.
            const charts::DayRange days = charts::quickRange(range, datetime::toDate(Clock::current().now()),
                                                             UserFormats::current().locale.firstDayOfWeek());
            // SetRange fills both boxes and then reads once, not once per box.
            SetRange(days.first, days.last);
        });
        QuickRangeButtons << button;
        quick->addWidget(button);
    }
    quick->addStretch(1);
    grid->addLayout(quick, 1, 1, 1, 4);

    ClientName = new TButtonEdit(SearchBox);
    ClientName->setObjectName(QStringLiteral("ClientName"));
    ClientName->setPlaceholderText(tr("Every client"));
    grid->addWidget(new QLabel(tr("Client:"), SearchBox), 2, 0);
    grid->addWidget(ClientName, 2, 1);
    BillableOnly = new QCheckBox(tr("Billable only"), SearchBox);
    BillableOnly->setObjectName(QStringLiteral("BillableOnly"));
    grid->addWidget(BillableOnly, 2, 3);
    grid->setColumnStretch(5, 1);

    connect(ClientName, &TButtonEdit::clickBtn, this, &TChartsPage::ClientNameClickBtn);
    // Typing over a choice undoes it; an empty box stands for every client.
    connect(ClientName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typed text drops the chosen key and name. Non-empty text reads nothing, but the next
        // read from another box is for every client, since the key is gone.
        ClientKey.clear();
        clientName_.clear();
        if (text.isEmpty())
            Refresh();
    });
    for (TDateBox* box : {StartDate, EndDate})
        connect(box, &QLineEdit::textChanged, this, [this] {
            // While SetRange fills the boxes, each box's change is ignored; SetRange reads once
            // itself afterwards.
            if (!settingRange_)
                Refresh();
        });
    connect(BillableOnly, &QCheckBox::toggled, this, &TChartsPage::Refresh);

    // Plain text in the boxes, the caption alone in bold.
    QFont plain = bold;
    plain.setBold(false);
    // The search is recursive and catches only the children made so far, so a widget added to the
    // box after this line keeps the bold font.
    for (QWidget* child : SearchBox->findChildren<QWidget*>())
        child->setFont(plain);
    contentLayout()->addWidget(SearchBox);
}

QChartView* TChartsPage::newChartView() {
    // The panel is the parent, so drawing the panel for output includes the view.
    auto* view = new QChartView(ChartPanel);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(200, 160);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        QMenu menu(this);
        menu.addActions({SaveChartAction, CopyChartAction, PrintAction});
        // menu.exec blocks until the menu closes, so while it is open an action run from it finds
        // this view through OutputTarget. Clearing it afterwards lets the toolbar go by the mouse
        // again.
        contextTarget_ = view;
        menu.exec(view->mapToGlobal(at));
        contextTarget_ = nullptr;
    });
    return view;
}

void TChartsPage::createCharts() {
    ChartStack = new QStackedWidget(this);
    ChartPanel = new QWidget(ChartStack);
    ChartPanel->setObjectName(QStringLiteral("ChartPanel"));
    ChartPanel->setAutoFillBackground(true);
    auto* panel = new QVBoxLayout(ChartPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    SummaryLabel = new QLabel(ChartPanel);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SummaryLabel->setContentsMargins(6, 4, 6, 4);
    QFont summaryFont = SummaryLabel->font();
    summaryFont.setBold(true);
    SummaryLabel->setFont(summaryFont);
    panel->addWidget(SummaryLabel);
    PeriodView = newChartView();
    PeriodView->setObjectName(QStringLiteral("PeriodView"));
    panel->addWidget(PeriodView, 2);
    auto* groups = new QHBoxLayout;
    ClientView = newChartView();
    ClientView->setObjectName(QStringLiteral("ClientView"));
    ProjectView = newChartView();
    ProjectView->setObjectName(QStringLiteral("ProjectView"));
    groups->addWidget(ClientView, 1);
    groups->addWidget(ProjectView, 1);
    panel->addLayout(groups, 3);
    ChartStack->addWidget(ChartPanel);

    MessageLabel = new QLabel(ChartStack);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setWordWrap(true);
    ChartStack->addWidget(MessageLabel);
    // The message side shows first, until the first figures are drawn.
    ChartStack->setCurrentWidget(MessageLabel);
    contentLayout()->addWidget(ChartStack, 1);
}

void TChartsPage::InitControl() {
    // The opening range is this month, with Monday passed as the first day of the week; the quick
    // buttons pass the locale's instead.
    const charts::DayRange month = charts::quickRange(charts::QuickRange::ThisMonth,
                                                      datetime::toDate(Clock::current().now()), Qt::Monday);
    SetRange(month.first, month.last);
}

charts::ChartCriteria TChartsPage::Criteria() const {
    charts::ChartCriteria criteria;
    // An empty date box leaves that end of the criteria as a default, invalid date, which Refresh
    // then turns away.
    if (StartDate->date())
        criteria.start = datetime::toDate(*StartDate->date());
    if (EndDate->date())
        criteria.end = datetime::toDate(*EndDate->date());
    criteria.clientKey = ClientKey;
    criteria.billableOnly = BillableOnly->isChecked();
    return criteria;
}

void TChartsPage::SetRange(QDate first, QDate last) {
    // The flag brackets both setDate calls so the boxes' change handlers read nothing in between.
    settingRange_ = true;
    StartDate->setDate(datetime::fromDate(first));
    EndDate->setDate(datetime::fromDate(last));
    settingRange_ = false;
    Refresh();
}

void TChartsPage::SetClient(const QString& key, const QString& name) {
    ClientKey = key;
    // An empty key always clears the name, so the box never shows a client that the criteria don't
    // hold.
    clientName_ = key.isEmpty() ? QString() : name;
    ClientName->setText(clientName_);
    Refresh();
}

void TChartsPage::ClientNameClickBtn() {
    TProjectTree dialog(data_, this);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    // Only the client of the pick is kept; a picked project stands for its client.
    SetClient(dialog.pick().clientKey, dialog.pick().clientName);
}

void TChartsPage::Refresh() {
    // Whatever is under way is superseded: its figures are never drawn.
    if (job_) {
        // The old job is taken out of job_ first, so its finish handler sees it is no longer
        // current and draws nothing. A running job is handed to the page, cancelled and deleted
        // once it finishes; a finished one is deleted at once.
        Job* old = job_.release();
        if (old->isRunning()) {
            old->setParent(this);
            old->cancel();
            connect(old, &Job::finished, old, &QObject::deleteLater);
        } else {
            delete old;
        }
    }
    const charts::ChartCriteria criteria = Criteria();
    // The end-before-start check applies only when both dates are valid. It marks the box and
    // shows the status but leaves the charts or message on screen as they were.
    if (criteria.start.isValid() && criteria.end.isValid() && criteria.end < criteria.start) {
        RangeError->setError(tr("The end date is before the start date."));
        ShowStatus(RangeError->message());
        emit chartsDrawn();
        return;
    }
    RangeError->clearError();
    // Whatever the range check turns away, such as an empty box, shows the request for both days
    // in place of the charts.
    if (!charts::isValidRange(criteria)) {
        showMessage(tr("Choose the first and the last day of the charts."));
        emit chartsDrawn();
        return;
    }
    std::shared_ptr<SQLite::Database> reader;
    try {
        // Each read gets a new reader, so it sees the files in place now; a failure to open shows
        // its text as the message.
        reader = data_.MainDB.openReader();
    } catch (const std::exception& error) {
        showMessage(QString::fromUtf8(error.what()));
        emit chartsDrawn();
        return;
    }
    // The folder, criteria and first day are copied into the job, so the job never reaches into
    // the page or the formats from its thread.
    const QString folder = data_.MainDB.folder();
    const Qt::DayOfWeek firstDay = UserFormats::current().locale.firstDayOfWeek();
    // The result is shared between the job, which fills it, and the finish handler, which reads
    // it.
    auto result = std::make_shared<std::optional<charts::ChartData>>();
    job_ = std::make_unique<Job>([reader, folder, criteria, firstDay, result](JobControl& control) {
        *result = charts::readChartData(*reader, folder, criteria, firstDay, &control.cancelFlag());
    });
    Job* job = job_.get();
    connect(job, &Job::finished, this, [this, job, result] {
        // A job that is no longer job_ has been superseded: its figures and errors are dropped
        // without a signal.
        if (job != job_.get())
            return; // superseded
        if (job->error()) {
            showMessage(job->errorText());
        } else if (*result) {
            // Draw emits chartsDrawn itself, hence the return.
            Draw(**result);
            return;
        }
        emit chartsDrawn();
    });
    job->setGivesWayToMaintenance(true);
    ShowStatus(tr("Reading the charts..."));
    // A message about other criteria would mislead meanwhile; charts stay until the new ones come.
    if (ChartStack->currentWidget() == MessageLabel)
        MessageLabel->setText(tr("Reading the charts..."));
    job->start();
}

bool TChartsPage::IsReading() const {
    return job_ && job_->isRunning();
}

void TChartsPage::WaitForCharts() {
    // Only the job now in job_ is waited on; a superseded one is not.
    if (job_)
        job_->waitForFinished();
}

void TChartsPage::showMessage(const QString& text) {
    MessageLabel->setText(text);
    ChartStack->setCurrentWidget(MessageLabel);
    // The status line is cleared, since the message now says what matters.
    ShowStatus(QString());
}

void TChartsPage::setChart(QChartView* view, BuiltChart built) {
    // The view lets go of the old chart when given a new one, so it is deleted here after the
    // swap. Its bar series and their click connections go with it.
    QChart* old = view->chart();
    view->setChart(built.chart);
    delete old;
    // Every bar series of the new chart reports clicks with this view, so BarClicked picks the
    // right list of links.
    for (QAbstractSeries* series : built.chart->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            connect(bars, &QAbstractBarSeries::clicked, this,
                    [this, view](int index, QBarSet*) { BarClicked(view, index); });
    // Any view other than the period and client views is taken as the project view.
    if (view == PeriodView)
        periodLinks_ = std::move(built.links);
    else if (view == ClientView)
        clientLinks_ = std::move(built.links);
    else
        projectLinks_ = std::move(built.links);
}

void TChartsPage::Draw(const charts::ChartData& figures) {
    // The figures are kept even when they have no rows, so Shown reflects the latest draw.
    shown_ = figures;
    const UserFormats& formats = UserFormats::current();
    // With no rows, the message names the range and the summary is cleared. The old charts stay in
    // their views but hidden behind the message.
    if (figures.totals.rowCount == 0) {
        showMessage(tr("No timesheets between %1 and %2.")
                        .arg(dateText(figures.criteria.start), dateText(figures.criteria.end)));
        SummaryLabel->clear();
        emit chartsDrawn();
        return;
    }
    setChart(PeriodView, buildPeriodChart(figures, clientName_, formats));
    setChart(ClientView, buildClientChart(figures, formats));
    setChart(ProjectView, buildProjectChart(figures, clientName_, formats));
    SummaryLabel->setText(summaryText(figures.totals, formats));
    ChartStack->setCurrentWidget(ChartPanel);
    // The row count is capped at INT_MAX because %n takes an int; 3 rows read "3 timesheet(s)
    // between ...".
    ShowStatus(tr("%n timesheet(s) between %1 and %2.", nullptr,
                  int(std::min<qint64>(figures.totals.rowCount, INT_MAX)))
                   .arg(dateText(figures.criteria.start), dateText(figures.criteria.end)));
    emit chartsDrawn();
}

std::optional<TimesheetLink> TChartsPage::LinkOf(QChartView* view, int index) const {
    // Same mapping as setChart: anything not the period or client view reads the project links.
    const auto& links = view == PeriodView ? periodLinks_ : view == ClientView ? clientLinks_ : projectLinks_;
    // A negative index or one past the end gives none, as do the entries stored for "Other".
    if (index < 0 || std::size_t(index) >= links.size())
        return std::nullopt;
    return links[std::size_t(index)];
}

void TChartsPage::BarClicked(QChartView* view, int index) {
    if (const std::optional<TimesheetLink> link = LinkOf(view, index))
        emit timesheetsRequested(*link);
}

QWidget* TChartsPage::OutputTarget() const {
    if (contextTarget_)
        return contextTarget_;
    // The first visible view that has the mouse inside it wins; with the mouse outside all three,
    // the whole panel is used.
    for (QChartView* view : {PeriodView, ClientView, ProjectView})
        if (view->isVisible() && view->rect().contains(view->mapFromGlobal(QCursor::pos())))
            return view;
    return ChartPanel;
}

QString TChartsPage::outputTitle(QWidget* target) const {
    // A chart view is titled by its chart; the panel, or a view without a chart, is titled
    // "Charts".
    if (auto* view = qobject_cast<QChartView*>(target); view && view->chart())
        return view->chart()->title();
    return tr("Charts");
}

void TChartsPage::SaveChartAs() {
    // Output is only made while the charts are shown; over a message, each output command does
    // nothing.
    if (ChartStack->currentWidget() != ChartPanel)
        return;
    QWidget* target = OutputTarget();
    chartoutput::saveAs(*target, outputTitle(target), this);
}

void TChartsPage::CopyChart() {
    if (ChartStack->currentWidget() != ChartPanel)
        return;
    chartoutput::copy(*OutputTarget());
}

void TChartsPage::PrintChart() {
    if (ChartStack->currentWidget() != ChartPanel)
        return;
    QWidget* target = OutputTarget();
    chartoutput::print(*target, outputTitle(target), this);
}
