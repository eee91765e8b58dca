/*
 * Resolves text typed by a person to nodes of the client and project tree. collect flattens the
 * tree depth first, each node before its children, and NodePath joins captions from the root down
 * with '/'. MatchNode tries a key lookup first, then a whole path as typed, then regardless of
 * case, then a case-insensitive path prefix among project nodes. chosen turns each list into one
 * node or a set of candidates.
 */
#include "projectpaths.h"

#include <QStringList>
#include <functional>

namespace {

void collect(const HierarchyNode& node, std::vector<const HierarchyNode*>& out) {
    out.push_back(&node);
    for (const auto& child : node.children)
        collect(*child, out);
}

// Exactly one node fills node; none or several go to candidates, which stays empty when nothing
// matched.
NodeMatch chosen(std::vector<const HierarchyNode*> nodes) {
    NodeMatch match;
    if (nodes.size() == 1)
        match.node = nodes.front();
    else
        match.candidates = std::move(nodes);
    return match;
}

} // namespace

QString NodePath(const HierarchyNode& node) {
    QStringList parts;
    for (const HierarchyNode* at = &node; at; at = at->parent)
        parts.prepend(at->caption);
    return parts.join(QLatin1Char('/'));
}

std::vector<const HierarchyNode*> AllNodes(const ProjectHierarchy& tree) {
    std::vector<const HierarchyNode*> nodes;
    nodes.reserve(static_cast<size_t>(tree.nodeCount()));
    for (const auto& root : tree.roots)
        collect(*root, nodes);
    return nodes;
}

NodeMatch MatchNode(const ProjectHierarchy& tree, const QString& text) {
    if (text.isEmpty())
        return {};
    // A key wins over any path that happens to spell the same text.
    if (const HierarchyNode* byKey = tree.findByKey(text))
        return chosen({byKey});
    const std::vector<const HierarchyNode*> nodes = AllNodes(tree);
    std::vector<QString> paths;
    paths.reserve(nodes.size());
    for (const HierarchyNode* node : nodes)
        paths.push_back(NodePath(*node));
    const auto select = [&](const std::function<bool(const HierarchyNode*, const QString&)>& keep) {
        std::vector<const HierarchyNode*> found;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (keep(nodes[i], paths[i]))
                found.push_back(nodes[i]);
        return found;
    };
    // A trailing separator typed by a completion still names the node.
    QString wanted = text;
    // The size check keeps a lone "/" rather than chopping it to nothing.
    while (wanted.size() > 1 && wanted.endsWith(QLatin1Char('/')))
        wanted.chop(1);
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        auto exact = select([&](const HierarchyNode*, const QString& path) {
            return path.compare(wanted, sensitivity) == 0;
        });
        if (!exact.empty())
            return chosen(std::move(exact));
    }
    // Clients are left out of the prefix search, so a text that is only part of a client's name
    // gives no client.
    return chosen(select([&](const HierarchyNode* node, const QString& path) {
        return !node->isClient() && path.startsWith(wanted, Qt::CaseInsensitive);
    }));
}
