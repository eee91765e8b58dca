#pragma once

// Runs tests/core/export/readback.py on an exported file: the cells as a real reader sees them.
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace exportreader {

// The reader's JSON; fails the test (ADD_FAILURE) and returns {} when the reader fails.
QJsonObject read(const QString& kind, const QString& path, const QString& workFolder);

// The "rows" of a reader's result as texts.
QList<QStringList> rows(const QJsonObject& result, const QString& key = QStringLiteral("rows"));

} // namespace exportreader
