/*
 * Builds the client and project tree from a single joined query that the engine sorts by client
 * name, project depth, parent key and key. Each row's project key and parent key decide where it
 * goes: a root for its client, created at the client's first such row, with a top-level project
 * under it, or a sub-project under the node already indexed with its parent key. The sort puts
 * shallower levels first, so a parent is normally placed before its children. A row whose parent
 * is not yet in the index is dropped, and a client gets its root only from a row whose two project
 * keys are equal.
 */
#include "projecttree.h"

#include "datamodule.h"
#include "query.h"

int ProjectTreeNode::level() const {
    int depth = 0;
    for (const ProjectTreeNode* node = parent; node; node = node->parent)
        ++depth;
    return depth;
}

// The cast gives null when the node holds the other kind of object.
std::shared_ptr<TClient> ProjectTreeNode::client() const { return std::dynamic_pointer_cast<TClient>(object); }

std::shared_ptr<TProject> ProjectTreeNode::project() const { return std::dynamic_pointer_cast<TProject>(object); }

ProjectTreeNode* ProjectTree::findByKey(const QString& key) const { return byKey_.value(key, nullptr); }

// A node without an object is indexed under the empty key.
void ProjectTree::index(ProjectTreeNode* node) {
    // The first node placed with a key wins, as a top-to-bottom search would find it.
    const QString key = node->object ? node->object->KeyValue : QString();
    if (!byKey_.contains(key))
        byKey_.insert(key, node);
}

ProjectTreeNode* ProjectTree::addRoot(const QString& caption, TBusinessObjectPtr object) {
    auto node = std::make_unique<ProjectTreeNode>();
    node->caption = caption;
    node->object = std::move(object);
    // The row is the index the node gets among its siblings.
    node->row = static_cast<int>(roots.size());
    roots.push_back(std::move(node));
    index(roots.back().get());
    return roots.back().get();
}

ProjectTreeNode* ProjectTree::addChild(ProjectTreeNode& parent, const QString& caption, TBusinessObjectPtr object) {
    auto node = std::make_unique<ProjectTreeNode>();
    node->caption = caption;
    node->object = std::move(object);
    node->parent = &parent;
    node->row = static_cast<int>(parent.children.size());
    parent.children.push_back(std::move(node));
    index(parent.children.back().get());
    return parent.children.back().get();
}

std::unique_ptr<ProjectTree> BuildProjectTreeData(TdmData& data) {
    TQuery query(data.MainDB);
    query.SQL() << QStringLiteral("SELECT CLIENT.*, PROJECT.* FROM PROJECT")
                << QStringLiteral("RIGHT JOIN CLIENT ON PR_CL = CL_PK")
                << QStringLiteral("ORDER BY CLIENT.CL_NAME, PR_LEVELNO, PROJECT.PR_PR, PROJECT.PR_PK ASC");
    query.Open();
    auto tree = std::make_unique<ProjectTree>();
    // The positions are looked up once, before the rows are walked.
    const int clientKeyColumn = query.findField(QStringLiteral("CL_PK"));
    const int projectKeyColumn = query.findField(QStringLiteral("PR_PK"));
    const int parentKeyColumn = query.findField(QStringLiteral("PR_PR"));

    // LoadFromDataSet reads the query's current row, so the lambda must be called before Next.
    const auto newProject = [&query] {
        auto project = std::make_shared<TProject>();
        project->LoadFromDataSet(query);
        return project;
    };

    for (; !query.Eof(); query.Next()) {
        const QString projectKey = query.field(projectKeyColumn).asText();
        const QString parentKey = query.field(parentKeyColumn).asText();
        // Equal keys mark a top-level project, whose parent is its own key, or a joined row with
        // no project, whose two project columns read alike.
        if (projectKey == parentKey) {
            const QString clientKey = query.field(clientKeyColumn).asText();
            ProjectTreeNode* clientNode = tree->findByKey(clientKey);
            if (!clientNode) {
                auto client = std::make_shared<TClient>();
                client->LoadFromDataSet(query);
                clientNode = tree->addRoot(client->CL_Name->Value.asText(), client);
            }
            // An empty key means the row carried only its client.
            if (!projectKey.isEmpty()) {
                auto project = newProject();
                tree->addChild(*clientNode, project->PR_Name->Value.asText(), project);
            }
        } else if (ProjectTreeNode* parentNode = tree->findByKey(parentKey)) {
            auto project = newProject();
            tree->addChild(*parentNode, project->PR_Name->Value.asText(), project);
        }
    }
    return tree;
}
