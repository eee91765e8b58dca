#pragma once

#include <QString>
#include <optional>

class TdmData;

// The question asked before a record is deleted. A client or project that other rows refer to says
// what refers to it (a project's sub-projects counted through every level) and what becomes of
// those rows in the project tree and on each list page; anything else gets the plain question.
// Nothing when no row holds the key.
std::optional<QString> DeleteQuestion(TdmData& data, const QString& tableName, const QString& key);

// Deletes the one row of that key through the shared write table; rows that refer to it stay.
// Throws HoralynError when the row no longer exists.
void DeleteRow(TdmData& data, const QString& tableName, const QString& key);
