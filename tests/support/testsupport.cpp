/*
 * Shared test helpers: temporary folders with a freshly created data module, and row writers that
 * go through the data module's one shared work table. Also raw file reads, writes and damage, and
 * a rewrite of a table file to an older schema. Also a scope that lowers the Linux capabilities
 * letting root skip file permission checks, and gtest printers. Each row writer closes the work
 * table before and after, so it neither inherits nor leaves an open table.
 */
#include "testsupport.h"

#include <QFileInfo>

#include "core/types/guid.h"
#include "core/types/paths.h"

#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

TempFolder::TempFolder() {
    EXPECT_TRUE(dir_.isValid());
}

// The trailing slash lets callers append a file name directly, as file() does.
QString TempFolder::path() const {
    return dir_.path() + QLatin1Char('/');
}

TestDatabase::TestDatabase() {
    data.DataModuleCreate(folder.path());
}

namespace rows {

QString addClient(TdmData& data, const QString& name, Currency defaultRate, const QString& key) {
    // An empty key draws a new GUID key; a given key is written as is, so tests can fix keys in
    // advance.
    const QString pk = key.isEmpty() ? NewGuidKey() : key;
    TWorkTable& table = data.WorkTable;
    // Closing first drops whatever table the shared work table had open, so it can be pointed at
    // Client.
    table.Close();
    table.SetTableName(QStringLiteral("Client"));
    table.Open();
    table.Append();
    table.SetFieldByName(QStringLiteral("CL_PK"), FieldValue::text(pk));
    table.SetFieldByName(QStringLiteral("CL_Name"), FieldValue::text(name));
    table.SetFieldByName(QStringLiteral("CL_Contact"),
                         FieldValue::text(QStringLiteral("Contact of ") + name.left(15)));
    // A zero rate leaves CL_DefaultRate unset instead of writing 0.
    if (!defaultRate.isZero())
        table.SetFieldByName(QStringLiteral("CL_DefaultRate"), FieldValue::currency(defaultRate));
    table.Post();
    table.Close();
    return pk;
}

QString addProject(TdmData& data, const QString& clientKey, const QString& name, const QString& parentKey,
                   int level, Currency rate, const QString& key) {
    const QString pk = key.isEmpty() ? NewGuidKey() : key;
    TWorkTable& table = data.WorkTable;
    table.Close();
    table.SetTableName(QStringLiteral("Project"));
    table.Open();
    table.Append();
    table.SetFieldByName(QStringLiteral("PR_PK"), FieldValue::text(pk));
    table.SetFieldByName(QStringLiteral("PR_Name"), FieldValue::text(name));
    table.SetFieldByName(QStringLiteral("PR_CL"), FieldValue::text(clientKey));
    // Without a parent key the project is its own parent: PR_PR equals PR_PK.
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
    SQLite::Statement query(data.MainDB.db(),
                            QStringLiteral("SELECT COUNT(*) FROM %1").arg(def->qsqlName()).toStdString());
    query.executeStep();
    return query.getColumn(0).getInt();
}

} // namespace rows

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    // A failed open or a short write fails the test without stopping it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void makeOlderLayout(const QString& path, bool onlyIndexes) {
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        // sql IS NOT NULL skips the automatic indexes behind UNIQUE and PRIMARY KEY constraints,
        // which cannot be dropped.
        SQLite::Statement indexes(db,
                                  "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        std::vector<std::string> names;
        while (indexes.executeStep())
            names.push_back(indexes.getColumn(0).getString());
        for (const std::string& name : names)
            db.exec("DROP INDEX \"" + name + "\"");
        if (onlyIndexes)
            return;
        // writable_schema allows editing the stored CREATE TABLE text in place; every occurrence
        // of 'MEMO TEXT' in a table's declaration becomes 'MEMO'.
        db.exec("PRAGMA writable_schema = ON");
        db.exec("UPDATE sqlite_master SET sql = replace(sql, 'MEMO TEXT', 'MEMO') WHERE type = 'table'");
        db.exec("PRAGMA writable_schema = OFF");
    }
    // A fresh connection reads the declarations as changed.
    SQLite::Database check(path.toStdString(), SQLite::OPEN_READWRITE);
    EXPECT_EQ(check.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

void damageFile(const QString& path) {
    QFile file(path);
    const qint64 size = file.open(QIODevice::ReadWrite) ? file.size() : 0;
    if (size <= 0) {
        ADD_FAILURE() << "no file to damage at " << path.toStdString();
        return;
    }
    // Writes up to 4096 bytes at byte 4096, or at half the file when it is smaller, keeping the
    // write inside the file: 10000 bytes get 4096..8191, and 6000 bytes get 3000..5999.
    file.seek(size / 2 > 4096 ? 4096 : size / 2);
    file.write(QByteArray(static_cast<int>(qMin<qint64>(size / 2, 4096)), '\xA5'));
}

namespace {

// Version 3 of the capability interface takes two 32-bit data words per set, covering capabilities
// 0 to 63; pid 0 means the calling thread.
struct CapabilitySets {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
};

// These capabilities let a process skip file read, write, search and owner checks.
constexpr int kBypassCapabilities[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool readCapabilities(CapabilitySets& sets) {
    return syscall(SYS_capget, &sets.header, sets.data) == 0;
}

bool writeCapabilities(CapabilitySets& sets) {
    return syscall(SYS_capset, &sets.header, sets.data) == 0;
}

} // namespace

PermissionChecksEnforced::PermissionChecksEnforced() {
    CapabilitySets sets;
    if (!readCapabilities(sets))
        return;
    bool any = false;
    for (const int capability : kBypassCapabilities) {
        // capability / 32 picks the data word and capability % 32 the bit: CAP_DAC_OVERRIDE, which
        // is 1, is bit 1 of word 0, mask 2.
        const __u32 bit = 1u << (capability % 32);
        // Only the effective set is lowered; the permitted set keeps the bits so the destructor
        // can raise them again.
        if (sets.data[capability / 32].effective & bit) {
            sets.data[capability / 32].effective &= ~bit;
            any = true;
        }
    }
    // lowered_ is set only if a bit was actually dropped; for an ordinary user no bit is set,
    // capset is never called and the destructor does nothing.
    lowered_ = any && writeCapabilities(sets);
}

PermissionChecksEnforced::~PermissionChecksEnforced() {
    if (!lowered_)
        return;
    CapabilitySets sets;
    if (!readCapabilities(sets))
        return;
    for (const int capability : kBypassCapabilities) {
        const __u32 bit = 1u << (capability % 32);
        // A capability is raised again only while the permitted set still holds it, since capset
        // rejects an effective bit outside the permitted set.
        if (sets.data[capability / 32].permitted & bit)
            sets.data[capability / 32].effective |= bit;
    }
    writeCapabilities(sets);
}

bool canCreateFileIn(const QString& folder) {
    QFile probe(paths::withDelimiter(folder) + QStringLiteral(".horalyn-probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

// gtest finds these overloads by argument-dependent lookup and uses them in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Each case names the value's kind, so equal-looking values of different kinds stay distinct;
// date-times print 17 significant digits, enough to tell any two doubles apart.
void PrintTo(const FieldValue& value, std::ostream* out) {
    if (value.isUnassigned())
        *out << "<unassigned>";
    else if (value.isNull())
        *out << "<null>";
    else if (value.isText())
        *out << "text \"" << value.asText().toStdString() << '"';
    else if (value.isInteger())
        *out << "integer " << value.asInteger();
    else if (value.isCurrency())
        *out << "currency raw " << value.asCurrency().raw();
    else if (value.isDateTime())
        *out << "date-time " << QString::number(value.asDateTime(), 'g', 17).toStdString();
    else if (value.isBoolean())
        *out << "boolean " << (value.asBoolean() ? "true" : "false");
}

QStringList withoutEmptyTableLogs(const QString& folder, QStringList names) {
    // folder + name needs folder to end with a delimiter, as TempFolder::path() gives; a missing
    // file also reports size 0 and is dropped.
    names.removeIf([&](const QString& name) {
        if (name.endsWith(QLatin1String("-shm")))
            return true;
        return name.endsWith(QLatin1String("-wal")) && QFileInfo(folder + name).size() == 0;
    });
    return names;
}

void settleTableLogs(TDatabase& database) {
    database.detachTables();
    database.attachTables();
}
