/*
 * Matches client and project names read by an import against the database and plans a new record
 * for each name with no match. ImportNames writes into the caller's client and project vectors,
 * held by reference, and an index into those vectors identifies a record. load must fill them with
 * the existing rows before any lookup; otherwise a name already in the database would be planned
 * as new. clientNamed and projectUnder then return a match's index, or append an entry marked
 * isNew and return its index.
 */
#include "core/import/importnames.h"

#include "core/data/fieldvalue.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

// Names are the same without regard to case and surrounding blanks.
QString nameKey(const QString& name) {
    // Trimmed, then case-folded, so " ACME " and "acme" give the same key.
    return name.trimmed().toCaseFolded();
}

} // namespace

ImportNames::ImportNames(std::vector<PlannedClient>& clients, std::vector<PlannedProject>& projects)
    : clients_(clients), projects_(projects) {}

// The names of a file repeat row after row; each is folded once.
QString ImportNames::folded(const QString& name) {
    // Each distinct spelling is folded once, then reused.
    if (const auto found = folded_.constFind(name); found != folded_.cend())
        return *found;
    return *folded_.insert(name, nameKey(name));
}

void ImportNames::load(SQLite::Database& db) {
    SQLite::Statement clients(db,
                              "SELECT CL_PK, CL_Name, CL_DefaultRate FROM CLIENT ORDER BY CL_Name, CL_PK");
    // Rows come sorted by name, then key. When several clients fold to the same name, the first in
    // that order owns it, because later ones are not inserted.
    while (clients.executeStep()) {
        PlannedClient client;
        client.key = FieldValue::fromColumn(clients.getColumn(0), FieldType::String).asText();
        client.name = FieldValue::fromColumn(clients.getColumn(1), FieldType::String).asText();
        client.defaultRate = FieldValue::fromColumn(clients.getColumn(2), FieldType::Currency).asCurrency();
        const int index = static_cast<int>(clients_.size());
        clientByKey_.insert(client.key, index);
        if (const QString key = folded(client.name); !clientByName_.contains(key))
            clientByName_.insert(key, index);
        clients_.push_back(std::move(client));
    }
    // Parents come before their sub-projects, so each finds its parent's entry.
    SQLite::Statement projects(db, "SELECT PR_PK, PR_Name, PR_CL, PR_PR, PR_LevelNo, PR_Rate FROM "
                                   "PROJECT ORDER BY PR_LevelNo, PR_PK");
    // Project key to index; needed only while loading, to find each parent.
    QHash<QString, int> projectByKey;
    while (projects.executeStep()) {
        PlannedProject project;
        project.key = FieldValue::fromColumn(projects.getColumn(0), FieldType::String).asText();
        project.name = FieldValue::fromColumn(projects.getColumn(1), FieldType::String).asText();
        project.client =
            clientByKey_.value(FieldValue::fromColumn(projects.getColumn(2), FieldType::String).asText(), -1);
        const QString parentKey = FieldValue::fromColumn(projects.getColumn(3), FieldType::String).asText();
        project.level =
            static_cast<int>(FieldValue::fromColumn(projects.getColumn(4), FieldType::Integer).asInteger());
        project.rate = FieldValue::fromColumn(projects.getColumn(5), FieldType::Currency).asCurrency();
        // A project whose client was not loaded is left out.
        if (project.client < 0)
            continue;
        // An empty parent key, or one equal to the project's own key, marks a top-level project
        // (-1). A parent not loaded before it gives -2, and the project is left out. Its own
        // sub-projects are then left out in turn, since their parent is never found either.
        project.parent =
            parentKey == project.key || parentKey.isEmpty() ? -1 : projectByKey.value(parentKey, -2);
        if (project.parent == -2)
            continue;
        const int index = static_cast<int>(projects_.size());
        projectByKey.insert(project.key, index);
        addProjectIndex(project, index);
        projects_.push_back(std::move(project));
    }
}

// Each project is indexed twice: under its client and exact parent, and under its client at any
// depth. The first project to claim a key keeps it.
void ImportNames::addProjectIndex(const PlannedProject& project, int index) {
    const QString name = folded(project.name);
    for (ProjectKey key :
         {ProjectKey{project.client, project.parent, name}, ProjectKey{project.client, kAnyDepth, name}})
        if (!projectIndex_.contains(key))
            projectIndex_.insert(std::move(key), index);
}

// A new client gets the trimmed name and no key, and is indexed at once, so a repeat of the name
// returns the same planned entry.
int ImportNames::clientNamed(const QString& name) {
    const QString key = folded(name);
    if (const auto found = clientByName_.constFind(key); found != clientByName_.cend())
        return *found;
    PlannedClient client;
    client.name = name.trimmed();
    client.isNew = true;
    const int index = static_cast<int>(clients_.size());
    clientByName_.insert(key, index);
    clients_.push_back(std::move(client));
    return index;
}

// Looks for the name under this client and parent first. With anyDepth, it then accepts a project
// of the same name anywhere under the client. Otherwise it plans a new project under parent.
// parent must be negative or a valid index into projects.
int ImportNames::projectUnder(int client, int parent, const QString& name, bool anyDepth) {
    const QString key = folded(name);
    if (const auto found = projectIndex_.constFind(ProjectKey{client, parent, key});
        found != projectIndex_.cend())
        return *found;
    // A name alone may stand for a sub-project: the list and its export show only its own name.
    if (anyDepth)
        if (const auto found = projectIndex_.constFind(ProjectKey{client, kAnyDepth, key});
            found != projectIndex_.cend())
            return *found;
    PlannedProject project;
    project.name = name.trimmed();
    project.client = client;
    project.parent = parent;
    // A top-level project is level 1, and a child is one below its parent: a parent at level 2
    // gives 3.
    project.level = parent < 0 ? 1 : projects_[static_cast<std::size_t>(parent)].level + 1;
    project.isNew = true;
    const int index = static_cast<int>(projects_.size());
    addProjectIndex(project, index);
    projects_.push_back(std::move(project));
    return index;
}
