#pragma once

#include <QSet>
#include <QString>

class TdmData;

// Where a project sits in its client's tree follows from its parent link and level; these keep the
// projects below a moved project in step with it.

// The keys of every project below that one, following the parent links (the project itself and
// top-level projects, which link to themselves, are not included). Errors are thrown as HoralynError.
QSet<QString> SubProjectKeys(TdmData& data, const QString& projectKey);

// Gives every project below that one its client and the level under its parent, in one
// transaction or as part of the one already open. Errors are thrown as HoralynError.
void PlaceSubProjects(TdmData& data, const QString& projectKey, qint64 level, const QString& clientKey);
