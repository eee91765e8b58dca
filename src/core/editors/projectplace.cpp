/*
 * Walks the project tree, in which each row holds its parent's key and a top-level project points
 * at itself. Both functions first read every parent link in one scan into a map from parent to
 * children, then go breadth-first from the given project: SubProjectKeys collects the descendants,
 * and PlaceSubProjects rewrites the level and client of each one in a write transaction. A set of
 * keys already visited stops damaged links that form a loop.
 */
#include "core/editors/projectplace.h"

#include "core/data/dataaccess.h"
#include "core/data/datamodule.h"
#include "core/data/transaction.h"

#include <QHash>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <deque>

namespace {

const TableDef* projectTable() {
    return schema::findTable(QStringLiteral("Project"));
}

// Children by parent key, read in one scan.
QMultiHash<QString, QString> childrenByParent(TdmData& data) {
    QMultiHash<QString, QString> children;
    SQLite::Database& db = dataaccess::connection(data.MainDB);
    dataaccess::guarded(data.MainDB, dataaccess::Access::Read, {projectTable()}, [&] {
        SQLite::Statement query(db, "SELECT PR_PK, PR_PR FROM PROJECT");
        while (query.executeStep()) {
            // Rows with a null key or parent are skipped, and a self-parented top-level row is not
            // listed as its own child.
            if (query.getColumn(0).isNull() || query.getColumn(1).isNull())
                continue;
            const QString key = QString::fromUtf8(query.getColumn(0).getText());
            const QString parent = QString::fromUtf8(query.getColumn(1).getText());
            if (key != parent)
                children.insert(parent, key);
        }
    });
    return children;
}

} // namespace

QSet<QString> SubProjectKeys(TdmData& data, const QString& projectKey) {
    const QMultiHash<QString, QString> children = childrenByParent(data);
    QSet<QString> found;
    // The start project is never added to the result, so a loop leading back to it stops at it.
    std::deque<QString> pending{projectKey};
    while (!pending.empty()) {
        const QString parent = pending.front();
        pending.pop_front();
        // QMultiHash keeps equal keys together, so the walk from constFind visits exactly the
        // children of this parent.
        for (auto it = children.constFind(parent); it != children.cend() && it.key() == parent; ++it)
            if (*it != projectKey && !found.contains(*it)) {
                found.insert(*it);
                pending.push_back(*it);
            }
    }
    return found;
}

void PlaceSubProjects(TdmData& data, const QString& projectKey, qint64 level, const QString& clientKey) {
    const QMultiHash<QString, QString> children = childrenByParent(data);
    SQLite::Database& db = dataaccess::connection(data.MainDB);
    WriteTransaction transaction(data.MainDB);
    dataaccess::guarded(data.MainDB, dataaccess::Access::Write, {projectTable()}, [&] {
        SQLite::Statement update(db, "UPDATE PROJECT SET PR_LEVELNO = ?, PR_CL = ? WHERE PR_PK = ?");
        QSet<QString> placed{projectKey};
        // Each child takes its parent's level plus one: from a project at level 2, children get 3
        // and grandchildren 4.
        std::deque<std::pair<QString, qint64>> pending{{projectKey, level}};
        while (!pending.empty()) {
            const auto [parent, parentLevel] = pending.front();
            pending.pop_front();
            for (auto it = children.constFind(parent); it != children.cend() && it.key() == parent; ++it) {
                if (placed.contains(*it))
                    continue; // a loop in damaged links ends here
                placed.insert(*it);
                // The prepared statement is reset before each rebinding, so that one statement
                // serves every row.
                update.reset();
                update.bind(1, static_cast<int64_t>(parentLevel + 1));
                // An empty client key is written as NULL, not as an empty text.
                if (clientKey.isEmpty())
                    update.bind(2);
                else
                    update.bind(2, clientKey.toStdString());
                update.bind(3, it->toStdString());
                update.exec();
                pending.emplace_back(*it, parentLevel + 1);
            }
        }
    });
    transaction.commit();
}
