#include "core/maintenance/repair.h"

#include "core/data/createtables.h"
#include "core/data/database.h"
#include "core/data/datamodule.h"
#include "core/data/indexes.h"
#include "core/data/schema.h"
#include "core/data/sqltext.h"
#include "core/maintenance/fileoperations.h"
#include "core/maintenance/journal.h"
#include "core/maintenance/pagereader.h"
#include "core/types/error.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

using namespace fileops;
using pagefile::LeafPage;
using pagefile::PageReader;
using pagefile::StoredRow;
using pagefile::StoredValue;

namespace maintenance {

namespace {

bool isUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

// Whether a row read from the pages fits the table: every value of the kind its field stores,
// and a key. Rows of the file's other tables and leftovers of damaged pages do not fit.
bool fitsTable(const TableDef& table, const std::vector<StoredValue>& values) {
    using Kind = StoredValue::Kind;
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDef& field = table.fields[i];
        const StoredValue& value = values[i];
        // The program only ever stores valid UTF-8: text that is not was overwritten in place.
        if (value.kind == Kind::Text && !isUtf8(value.bytes))
            return false;
        if (field.name == std::string_view(table.keyField)) {
            if (value.kind != Kind::Text || value.bytes.empty())
                return false;
            continue;
        }
        if (value.kind == Kind::Null)
            continue;
        switch (field.type) {
        case FieldType::String:
        case FieldType::Date:
        case FieldType::Time:
            if (value.kind != Kind::Text)
                return false;
            break;
        case FieldType::Integer:
        case FieldType::Boolean:
        case FieldType::Currency:
        case FieldType::DateTime:
            if (value.kind != Kind::Integer && value.kind != Kind::Real)
                return false;
            break;
        case FieldType::Memo:
            break;
        }
    }
    return true;
}

// How far a row read from the pages is trusted, most first. A row is on an intact page (well
// formed, every row fitting the table) or not; the key index may vouch for its key and rowid, and
// the tree may place its rowid on that page.
enum class Trust { Vouched, Placed, Unplaced, DamagedButVouched, Damaged };

Trust trustOf(const PageReader& reader, const LeafPage& page, bool intact, const StoredRow& row,
              size_t keyColumn) {
    const bool vouched = reader.indexed(row.values[keyColumn].bytes, row.rowid);
    if (!intact || !page.inBounds(row.rowid))
        return vouched ? Trust::DamagedButVouched : Trust::Damaged;
    if (vouched)
        return Trust::Vouched;
    return page.bounded ? Trust::Placed : Trust::Unplaced;
}

enum class Health { Sound, Damaged, NotADatabase, Unreadable };

Health examine(const QString& path, const TableDef& table, QString& detail) {
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA ignore_check_constraints = ON");
        db.exec("PRAGMA mmap_size = 2147418112");
        // The quick check finds damage to the pages themselves in a fraction of the time; only a
        // file it passes needs the full check's comparison of every index with the rows.
        for (const char* pragma : {"PRAGMA quick_check(5)", "PRAGMA integrity_check(5)"}) {
            SQLite::Statement check(db, pragma);
            QStringList problems;
            while (check.executeStep())
                problems << QString::fromUtf8(check.getColumn(0).getText());
            if (problems != QStringList{QStringLiteral("ok")}) {
                detail = problems.join(QStringLiteral("; "));
                return Health::Damaged;
            }
        }
        SQLite::Statement present(
            db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        present.bind(1, table.sqlName);
        if (!present.executeStep()) {
            detail = QCoreApplication::translate("Maintenance", "it holds no table %1").arg(table.qsqlName());
            return Health::Damaged;
        }
        return Health::Sound;
    } catch (const SQLite::Exception& error) {
        detail = QString::fromUtf8(error.what());
        switch (error.getErrorCode()) {
        case SQLITE_NOTADB:
            return Health::NotADatabase;
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
            return Health::Damaged;
        default:
            return Health::Unreadable;
        }
    }
}

// Copies every row that can still be read from the damaged file into the new, empty table file.
// The most trusted rows go in first, so that where a row of a damaged page has the same rowid or
// key as one of an intact page, the intact row is the one kept.
qint64 recoverRows(const QString& damaged, const QString& rebuilt, const TableDef& table) {
    QFile file(damaged);
    if (!file.open(QIODevice::ReadOnly))
        throw HoralynError(file.errorString());
    const qint64 size = file.size();
    // An empty file is an empty database to the engine: there is nothing to recover, and the
    // rebuilt table stays empty.
    if (size == 0)
        return 0;
    const uchar* bytes = file.map(0, size);
    if (!bytes)
        throw HoralynError(file.errorString());
    PageReader reader(bytes, size);
    if (const std::optional<QString> problem = reader.open())
        throw HoralynError(*problem);

    QStringList names{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
    for (const FieldDef& field : table.fields) {
        names << sql::quotedIdentifier(field.qname());
        marks << QStringLiteral("?");
    }
    SQLite::Database db(rebuilt.toStdString(), SQLite::OPEN_READWRITE);
    // The file is flushed as a whole once it is complete.
    db.exec("PRAGMA synchronous = OFF");
    // The key's index takes the keys in no order; a cache that holds it keeps its pages from
    // being written and read again.
    db.exec("PRAGMA cache_size = -131072");
    SQLite::Transaction transaction(db);
    // The secondary indexes are built again once all the rows are in: an index built from the
    // finished table is sorted once, where one kept in step takes every row at a random place.
    for (const IndexDef& index : schema::secondaryIndexes())
        if (qstrcmp(index.table, table.sqlName) == 0)
            db.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index.name)).toStdString());
    // A row met again (its key or rowid) keeps the copy met first.
    SQLite::Statement insert(
        db, QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                .arg(table.qsqlName(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                .toStdString());
    qint64 recovered = 0;
    auto add = [&](const StoredRow& row) {
        insert.bind(1, static_cast<int64_t>(row.rowid));
        for (size_t i = 0; i < row.values.size(); ++i) {
            const int index = static_cast<int>(i) + 2;
            const StoredValue& value = row.values[i];
            switch (value.kind) {
            case StoredValue::Kind::Null:
                insert.bind(index);
                break;
            case StoredValue::Kind::Integer:
                insert.bind(index, static_cast<int64_t>(value.integer));
                break;
            case StoredValue::Kind::Real:
                insert.bind(index, value.real);
                break;
            case StoredValue::Kind::Text:
                insert.bindNoCopy(index, value.bytes);
                break;
            case StoredValue::Kind::Blob:
                insert.bindNoCopy(index, static_cast<const void*>(value.bytes.data()),
                                  static_cast<int>(value.bytes.size()));
                break;
            }
        }
        recovered += insert.exec();
        insert.reset();
    };
    size_t keyColumn = 0;
    while (table.fields[keyColumn].name != std::string_view(table.keyField))
        ++keyColumn;
    // One reading of every page adds the most trusted rows and notes the pages that hold rows of
    // each lesser trust; those few pages alone are read again, trust by trust.
    constexpr int kTrusts = static_cast<int>(Trust::Damaged) + 1;
    std::vector<quint32> pagesOf[kTrusts];
    std::vector<char> fits;
    auto addRowsOf = [&](const LeafPage& page, Trust pass) {
        fits.assign(page.rows.size(), 0);
        bool intact = page.wellFormed;
        for (size_t i = 0; i < page.rows.size(); ++i) {
            fits[i] = fitsTable(table, page.rows[i].values);
            intact = intact && fits[i];
        }
        int noted = -1;
        for (size_t i = 0; i < page.rows.size(); ++i) {
            if (!fits[i])
                continue;
            const Trust trust = trustOf(reader, page, intact, page.rows[i], keyColumn);
            if (trust == pass)
                add(page.rows[i]);
            else if (pass == Trust::Vouched && static_cast<int>(trust) != noted) {
                // Rows of a page share its intactness, so a page is noted for one or two trusts.
                std::vector<quint32>& pages = pagesOf[static_cast<int>(trust)];
                if (pages.empty() || pages.back() != page.number)
                    pages.push_back(page.number);
                noted = static_cast<int>(trust);
            }
        }
    };
    reader.forEachPage(table.fields.size(), [&](const LeafPage& page) { addRowsOf(page, Trust::Vouched); });
    for (const Trust pass : {Trust::Placed, Trust::Unplaced, Trust::DamagedButVouched, Trust::Damaged})
        reader.forPages(pagesOf[static_cast<int>(pass)], table.fields.size(),
                        [&](const LeafPage& page) { addRowsOf(page, pass); });
    schema::createSecondaryIndexes(db, table, QStringLiteral("main"));
    transaction.commit();
    // As the file it replaces: written through a log, so the next attach changes nothing in it.
    db.exec("PRAGMA journal_mode = WAL");
    return recovered;
}

QString uniqueName(const QString& folder, const QString& name) {
    QString candidate = name;
    for (int n = 2; QFileInfo::exists(folder + candidate); ++n)
        candidate = name + QStringLiteral("-%1").arg(n);
    return candidate;
}

TableRepair repairTable(const QString& folder, const TableDef& table, TDateTime now) {
    TableRepair result;
    result.fileName = table.qfileName();
    const QString path = datafiles::resolve(folder, table.qfileName());
    auto failed = [&](const QString& reason) {
        result.outcome = TableRepair::Outcome::Failed;
        result.reason = reason;
        return result;
    };
    if (!QFileInfo(path).isFile())
        return failed(
            QCoreApplication::translate("Maintenance", "the file %1 does not exist").arg(native(path)));

    QString detail;
    switch (examine(path, table, detail)) {
    case Health::Sound:
        return result;
    case Health::Unreadable:
        return failed(QCoreApplication::translate("Maintenance", "the file cannot be read (%1)").arg(detail));
    case Health::NotADatabase: // the header may be all that is gone
    case Health::Damaged:
        break;
    }

    try {
        // The new table is built in a folder of its own beside the data files, so it can be
        // created under its real name and moved in with one rename.
        step();
        QTemporaryDir work(folder + QStringLiteral(".repair-XXXXXX"));
        if (!work.isValid())
            throw HoralynError(work.errorString());
        const QString workFolder = paths::withDelimiter(work.path());
        step();
        CreateDataTable(workFolder, table.qfileName());
        const QString rebuilt = workFolder + table.qfileName();
        step();
        result.rowsRecovered = recoverRows(path, rebuilt, table);
        syncPath(rebuilt);
        if (const std::optional<QString> problem = checkTableFile(rebuilt, table.qsqlName()))
            throw HoralynError(*problem);

        // The damaged original stays under a second name; the rename then swaps the rebuilt table
        // in at once, so the data folder never lacks the table.
        const QString kept = uniqueName(folder, damagedName(table.qfileName(), now));
        if (!linkOrCopy(path, folder + kept))
            throw HoralynError(
                QCoreApplication::translate("Maintenance", "the damaged file cannot be kept as %1")
                    .arg(kept));
        // A journal left beside the damaged file belongs to it, never to the rebuilt one.
        const QString journal = path + QStringLiteral("-journal");
        try {
            if (QFileInfo::exists(journal))
                renameFile(journal, folder + kept + QStringLiteral("-journal"));
            renameFile(rebuilt, path);
        } catch (const HoralynError&) {
            if (QFileInfo::exists(folder + kept + QStringLiteral("-journal")))
                renameFile(folder + kept + QStringLiteral("-journal"), journal);
            removeFile(folder + kept);
            throw;
        }
        syncFolder(folder);
        result.outcome = TableRepair::Outcome::Repaired;
        result.keptAs = kept;
        return result;
    } catch (const std::exception& error) {
        result.rowsRecovered = 0;
        return failed(QCoreApplication::translate("Maintenance",
                                                  "the table is damaged (%1) and could not be rebuilt: %2")
                          .arg(detail, QString::fromUtf8(error.what())));
    }
}

} // namespace

