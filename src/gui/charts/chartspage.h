#pragma once

#include "core/charts/chartdata.h"
#include "gui/charts/chartbuilder.h"
#include "gui/common/usercontrol.h"

#include <QList>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QChartView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolBar;
class Job;
class TButtonEdit;
class TDateBox;
class TErrorIndicator;
class TdmData;

// The Charts page: where the hours and the billable amounts went over a range of days, for every
// client or one, drawn as bars. The sums are read off the GUI thread; a newer request supersedes
// one still running, whose figures are then never drawn. A bar leads to the Timesheets page with
// the rows behind it.
class TChartsPage : public TUserControl {
    Q_OBJECT
public:
    TChartsPage(const QString& tableName, QWidget* parent, TdmData& dataModule);
    ~TChartsPage() override;

    void InitControl() override;

    // Components
    QToolBar* ToolBar1 = nullptr;
    QGroupBox* SearchBox = nullptr;
    TDateBox* StartDate = nullptr;
    TDateBox* EndDate = nullptr;
    TErrorIndicator* RangeError = nullptr;
    QList<QPushButton*> QuickRangeButtons; // This week, Last week, This month, Last month, This year
    TButtonEdit* ClientName = nullptr;
    QCheckBox* BillableOnly = nullptr;
    QLabel* SummaryLabel = nullptr;
    QStackedWidget* ChartStack = nullptr;
    QLabel* MessageLabel = nullptr;
    QWidget* ChartPanel = nullptr; // the three charts together
    QChartView* PeriodView = nullptr;
    QChartView* ClientView = nullptr;
    QChartView* ProjectView = nullptr;

    QAction* RefreshAction = nullptr;
    QAction* SaveChartAction = nullptr;
    QAction* CopyChartAction = nullptr;
    QAction* PrintAction = nullptr;

    // The chosen client; empty for every client.
    QString ClientKey;

    // What the boxes hold.
    charts::ChartCriteria Criteria() const;
    // Sets the days and reads the charts again.
    void SetRange(QDate first, QDate last);
    void SetClient(const QString& key, const QString& name);
    // Opens the project selection dialog and takes the chosen client (a project stands for its client).
    void ClientNameClickBtn();

    // Reads the charts for the boxes' criteria; with an end before the start the date box is
    // marked and nothing is read.
    void Refresh();
    bool IsReading() const;
    // Returns once the latest request has been drawn (tests and benchmarks).
    void WaitForCharts();
    // The figures last drawn; none before the first.
    const std::optional<charts::ChartData>& Shown() const { return shown_; }

    // What the bar at `index` of a chart leads to; none for "Other" or no such bar.
    std::optional<TimesheetLink> LinkOf(QChartView* view, int index) const;
    // A click on that bar: the Timesheets page is asked for its rows.
    void BarClicked(QChartView* view, int index);

    // Draws figures as they came from the aggregates.
    void Draw(const charts::ChartData& figures);

    // The chart the output commands act on: the one under the mouse, or the whole page.
    QWidget* OutputTarget() const;
    void SaveChartAs();
    void CopyChart();
    void PrintChart();

signals:
    void timesheetsRequested(const TimesheetLink& link);
    // The latest request's figures are drawn, or its error shown.
    void chartsDrawn();

private:
    void createActions();
    void createSearchBox();
    void createCharts();
    QChartView* newChartView();
    void setChart(QChartView* view, BuiltChart built);
    void showMessage(const QString& text);
    void readFinished(Job* job);
    QString outputTitle(QWidget* target) const;

    TdmData& data_;
    std::unique_ptr<Job> job_;
    std::shared_ptr<std::optional<charts::ChartData>> result_;
    std::optional<charts::ChartData> shown_;
    QString clientName_;
    std::vector<std::optional<TimesheetLink>> periodLinks_, clientLinks_, projectLinks_;
    QWidget* contextTarget_ = nullptr; // the chart whose menu was opened
    bool settingRange_ = false;
};
