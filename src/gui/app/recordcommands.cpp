/*
 * Builds the main window's add commands from the kAddCommands table and its Tools > Lists submenu
 * from the lookup lists. Each table entry becomes one action on the tool bar, and also in the New
 * submenu when inNewMenu is set; the action opens that kind's editor in add mode through
 * AddRecordCommand. The handlers hold the window and the data by reference and the options by
 * pointer, so all three must outlive the actions. A null options pointer is checked at each
 * trigger, so those commands then do nothing.
 */
#include "gui/app/recordcommands.h"

#include "core/settings/lookuplists.h"
#include "gui/common/actions.h"
#include "gui/common/images.h"
#include "gui/common/prompter.h"
#include "gui/editors/editform.h"
#include "gui/editors/editorfactory.h"
#include "gui/settings/maintainlistform.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// One add command: the action's object name, the record kind passed to CreateEditForm, the caption
// and hint as untranslated source texts, and whether it also goes in the New submenu.
struct AddCommand {
    const char* name;
    const char* kind;
    const char* caption;
    const char* hint;
    bool inNewMenu;
};

// The texts are only marked here with QT_TRANSLATE_NOOP under TMainForm and are translated when
// the actions are made, which keeps the table constexpr. A null hint gives an action with an empty
// hint. The order here is the order on the tool bar and in New.
constexpr AddCommand kAddCommands[] = {
    {"AddClientAction", "Client", QT_TRANSLATE_NOOP("TMainForm", "&Client"),
     QT_TRANSLATE_NOOP("TMainForm", "Add a new client."), true},
    {"AddProjectAction", "Project", QT_TRANSLATE_NOOP("TMainForm", "&Project"),
     QT_TRANSLATE_NOOP("TMainForm", "Add a new project."), true},
    {"AddTimesheetAction", "Timesheet", QT_TRANSLATE_NOOP("TMainForm", "&Timesheet"),
     QT_TRANSLATE_NOOP("TMainForm", "Add a new timesheet."), true},
    {"AddAccountAction", "Account", QT_TRANSLATE_NOOP("TMainForm", "&DR/CR"),
     QT_TRANSLATE_NOOP("TMainForm", "An a credit or expense record."), false},
    {"AddVehicleAction", "Vehicle", QT_TRANSLATE_NOOP("TMainForm", "&Vehicle"), nullptr, false},
};

// Looks the menu up by object name anywhere under the menu bar, so a menu already made under the
// name ToolsMenu is reused instead of a second Tools menu being added at the end.
QMenu& toolsMenu(QMainWindow& window) {
    if (auto* existing = window.menuBar()->findChild<QMenu*>(QStringLiteral("ToolsMenu")))
        return *existing;
    QMenu* tools = window.menuBar()->addMenu(QCoreApplication::translate("TMainForm", "&Tools"));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    return *tools;
}

} // namespace

// Exceptions from making or running the editor are reported here instead of leaving through the Qt
// signal that triggered the command. When CreateEditForm returns no editor, nothing happens.
void AddRecordCommand(const QString& kind, TdmData& data, const TGlobalOptions& options, QWidget* parent) {
    try {
        if (std::unique_ptr<TEditForm> editor = CreateEditForm(kind, data, options, parent))
            editor->AddRecord();
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void SetUpRecordCommands(QMainWindow& window, QMenu& fileMenu, QAction* exitAction, TdmData& data,
                         const TGlobalOptions* options) {
    // Parented to the File menu so it goes with it; it is inserted only after all actions are
    // added.
    auto* newMenu = new QMenu(QCoreApplication::translate("TMainForm", "&New"), &fileMenu);
    newMenu->setObjectName(QStringLiteral("NewMenu"));
    newMenu->setIcon(ImageListIcon(8));
    auto* toolBar = new QToolBar(QCoreApplication::translate("TMainForm", "Tool bar"), &window);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(16, 16));
    // The table's Latin-1 kind is turned into a QString here and captured by value. The options
    // pointer is captured as it is, and null is checked each time the action fires.
    for (const AddCommand& command : kAddCommands) {
        QAction* action =
            MakeAction(&window, command.name, QCoreApplication::translate("TMainForm", command.caption),
                       command.hint ? QCoreApplication::translate("TMainForm", command.hint) : QString());
        const QString kind = QString::fromLatin1(command.kind);
        QObject::connect(action, &QAction::triggered, &window, [&window, &data, options, kind] {
            if (options)
                AddRecordCommand(kind, data, *options, &window);
        });
        if (command.inNewMenu)
            newMenu->addAction(action);
        toolBar->addAction(action);
    }
    if (exitAction) {
        toolBar->addSeparator();
        toolBar->addAction(exitAction);
    }
    window.addToolBar(Qt::TopToolBarArea, toolBar);
    // Both the submenu and the separator go before the old first entry, giving New, a separator,
    // then the previous items. On an empty File menu, value(0) is null and both are appended
    // instead.
    QAction* first = fileMenu.actions().value(0);
    fileMenu.insertMenu(first, newMenu);
    fileMenu.insertSeparator(first);

    auto* lists = new QMenu(QCoreApplication::translate("TMainForm", "Lists"), &window);
    lists->setObjectName(QStringLiteral("ListsMenu"));
    // List captions are translated under the LookupLists context; each handler keeps its own copy
    // of the list value.
    for (const LookupListInfo& info : lookupLists()) {
        QAction* action =
            MakeAction(&window, info.actionName, QCoreApplication::translate("LookupLists", info.caption));
        const LookupList list = info.list;
        QObject::connect(action, &QAction::triggered, &window, [&window, options, list] {
            if (options)
                MaintainList(*options, list, &window);
        });
        lists->addAction(action);
    }
    // Lists goes ahead of whatever Tools already holds; in an empty Tools menu it is simply
    // appended.
    QMenu& tools = toolsMenu(window);
    tools.insertMenu(tools.actions().value(0), lists);
}
