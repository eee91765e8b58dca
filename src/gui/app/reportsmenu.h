#pragma once

class QAction;
class TMainForm;

// Adds the main window's "&Reports" menu; returns its Timesheet Report command.
QAction* AddReportsMenu(TMainForm& form);

// Opens the custom timesheet report dialog over the main window, modally.
void TimesheetRptActionExecute(TMainForm& form);