std::vector<TableRepair> repairTables(const QString& dataFolder, TDateTime now,
                                      const MaintenanceStatus& status) {
    const QString folder = paths::withDelimiter(dataFolder);
    recoverFolder(folder);
    std::vector<TableRepair> tables;
    for (const TableDef& table : schema::tables()) {
        show(status, QCoreApplication::translate("Maintenance", "Repairing table %1").arg(table.qfileName()));
        tables.push_back(repairTable(folder, table, now));
    }
    return tables;
}

QString damagedName(const QString& fileName, TDateTime when) {
    return fileName + QStringLiteral(".damaged-") +
           datetime::toQDateTime(when).toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace maintenance

QString TableRepair::text() const {
    switch (outcome) {
    case Outcome::Undamaged:
        return QCoreApplication::translate("Maintenance", "%1: undamaged").arg(fileName);
    case Outcome::Repaired:
        return QCoreApplication::translate("Maintenance",
                                           "%1: repaired, %2 rows recovered; the damaged file was kept as %3")
            .arg(fileName)
            .arg(rowsRecovered)
            .arg(keptAs);
    case Outcome::Failed:
        return QCoreApplication::translate("Maintenance", "%1: could not be repaired: %2")
            .arg(fileName, reason);
    }
    return {};
}

bool RepairReport::anyDamaged() const {
    if (!attachError.isEmpty())
        return true;
    for (const TableRepair& table : tables)
        if (table.outcome != TableRepair::Outcome::Undamaged)
            return true;
    return false;
}

QString RepairReport::text() const {
    QStringList lines;
    for (const TableRepair& table : tables)
        lines << table.text();
    if (!attachError.isEmpty())
        lines << QCoreApplication::translate("Maintenance", "Tables that cannot be opened: %1")
                     .arg(attachError);
    return lines.join(QLatin1Char('\n'));
}

RepairReport RepairTables(TdmData& data, TDateTime now, const MaintenanceStatus& status) {
    RepairReport report;
    try {
        DetachedTables detached(data.MainDB);
        report.tables = maintenance::repairTables(data.MainDB.folder(), now, status);
        detached.attach();
    } catch (const std::exception& error) {
        report.attachError = QString::fromUtf8(error.what());
    }
    maintenance::show(status, QCoreApplication::translate("Maintenance", " "));
    return report;
}
