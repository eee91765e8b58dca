#pragma once

#include "core/import/importplan.h"

#include <QHash>
#include <QString>
#include <vector>

namespace SQLite {
class Database;
}

// The clients and projects an import's rows go to, matched by name without regard to case and
// surrounding blanks: the stored ones first, then those the rows name that are not stored yet,
// which are added to the plan's lists as the rows come.
class ImportNames {
public:
    ImportNames(std::vector<PlannedClient>& clients, std::vector<PlannedProject>& projects);

    // Reads the stored clients and projects through that connection; engine errors are thrown as
    // SQLite::Exception.
    void load(SQLite::Database& db);

    // The stored client with that key; -1 when there is none.
    int clientWithKey(const QString& key) const { return clientByKey_.value(key, -1); }
    int clientNamed(const QString& name);
    // The project of that name under a parent (-1: directly under its client). A name alone, of
    // a row without sub-projects (anyDepth), may stand for a sub-project of that name.
    int projectUnder(int client, int parent, const QString& name, bool anyDepth);

private:
    static constexpr int kAnyDepth = -2;
    // A project by its parent, or by its name at any depth (parent kAnyDepth), under a client.
    struct ProjectKey {
        int client;
        int parent;
        QString name; // folded
        bool operator==(const ProjectKey&) const = default;
        friend size_t qHash(const ProjectKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.client, key.parent, key.name);
        }
    };
    QString folded(const QString& name);
    void addProjectIndex(const PlannedProject& project, int index);

    std::vector<PlannedClient>& clients_;
    std::vector<PlannedProject>& projects_;
    QHash<QString, int> clientByKey_, clientByName_;
    QHash<ProjectKey, int> projectIndex_;
    QHash<QString, QString> folded_;
};
