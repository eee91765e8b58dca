#pragma once

// The help topic of every window and page: the number its help page is found by, and what F1
// shows for the active window. Set as the window's "helpContext" property.
namespace helptopic {

constexpr int kMainWindow = 5;

constexpr int kClientEditor = 6;
constexpr int kProjectEditor = 7;
constexpr int kTimesheetEditor = 8;
constexpr int kAccountEditor = 9;
constexpr int kVehicleEditor = 10;

constexpr int kPauseDialog = 14;
constexpr int kInterruptDialog = 15;

constexpr int kClientList = 16;
constexpr int kProjectList = 17;
constexpr int kTimesheetList = 18;
constexpr int kAccountList = 19;
constexpr int kVehicleList = 20;

constexpr int kCustomTimesheetReport = 21;
constexpr int kOptionsDialog = 22;
constexpr int kProjectSelection = 23;
constexpr int kLookupListEditor = 24;

constexpr int kTimerPage = 50;
constexpr int kChartsPage = 51;
constexpr int kImportWindow = 52;

} // namespace helptopic
