#pragma once

#include <QString>

class QMainWindow;
class QAction;
class QMenu;
class QWidget;
class TdmData;
class TGlobalOptions;

// The main window's record commands: File > New (client, project, timesheet), the tool bar's add
// buttons and Exit, and Tools > Lists. The actions are found by their component names
// ("AddClientAction", "ProjectStatusAction", ...); fileMenu gets the New submenu at its top and
// exitAction closes the tool bar. options may be null when the settings could not be read: the
// commands then do nothing.
void SetUpRecordCommands(QMainWindow& window, QMenu& fileMenu, QAction* exitAction, TdmData& data,
                         const TGlobalOptions* options);

// Opens the editor of a record kind in add mode; the result is not used, as nothing is refreshed
// after an add.
void AddRecordCommand(const QString& kind, TdmData& data, const TGlobalOptions& options, QWidget* parent);
