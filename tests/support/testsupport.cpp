#include "testsupport.h"

#include "types/guid.h"

#include <QFile>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

TempFolder::TempFolder() { EXPECT_TRUE(dir_.isValid()); }

QString TempFolder::path() const { return dir_.path() + QLatin1Char('/'); }

TestDatabase::TestDatabase() { data.DataModuleCreate(folder.path()); }

namespace rows {

QString addClient(TdmData& data, const QString& name, Currency defaultRate, const QString& key) {
    const QString pk = key.isEmpty() ? NewGuidKey() : key;
    TWorkTable& table = data.WorkTable;
    table.Close();
    table.SetTableName(QStringLiteral("Client"));
    table.Open();
    table.Append();
    table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(pk));
    table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(name));
    table.SetFieldByName(QStringLiteral("CL_Contact"), FieldValue::text(QStringLiteral("Contact of ") + name.left(15)));
    if (!defaultRate.isZero())
        table.SetFieldByName(QStringLiteral("CL_DefaultRate"), FieldValue::currency(defaultRate));
    table.Post();
    table.Close();
    return pk;
}

QString addProject(TdmData& data, const QString& clientKey, const QString& name, const QString& parentKey, int level,
                   Currency rate, const QString& key) {
    const QString pk = key.isEmpty() ? NewGuidKey() : key;
    TWorkTable& table = data.WorkTable;
    table.Close();
    table.SetTableName(QStringLiteral("Project"));
    table.Open();
    table.Append();
    table.SetFieldByName(QStringLiteral("PR_PK"), FieldValue::text(pk));
    table.SetFieldByName(QStringLiteral("PR_Name"), FieldValue::text(name));
    table.SetFieldByName(QStringLiteral("PR_CL"), FieldValue::text(clientKey));
    table.SetFieldByName(QStringLiteral("PR_PR"), FieldValue::text(parentKey.isEmpty() ? pk : parentKey));
    table.SetFieldByName(QStringLiteral("PR_LevelNo"), FieldValue::integer(level));
    if (!rate.isZero())
        table.SetFieldByName(QStringLiteral("PR_Rate"), FieldValue::currency(rate));
    table.Post();
    table.Close();
    return pk;
}

QString addTimesheet(TdmData& data, const QString& clientKey, const QString& projectKey, TDateTime start,
                     bool billable, const QString& key) {
    const QString pk = key.isEmpty() ? NewGuidKey() : key;
    TWorkTable& table = data.WorkTable;
    table.Close();
    table.SetTableName(QStringLiteral("Timesheet"));
    table.Open();
    table.Append();
    table.SetFieldByName(QStringLiteral("TS_PK"), FieldValue::text(pk));
    table.SetFieldByName(QStringLiteral("TS_StartDate"), FieldValue::dateTime(start));
    table.SetFieldByName(QStringLiteral("TS_StartTime"), FieldValue::dateTime(start));
    table.SetFieldByName(QStringLiteral("TS_Billable"), FieldValue::boolean(billable));
    table.SetFieldByName(QStringLiteral("TS_CL"), FieldValue::text(clientKey));
    table.SetFieldByName(QStringLiteral("TS_PR"), FieldValue::text(projectKey));
    table.Post();
    table.Close();
    return pk;
}

int count(TdmData& data, const QString& table) {
    const TableDef* def = schema::findTable(table);
    SQLite::Statement query(data.MainDB.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(def->qsqlName()).toStdString());
    query.executeStep();
    return query.getColumn(0).getInt();
}

} // namespace rows

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void damageFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    ASSERT_GT(size, 0);
    file.seek(size / 2 > 4096 ? 4096 : size / 2);
    file.write(QByteArray(static_cast<int>(qMin<qint64>(size / 2, 4096)), '\xA5'));
}
