// The main window's pages: the button bar that opens them, one tab per open page, and the caption
// panel that follows the active tab and closes list pages.
#include "mainform.h"

#include "core/settings/globaloptions.h"
#include "gui/app/shellcommands.h"
#include "gui/app/trayicon.h"
#include "gui/charts/chartspage.h"
#include "gui/common/actions.h"
#include "gui/common/captionpanel.h"
#include "gui/common/images.h"
#include "gui/common/prompter.h"
#include "gui/lists/listpages.h"
#include "gui/timer/awayguard.h"
#include "gui/timer/idlesources.h"
#include "gui/timer/timercontrol.h"

#include <QAction>
#include <QLabel>

#include <QTabWidget>
#include <QToolBar>

namespace {

// actionName is the key that createPage dispatches on, and caption is the untranslated source
// text. tableName goes to the page, and hint is null for every entry except Charts.
struct PageEntry {
    const char* actionName;
    const char* caption;
    const char* tableName;
    const char* hint = nullptr;
};

// In the order of the button bar.
const PageEntry kPages[] = {
    {"TimerPage", QT_TRANSLATE_NOOP("TMainForm", "Timer"), "Timesheet"},
    {"ClientPage", QT_TRANSLATE_NOOP("TMainForm", "Clients"), "Client"},
    {"ProjectPage", QT_TRANSLATE_NOOP("TMainForm", "Projects"), "Project"},
    {"TimesheetPage", QT_TRANSLATE_NOOP("TMainForm", "Timesheets"), "Timesheet"},
    {"AccountPage", QT_TRANSLATE_NOOP("TMainForm", "DRs/CRs"), "Account"},
    {"VehiclePage", QT_TRANSLATE_NOOP("TMainForm", "Vehicles"), "Vehicle"},
    {"ChartsPage", QT_TRANSLATE_NOOP("TMainForm", "Charts"), "Timesheet",
     QT_TRANSLATE_NOOP("TMainForm", "View charts of hours and amounts.")},
};

// Compares the given caption with each entry's source text, not its translation, and returns null
// when none matches; createPage then makes no page.
const PageEntry* findPage(const QString& caption) {
    for (const PageEntry& entry : kPages)
        if (caption == QLatin1String(entry.caption))
            return &entry;
    return nullptr;
}

} // namespace

// Builds one action per kPages entry in array order, so the buttons follow that order and
// PageActions holds the same order.
void TMainForm::setUpPageActions() {
    ButtonBar = new QToolBar(tr("Horalyn Menu"), this);
    ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    ButtonBar->setOrientation(Qt::Vertical);
    ButtonBar->setMovable(false);
    ButtonBar->setFloatable(false);
    ButtonBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ButtonBar->setIconSize(QSize(24, 24));
    ButtonBar->setFixedWidth(150);
    auto* title = new QLabel(tr("Horalyn Menu"), ButtonBar);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 4px; }"));
    ButtonBar->addWidget(title);
    for (const PageEntry& entry : kPages) {
        // Translated once; the same text names the action, picks the icon, and is captured by the
        // button's lambda as the caption that OpenPage looks up.
        const QString caption = tr(entry.caption);
        QAction* action =
            MakeAction(this, entry.actionName, caption, entry.hint ? tr(entry.hint) : QString());
        action->setIcon(PageImage(caption));
        connect(action, &QAction::triggered, this, [this, caption] { OpenPage(caption); });
        PageActions << action;
        ButtonBar->addAction(action);
        // widgetForAction may return null, so the minimum size is set only when a button widget
        // exists.
        if (QWidget* button = ButtonBar->widgetForAction(action))
            button->setMinimumSize(60, 40);
    }
    addToolBar(Qt::LeftToolBarArea, ButtonBar);
    // The Charts page is also on the tool bar, before its closing Exit.
    if (auto* toolBar = findChild<QToolBar*>(QStringLiteral("ToolBar1"), Qt::FindDirectChildrenOnly)) {
        // The last action is Charts only because kPages ends with it; reordering the array changes
        // what lands here.
        QAction* charts = PageActions.constLast();
        const QList<QAction*> tools = toolBar->actions();
        const qsizetype exit = tools.indexOf(CloseExit);
        // With tools [A, Sep, Exit], where Exit is at 2 and tools[1] is a separator, `before` is
        // that separator and the result is [A, NewSep, Charts, Sep, Exit]. With Exit missing
        // (indexOf gives -1) or no separator before it, `before` is null and both are appended at
        // the end.
        QAction* before = exit > 0 && tools.at(exit - 1)->isSeparator() ? tools.at(exit - 1) : nullptr;
        toolBar->insertSeparator(before);
        toolBar->insertAction(before, charts);
    }
}

