#pragma once

#include "core/import/importplan.h"

class TdmData;

// Writes a plan in one transaction on a connection of its own, so it may run on a worker thread:
// the new clients and projects as the editors' record logic fills them (their defaults, keys and
// levels, as if made by hand), then every timesheet row. All or nothing: a failure, or a cancel
// seen between rows, undoes everything. Returns false when cancelled; engine errors are thrown as
// HoralynError. The plan's new clients and projects keep their keys only when the write is
// committed. The data module is used for the records' rules only; its connection is not touched.
bool writeImport(TdmData& data, ImportPlan& plan, TDateTime now, const ImportProgress& progress = {});
