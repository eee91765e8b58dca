#pragma once

#include "core/import/importplan.h"

class TdmData;

// Writes a plan in one transaction: the new clients and projects through the editors' record
// logic (their defaults, keys and levels, as if made by hand), then every timesheet row. All or
// nothing: a failure, or a cancel seen between rows, undoes everything. Returns false when
// cancelled; engine errors are thrown as HoralynError. The plan's new clients and projects get
// their keys only when the write is committed.
bool writeImport(TdmData& data, ImportPlan& plan, TDateTime now, const ImportProgress& progress = {});
