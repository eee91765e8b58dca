#include "projecttreeview.h"

#include "core/data/datamodule.h"
#include "gui/common/actions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

void ProjectTreeModel::setTree(std::unique_ptr<ProjectTree> tree) {
    beginResetModel();
    tree_ = std::move(tree);
    endResetModel();
}

ProjectTreeNode* ProjectTreeModel::nodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<ProjectTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex ProjectTreeModel::indexOf(const ProjectTreeNode* node) const {
    return node ? createIndex(node->row, 0, const_cast<ProjectTreeNode*>(node)) : QModelIndex();
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!tree_ || column != 0 || row < 0)
        return {};
    const auto& siblings = parent.isValid() ? nodeAt(parent)->children : tree_->roots;
    if (row >= static_cast<int>(siblings.size()))
        return {};
    return createIndex(row, 0, siblings[static_cast<size_t>(row)].get());
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const {
    const ProjectTreeNode* node = nodeAt(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (!tree_ || parent.column() > 0)
        return 0;
    return static_cast<int>(parent.isValid() ? nodeAt(parent)->children.size() : tree_->roots.size());
}

int ProjectTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
    const ProjectTreeNode* node = nodeAt(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return node->caption;
    return {};
}

TProjectTreeView::TProjectTreeView(QWidget* parent) : QTreeView(parent), model_(new ProjectTreeModel(this)) {
    setObjectName(QStringLiteral("ProjectTree"));
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true); // hot tracking

    SelectAction = MakeAction(this, "SelectAction", QStringLiteral("&Select"));
    ExpandSelection = MakeAction(this, "ExpandSelection", QStringLiteral("Expand Selection"));
    ExpandAll = MakeAction(this, "ExpandAll", QStringLiteral("Expand All"));
    CollapseSelection = MakeAction(this, "CollapseSelection", QStringLiteral("Collapse Selection"));
    CollapseAll = MakeAction(this, "CollapseAll", QStringLiteral("Collapse All"));
    RefreshTreeAction = MakeAction(this, "RefreshTreeAction", QStringLiteral("&Refresh"));

    connect(ExpandSelection, &QAction::triggered, this, &TProjectTreeView::expandSelection);
    connect(ExpandAll, &QAction::triggered, this, &QTreeView::expandAll);
    connect(CollapseSelection, &QAction::triggered, this, &TProjectTreeView::collapseSelection);
    connect(CollapseAll, &QAction::triggered, this, &QTreeView::collapseAll);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TProjectTreeView::showPopup);
}

ProjectTreeNode* TProjectTreeView::selectedNode() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : model_->nodeAt(selected.first());
}

TBusinessObjectPtr TProjectTreeView::selectedObject() const {
    const ProjectTreeNode* node = selectedNode();
    return node ? node->object : nullptr;
}

int TProjectTreeView::selectedLevel() const {
    const ProjectTreeNode* node = selectedNode();
    return node ? node->level() : -1;
}

bool TProjectTreeView::selectKey(const QString& key) {
    const ProjectTree* tree = model_->tree();
    const ProjectTreeNode* node = tree ? tree->findByKey(key) : nullptr;
    if (!node)
        return false;
    const QModelIndex index = model_->indexOf(node);
    scrollTo(index);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return true;
}

void TProjectTreeView::setPopupActions(const QList<QAction*>& actions) { popupActions_ = actions; }

void TProjectTreeView::expandSelection() {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        expandRecursively(selected.first());
}

void TProjectTreeView::collapseSelection() {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Collapse the deepest nodes first so every level below ends up closed.
    QList<QModelIndex> pending{selected.first()};
    QList<QModelIndex> all;
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeFirst();
        all.prepend(index);
        for (int row = 0; row < model_->rowCount(index); ++row)
            pending << model_->index(row, 0, index);
    }
    for (const QModelIndex& index : all)
        collapse(index);
}

void TProjectTreeView::showPopup(const QPoint& position) {
    // Right click selects the node under the mouse, as the popup acts on the selection.
    const QModelIndex index = indexAt(position);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (popupActions_.isEmpty())
        return;
    QMenu menu(this);
    for (QAction* action : popupActions_) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    menu.exec(viewport()->mapToGlobal(position));
}

void BuildProjectTree(TdmData& data, TProjectTreeView& view) {
    // Clear first: a failed rebuild leaves an empty tree rather than a stale one with dead rows.
    view.treeModel()->setTree(nullptr);
    view.treeModel()->setTree(BuildProjectTreeData(data));
}
