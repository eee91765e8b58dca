#pragma once

#include <QString>
#include <memory>

class QWidget;
class TEditForm;
class TdmData;
class TGlobalOptions;

// The editor of a record kind ("Client", "Project", "Timesheet", "Account", "Vehicle"); nullptr for
// any other word. The settings give the lookup-list folder and the remembered window positions.
std::unique_ptr<TEditForm> CreateEditForm(const QString& kind, TdmData& data, const TGlobalOptions& options,
                                          QWidget* parent);