void TMainForm::OpenPage(const QString& caption) {
    // Tabs are matched by their text, so each caption gets at most one tab and a second request
    // just switches to it.
    for (int i = 0; i < PageControl->count(); ++i) {
        if (PageControl->tabText(i) == caption) {
            PageControl->setCurrentIndex(i);
            // Called directly because setCurrentIndex emits no currentChanged when the tab is
            // already current.
            PageControlChange();
            return;
        }
    }
    QWidget* page = nullptr;
    // A creation failure is reported and leaves the tab set as it was.
    try {
        page = createPage(caption);
    } catch (const std::exception& error) {
        ReportException(error);
    }
    if (!page)
        return;
    PageControl->setCurrentIndex(PageControl->addTab(page, PageImage(caption), caption));
    PageControlChange();
}

QWidget* TMainForm::createPage(const QString& caption) {
    const PageEntry* entry = findPage(caption);
    // Without options, which are absent only when start-up failed, no page is made.
    if (!entry || !options_)
        return nullptr;
    const QString table = QString::fromLatin1(entry->tableName);
    const TGlobalOptions& options = *options_;
    const QLatin1StringView name(entry->actionName);
    if (name == QLatin1String("TimerPage")) {
        timerPage_ = CreatePage<TTimerControl>(table, PageControl, data_, *options_);
        // The guard is parented to the timer page, so it is deleted with that page.
        AwayGuard = new TAwayGuard(*timerPage_, *options_, CreateIdleSource(), timerPage_);
        // A reminder goes to the tray when there is one, and always to the status panel.
        connect(AwayGuard, &TAwayGuard::reminder, this, [this](const QString& text) {
            if (Shell && Shell->Tray)
                Shell->Tray->ShowReminder(text);
            ShowMaintenanceStatus(text);
        });
        connect(AwayGuard, &TAwayGuard::awaitingAnswerChanged, this, [this] {
            if (Shell && Shell->Tray)
                Shell->Tray->UpdateHint();
        });
        return timerPage_;
    }
    if (name == QLatin1String("ClientPage"))
        return CreatePage<TListClients>(table, PageControl, data_, options);
    if (name == QLatin1String("ProjectPage"))
        return CreatePage<TListProjects>(table, PageControl, data_, options);
    if (name == QLatin1String("TimesheetPage"))
        return CreatePage<TListTimesheets>(table, PageControl, data_, options);
    if (name == QLatin1String("AccountPage"))
        return CreatePage<TListGeneralLedger>(table, PageControl, data_, options);
    if (name == QLatin1String("VehiclePage"))
        return CreatePage<TListVehicles>(table, PageControl, data_, options);
    if (name == QLatin1String("ChartsPage")) {
        // Unlike the list pages, the Charts page gets no options; a bar's request reaches
        // ShowTimesheets.
        auto* page = CreatePage<TChartsPage>(table, PageControl, data_);
        connect(page, &TChartsPage::timesheetsRequested, this, &TMainForm::ShowTimesheets);
        return page;
    }
    return nullptr;
}

void TMainForm::ShowTimesheets(const TimesheetLink& link) {
    OpenPage(tr("Timesheets"));
    // Uses the first Timesheets list among the tabs; when OpenPage made none, nothing is shown.
    for (int i = 0; i < PageControl->count(); ++i)
        if (auto* page = qobject_cast<TListTimesheets*>(PageControl->widget(i))) {
            page->ShowRows(link.clientKey, link.clientName, link.projectKey, link.projectName,
                           datetime::fromDate(link.first), datetime::fromDate(link.last));
            return;
        }
}

void TMainForm::PageControlChange() {
    const int current = PageControl->currentIndex();
    CaptionPanel->setCaption(current >= 0 ? PageControl->tabText(current) : QString());
    // Index 0, the first tab (which FormCreate opens as Timer), gets no close button; -1, meaning
    // no tabs, also hides it.
    CaptionPanel->setCloseButtonVisible(current > 0);
}

void TMainForm::CaptionPanelButtonClick() {
    const int current = PageControl->currentIndex();
    if (current <= 0)
        return;
    QWidget* page = PageControl->widget(current);
    // removeTab does not delete the widget, so the page is deleted here once it is out of the tab
    // widget.
    PageControl->removeTab(current);
    delete page;
    PageControlChange();
}
