/*
 * Runs the Python read-back script named by HORALYN_EXPORT_READER on an exported file and turns
 * its JSON answer into rows of cell texts. A run that fails, exceeds four minutes (240000 ms) or
 * prints something other than a JSON object is reported as a test failure with an empty object,
 * and rows then yields nothing for it.
 */
#include "exportreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace exportreader {

QJsonObject read(const QString& kind, const QString& path, const QString& workFolder) {
    const QString python = qEnvironmentVariable("HORALYN_PYTHON", QStringLiteral("/usr/bin/python3"));
    QProcess process;
    process.start(python, {QStringLiteral(HORALYN_EXPORT_READER), kind, path, workFolder});
    if (!process.waitForFinished(240000) || process.exitCode() != 0) {
        ADD_FAILURE() << "reader failed for " << kind.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
    if (!document.isObject()) {
        ADD_FAILURE() << "reader output is not JSON: " << error.errorString().toStdString();
        return {};
    }
    return document.object();
}

QList<QStringList> rows(const QJsonObject& result, const QString& key) {
    QList<QStringList> out;
    // A missing key gives no rows, and a cell that is not a string, such as a JSON null, reads as
    // an empty string, which is what the "row of nulls" check compares against.
    for (const QJsonValue& row : result.value(key).toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        out << cells;
    }
    return out;
}

} // namespace exportreader
