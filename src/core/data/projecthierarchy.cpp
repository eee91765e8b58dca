#include "projecthierarchy.h"

#include "core/data/datamodule.h"
#include "core/data/query.h"

#include <algorithm>
#include <optional>

int HierarchyNode::level() const {
    int depth = 0;
    for (const HierarchyNode* node = parent; node; node = node->parent)
        ++depth;
    return depth;
}

std::shared_ptr<TClient> HierarchyNode::client() const {
    return std::dynamic_pointer_cast<TClient>(object);
}

std::shared_ptr<TProject> HierarchyNode::project() const {
    return std::dynamic_pointer_cast<TProject>(object);
}

std::shared_ptr<TClient> TreePick::client() const {
    return std::dynamic_pointer_cast<TClient>(object);
}

std::shared_ptr<TProject> TreePick::project() const {
    return std::dynamic_pointer_cast<TProject>(object);
}

TreePick PickOf(const HierarchyNode* node) {
    TreePick pick;
    if (!node)
        return pick;
    pick.object = node->object;
    // A project names its client by its own link, the one its rows are filed under.
    if (const std::shared_ptr<TProject> project = pick.project()) {
        pick.clientKey = project->PR_CL->Value.asText();
        pick.projectKey = project->KeyValue;
        pick.clientName = project->CL_Name->Value.asText();
        pick.projectName = project->PR_Name->Value.asText();
    } else if (const std::shared_ptr<TClient> client = pick.client()) {
        pick.clientKey = client->KeyValue;
        pick.clientName = client->CL_Name->Value.asText();
    } else {
        pick.object = nullptr;
    }
    return pick;
}

void ProjectHierarchy::reserve(int nodes) {
    byKey_.reserve(nodes);
}

HierarchyNode* ProjectHierarchy::findByKey(const QString& key) const {
    return byKey_.value(key, nullptr);
}

void ProjectHierarchy::index(HierarchyNode* node) {
    // The first node placed with a key wins, as a top-to-bottom search would find it.
    const QString key = node->object ? node->object->KeyValue : QString();
    if (!byKey_.contains(key))
        byKey_.insert(key, node);
}

HierarchyNode* ProjectHierarchy::addRoot(const QString& caption, TBusinessObjectPtr object) {
    auto node = std::make_unique<HierarchyNode>();
    node->caption = caption;
    node->object = std::move(object);
    node->row = static_cast<int>(roots.size());
    roots.push_back(std::move(node));
    index(roots.back().get());
    return roots.back().get();
}

HierarchyNode* ProjectHierarchy::addChild(HierarchyNode& parent, const QString& caption,
                                          TBusinessObjectPtr object) {
    auto node = std::make_unique<HierarchyNode>();
    node->caption = caption;
    node->object = std::move(object);
    node->parent = &parent;
    node->row = static_cast<int>(parent.children.size());
    parent.children.push_back(std::move(node));
    index(parent.children.back().get());
    return parent.children.back().get();
}

