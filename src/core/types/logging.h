#pragma once

#include <QLoggingCategory>

// One category per subsystem, so a user or a test can turn on exactly the messages wanted
// (QT_LOGGING_RULES="horalyn.data.debug=true"). Errors that are deliberately not shown to the
// user are logged here as warnings, never dropped silently.
Q_DECLARE_LOGGING_CATEGORY(lcData)        // "horalyn.data": connection, queries, tables
Q_DECLARE_LOGGING_CATEGORY(lcMaintenance) // "horalyn.maintenance": backup, restore, optimize, repair
Q_DECLARE_LOGGING_CATEGORY(lcSettings)    // "horalyn.settings": ini file, folders, lookup lists
Q_DECLARE_LOGGING_CATEGORY(lcTimer)       // "horalyn.timer": project timer and its recovery
Q_DECLARE_LOGGING_CATEGORY(lcLists)       // "horalyn.lists": list pages and their row sources
Q_DECLARE_LOGGING_CATEGORY(lcExport)      // "horalyn.export": exported files
Q_DECLARE_LOGGING_CATEGORY(lcReports)     // "horalyn.reports": report templates and rendering
Q_DECLARE_LOGGING_CATEGORY(lcGui)         // "horalyn.gui": windows, dialogs, actions
