#pragma once

#include "core/data/businessobject.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TdmData;

// One node of the client and project tree: a client at level 0, a project deeper.
struct HierarchyNode {
    QString caption;
    // A TClient on a root, a TProject below. Shared, so a holder keeps it across rebuilds.
    TBusinessObjectPtr object;
    HierarchyNode* parent = nullptr;
    int row = 0; // position among its siblings
    std::vector<std::unique_ptr<HierarchyNode>> children;

    int level() const;
    bool isClient() const { return parent == nullptr; }
    std::shared_ptr<TClient> client() const;
    std::shared_ptr<TProject> project() const;
};

// What a pick from the tree stands for, the same for every window that offers one: a client gives
// itself and no project; a project, at any depth, gives its own client and itself. Nothing picked
// gives neither.
struct TreePick {
    QString clientKey;
    QString projectKey;
    QString clientName;
    QString projectName;
    // The picked TClient or TProject, for a caller that takes more of it than its keys and names.
    TBusinessObjectPtr object;

    bool isEmpty() const { return object == nullptr; }
    // The picked client; nothing when a project (or nothing) was picked.
    std::shared_ptr<TClient> client() const;
    // The picked project; nothing when a client (or nothing) was picked.
    std::shared_ptr<TProject> project() const;
};

// The pick a node stands for; an empty pick for no node.
TreePick PickOf(const HierarchyNode* node);

// The whole tree: one root per client in client-name order, projects and sub-projects below.
class ProjectHierarchy {
public:
    std::vector<std::unique_ptr<HierarchyNode>> roots;

    // The node first placed with that payload key (CL_PK of a client, PR_PK of a project); nullptr if none.
    HierarchyNode* findByKey(const QString& key) const;
    // The pick of the node with that key; an empty pick when the tree holds no such node.
    TreePick pick(const QString& key) const { return PickOf(findByKey(key)); }
    int nodeCount() const { return static_cast<int>(byKey_.size()); }

    // Room for that many nodes, so a large rebuild does not grow the key index step by step.
    void reserve(int nodes);
    HierarchyNode* addRoot(const QString& caption, TBusinessObjectPtr object);
    HierarchyNode* addChild(HierarchyNode& parent, const QString& caption, TBusinessObjectPtr object);

private:
    void index(HierarchyNode* node);
    QHash<QString, HierarchyNode*> byKey_;
};

// Reads the client and project tables and builds the tree: clients by name, under each its
// projects by depth, then parent key, then key; a sub-project whose parent is missing and a
// project whose client is missing are left out, while every client has its node. Engine errors
// are thrown.
std::unique_ptr<ProjectHierarchy> ReadProjectHierarchy(TdmData& data);
