#pragma once

class QStatusBar;
class QWidget;

// Shows the status tips of everything inside a window (the hints of its actions and controls) in
// that window's own status bar instead of letting them reach the main window's.
void ShowStatusTipsIn(QWidget& window, QStatusBar& statusBar);
