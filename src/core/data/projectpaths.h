#pragma once

#include "core/data/projecthierarchy.h"

#include <QString>
#include <vector>

// A node of the client and project tree named by its path, "Client/Project/Sub-project", as a
// person types it on a command line.
QString NodePath(const HierarchyNode& node);

// Every node of the tree in its order: each client, then its projects depth first.
std::vector<const HierarchyNode*> AllNodes(const ProjectHierarchy& tree);

// What a typed name stands for.
struct NodeMatch {
    // The one node meant; nullptr when none or several are.
    const HierarchyNode* node = nullptr;
    // The nodes it could mean when several do.
    std::vector<const HierarchyNode*> candidates;
};

// The node a text names: a client's or project's key, else a whole path (its letter case first
// as typed, then regardless of case), else the one project whose path starts with the text
// (regardless of case). A text that names a client by its whole path gives that client.
NodeMatch MatchNode(const ProjectHierarchy& tree, const QString& text);
