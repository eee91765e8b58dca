#pragma once

#include <QString>

// Creates one table file in a folder (path ending with a delimiter) when it does not exist yet.
// The file name is matched exactly against the five table file names; any other name creates
// nothing. Returns whether a file was created. Engine and file errors are thrown.
bool CreateDataTable(const QString& folder, const QString& fileName);