namespace {

// One row of the client and project join, with its objects made and its sort key read.
struct TreeRow {
    std::shared_ptr<TClient> client;
    std::shared_ptr<TProject> project; // null for a client without projects
    int clientRank = 0;                // the client name's place among all names
    std::optional<qint64> level;
    std::optional<QString> parentKey;
    std::optional<QString> projectKey;
};

// Text in the engine's binary order: UTF-8 byte order, which is code point order. UTF-16 code units
// sort the same except surrogates, which stand for code points above every other unit.
int compareText(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The order "ORDER BY CL_NAME, PR_LEVELNO, PR_PR, PR_PK" gives: NULL first, text by its UTF-8 bytes.
int compareNullable(const std::optional<qint64>& a, const std::optional<qint64>& b) {
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

int compareNullable(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return compareText(*a, *b);
}

bool rowBefore(const TreeRow& a, const TreeRow& b) {
    if (a.clientRank != b.clientRank)
        return a.clientRank < b.clientRank;
    if (const int c = compareNullable(a.level, b.level); c != 0)
        return c < 0;
    if (const int c = compareNullable(a.parentKey, b.parentKey); c != 0)
        return c < 0;
    return compareNullable(a.projectKey, b.projectKey) < 0;
}

std::optional<QString> keyText(const FieldValue& value) {
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value.asText());
}

struct ClientEntry {
    std::shared_ptr<TClient> client;
    int rank = 0;
    bool hasProjects = false;
};

// The rows of "PROJECT RIGHT JOIN CLIENT ON PR_CL = CL_PK": every project whose client exists, and
// one row for each client without projects. The two tables are read in plain scans and joined and
// sorted here: the engine would otherwise sort whole joined rows, notes included, which costs more
// than all the rest of a rebuild. Each client's object is made once and shared by its rows, which
// all carry the same client columns.
std::vector<TreeRow> readRows(TdmData& data) {
    std::vector<std::unique_ptr<ClientEntry>> clientOrder;
    QHash<QString, ClientEntry*> clients;
    {
        TQuery query(data.MainDB);
        query.SQL() << QStringLiteral("SELECT * FROM CLIENT");
        query.Open();
        const TBusinessObject::ColumnMap columns = TClient().ColumnsIn(query);
        for (; !query.Eof(); query.Next()) {
            auto client = std::make_shared<TClient>();
            client->LoadFromDataSet(query, columns);
            auto entry = std::make_unique<ClientEntry>();
            clients.insert(client->KeyValue, entry.get());
            entry->client = std::move(client);
            clientOrder.push_back(std::move(entry));
        }
    }
    // Rank the clients by name, equal names sharing a rank, as the byte order of the text sorts them.
    std::vector<std::pair<QString, ClientEntry*>> byName;
    byName.reserve(clientOrder.size());
    for (const auto& entry : clientOrder)
        byName.emplace_back(entry->client->CL_Name->Value.asText(), entry.get());
    std::stable_sort(byName.begin(), byName.end(),
                     [](const auto& a, const auto& b) { return compareText(a.first, b.first) < 0; });
    for (size_t i = 0; i < byName.size(); ++i)
        byName[i].second->rank = i > 0 && byName[i].first == byName[i - 1].first ? byName[i - 1].second->rank
                                                                                 : static_cast<int>(i);

    std::vector<TreeRow> rows;
    {
        TQuery query(data.MainDB);
        // The client's name is filled from the client; the column keeps the object's shape checked.
        query.SQL() << QStringLiteral("SELECT PROJECT.*, NULL AS CL_Name FROM PROJECT");
        query.Open();
        const TBusinessObject::ColumnMap columns = TProject().ColumnsIn(query);
        const int clientKeyColumn = query.findField(QStringLiteral("PR_CL"));
        for (; !query.Eof(); query.Next()) {
            ClientEntry* const found = clients.value(query.field(clientKeyColumn).asText());
            if (!found)
                continue; // the join keeps only projects of existing clients
            ClientEntry& entry = *found;
            entry.hasProjects = true;
            TreeRow row;
            row.client = entry.client;
            row.clientRank = entry.rank;
            row.project = std::make_shared<TProject>();
            row.project->LoadFromDataSet(query, columns);
            row.project->CL_Name->Value = entry.client->CL_Name->Value;
            const FieldValue& level = row.project->PR_LevelNo->Value;
            if (!level.isEmpty())
                row.level = level.asInteger();
            row.parentKey = keyText(row.project->PR_PR->Value);
            row.projectKey = keyText(row.project->PR_PK->Value);
            rows.push_back(std::move(row));
        }
    }
    for (const auto& entry : clientOrder) {
        if (entry->hasProjects)
            continue;
        TreeRow row;
        row.client = entry->client;
        row.clientRank = entry->rank;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::unique_ptr<ProjectHierarchy> ReadProjectHierarchy(TdmData& data) {
    const std::vector<TreeRow> rows = readRows(data);
    std::vector<const TreeRow*> ordered;
    ordered.reserve(rows.size());
    for (const TreeRow& row : rows)
        ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TreeRow* a, const TreeRow* b) { return rowBefore(*a, *b); });

    auto tree = std::make_unique<ProjectHierarchy>();
    tree->reserve(static_cast<int>(rows.size()));
    for (const TreeRow* entry : ordered) {
        const TreeRow& row = *entry;
        const QString projectKey = row.project ? row.project->PR_PK->Value.asText() : QString();
        const QString parentKey = row.project ? row.project->PR_PR->Value.asText() : QString();
        // Every client gets its node at its first row, also one whose projects all lost their
        // parent: it must stay there to be chosen.
        HierarchyNode* clientNode = tree->findByKey(row.client->KeyValue);
        if (!clientNode)
            clientNode = tree->addRoot(row.client->CL_Name->Value.asText(), row.client);
        if (projectKey == parentKey) {
            // A top-level project (it holds its own key as parent), or a client without projects.
            if (!projectKey.isEmpty())
                tree->addChild(*clientNode, row.project->PR_Name->Value.asText(), row.project);
        } else if (HierarchyNode* parentNode = tree->findByKey(parentKey)) {
            tree->addChild(*parentNode, row.project->PR_Name->Value.asText(), row.project);
        }
    }
    return tree;
}
