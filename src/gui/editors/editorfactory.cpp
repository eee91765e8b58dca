/*
 * Maps a record kind word to a newly made editor form. Each form is built over the same data
 * module, options and parent, and the caller owns the returned pointer. An unknown word yields
 * nullptr, so callers must check the result before using it.
 */
#include "gui/editors/editorfactory.h"

#include "gui/editors/clientform.h"
#include "gui/editors/glform.h"
#include "gui/editors/projectform.h"
#include "gui/editors/timesheetform.h"
#include "gui/editors/vehicleform.h"

std::unique_ptr<TEditForm> CreateEditForm(const QString& kind, TdmData& data, const TGlobalOptions& options,
                                          QWidget* parent) {
    // Matching is exact and case-sensitive, so "client" or "Client " falls through to nullptr.
    if (kind == QLatin1String("Client"))
        return std::make_unique<TEditClient>(data, options, parent);
    if (kind == QLatin1String("Project"))
        return std::make_unique<TEditProject>(data, options, parent);
    if (kind == QLatin1String("Timesheet"))
        return std::make_unique<TEditTimesheet>(data, options, parent);
    if (kind == QLatin1String("Account"))
        return std::make_unique<TEditGenLedger>(data, options, parent);
    if (kind == QLatin1String("Vehicle"))
        return std::make_unique<TEditVehicle>(data, options, parent);
    return nullptr;
}
