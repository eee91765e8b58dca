/*
 * Defines each of the program's logging categories with its dotted name under horalyn.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcData, "horalyn.data")
Q_LOGGING_CATEGORY(lcMaintenance, "horalyn.maintenance")
Q_LOGGING_CATEGORY(lcSettings, "horalyn.settings")
Q_LOGGING_CATEGORY(lcTimer, "horalyn.timer")
Q_LOGGING_CATEGORY(lcLists, "horalyn.lists")
Q_LOGGING_CATEGORY(lcExport, "horalyn.export")
Q_LOGGING_CATEGORY(lcReports, "horalyn.reports")
Q_LOGGING_CATEGORY(lcGui, "horalyn.gui")
