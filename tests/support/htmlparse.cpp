/*
 * Feeds a page to a Python script on standard input and builds a ParsedHtml from the single JSON
 * object it prints: title, headings, tables as rows of cell texts, tags and text. A nonzero exit
 * fails the test with the script's error output, but the result is still built from whatever was
 * printed.
 */
#include "htmlparse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

QStringList strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

} // namespace

QList<QStringList> ParsedHtml::rowsOfTableHeaded(const QStringList& header) const {
    for (const QList<QStringList>& table : tables)
        if (!table.isEmpty() && table.first().mid(0, header.size()) == header)
            return table.mid(1);
    return {};
}

ParsedHtml parseHtml(const QString& html) {
    const QString python = qEnvironmentVariable("HORALYN_PYTHON", QStringLiteral("/usr/bin/python3"));
    QProcess process;
    process.start(python, {QStringLiteral(HORALYN_TEST_SUPPORT_DIR "/htmlparse.py")});
    process.write(html.toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(30000);
    const QByteArray output = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Output that is not a JSON object gives an empty object, so every field below stays empty.
    const QJsonObject root = QJsonDocument::fromJson(output).object();
    ParsedHtml parsed;
    parsed.title = root.value(QStringLiteral("title")).toString();
    parsed.headings = strings(root.value(QStringLiteral("headings")));
    for (const QJsonValue& table : root.value(QStringLiteral("tables")).toArray()) {
        QList<QStringList> rows;
        for (const QJsonValue& row : table.toArray())
            rows << strings(row);
        parsed.tables << rows;
    }
    parsed.tags = strings(root.value(QStringLiteral("tags")));
    parsed.text = root.value(QStringLiteral("text")).toString();
    return parsed;
}
