/*
 * Presents a ProjectHierarchy as a single-column, read-only tree and adds the tree commands around
 * it. ProjectHierarchyModel owns the hierarchy and gives out indexes whose internal pointer is the
 * HierarchyNode itself, so nodeAt and indexOf convert in both directions without a lookup. Every
 * index becomes invalid when setTree resets the model. TProjectTreeView routes a double click and
 * Enter through chooseNode: clients toggle open or closed, and projects emit projectChosen. It
 * also shows the popup built from the owner's action list. The free functions rebuild the model
 * from the data module and work out which project a timer page may select.
 */
#include "projecttreeview.h"

#include "core/data/datamodule.h"
#include "gui/common/actions.h"
#include "gui/common/prompter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

// The reset brackets the swap so attached views drop every index before the old nodes are freed;
// nullptr leaves an empty model.
void ProjectHierarchyModel::setTree(std::unique_ptr<ProjectHierarchy> tree) {
    beginResetModel();
    tree_ = std::move(tree);
    endResetModel();
}

HierarchyNode* ProjectHierarchyModel::nodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<HierarchyNode*>(index.internalPointer()) : nullptr;
}

// Relies on node->row matching the node's position among its siblings. nullptr gives the invalid
// index, which stands for the root.
QModelIndex ProjectHierarchyModel::indexOf(const HierarchyNode* node) const {
    return node ? createIndex(node->row, 0, const_cast<HierarchyNode*>(node)) : QModelIndex();
}

QModelIndex ProjectHierarchyModel::index(int row, int column, const QModelIndex& parent) const {
    if (!tree_ || column != 0 || row < 0)
        return {};
    // The rows at this level are a valid parent's children, otherwise the top-level roots.
    const auto& siblings = parent.isValid() ? nodeAt(parent)->children : tree_->roots;
    if (row >= static_cast<int>(siblings.size()))
        return {};
    return createIndex(row, 0, siblings[static_cast<size_t>(row)].get());
}

QModelIndex ProjectHierarchyModel::parent(const QModelIndex& child) const {
    const HierarchyNode* node = nodeAt(child);
    // Top-level nodes have a null parent, which indexOf turns into the invalid root index.
    return node ? indexOf(node->parent) : QModelIndex();
}

int ProjectHierarchyModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, so an index in any other column reports none.
    if (!tree_ || parent.column() > 0)
        return 0;
    return static_cast<int>(parent.isValid() ? nodeAt(parent)->children.size() : tree_->roots.size());
}

int ProjectHierarchyModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ProjectHierarchyModel::data(const QModelIndex& index, int role) const {
    const HierarchyNode* node = nodeAt(index);
    if (!node)
        return {};
    // The caption doubles as the tooltip, so a name cut off by the width can still be read by
    // hovering.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return node->caption;
    return {};
}

TProjectTreeView::TProjectTreeView(QWidget* parent)
    : QTreeView(parent), model_(new ProjectHierarchyModel(this)) {
    setObjectName(QStringLiteral("ProjectTree"));
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true); // hot tracking

    SelectAction = MakeAction(this, "SelectAction", tr("&Select"));
    ExpandSelection = MakeAction(this, "ExpandSelection", tr("Expand Selection"));
    ExpandAll = MakeAction(this, "ExpandAll", tr("Expand All"));
    CollapseSelection = MakeAction(this, "CollapseSelection", tr("Collapse Selection"));
    CollapseAll = MakeAction(this, "CollapseAll", tr("Collapse All"));
    RefreshTreeAction = MakeAction(this, "RefreshTreeAction", tr("&Refresh"));

    connect(ExpandSelection, &QAction::triggered, this, &TProjectTreeView::expandSelection);
    connect(ExpandAll, &QAction::triggered, this, &QTreeView::expandAll);
    connect(CollapseSelection, &QAction::triggered, this, &TProjectTreeView::collapseSelection);
    connect(CollapseAll, &QAction::triggered, this, &QTreeView::collapseAll);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TProjectTreeView::showPopup);
    // One handler for both gestures, whatever the style says about activation by a single click.
    setExpandsOnDoubleClick(false);
    connect(this, &QAbstractItemView::doubleClicked, this, &TProjectTreeView::chooseNode);
}

// Clients only toggle. Any other node emits projectChosen, which the owning dialog connects to its
// Select action.
void TProjectTreeView::chooseNode(const QModelIndex& index) {
    const HierarchyNode* node = model_->nodeAt(index);
    if (!node)
        return;
    if (node->isClient())
        setExpanded(index, !isExpanded(index));
    else
        emit projectChosen();
}

void TProjectTreeView::keyPressEvent(QKeyEvent* event) {
    // Handled here, so that Enter never reaches a dialog's default button as well.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState &&
        currentIndex().isValid()) {
        // Reached only outside editing and with a current row; otherwise Enter goes to QTreeView's
        // normal handling.
        chooseNode(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

HierarchyNode* TProjectTreeView::selectedNode() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Single selection over one column makes the first selected index the whole selection.
    return selected.isEmpty() ? nullptr : model_->nodeAt(selected.first());
}

bool TProjectTreeView::selectKey(const QString& key) {
    const ProjectHierarchy* tree = model_->tree();
    // Returns false when no tree is loaded or no node has that key, and the selection is then left
    // unchanged.
    const HierarchyNode* node = tree ? tree->findByKey(key) : nullptr;
    if (!node)
        return false;
    const QModelIndex index = model_->indexOf(node);
    scrollTo(index);
    // ClearAndSelect also makes it the current index, so a following Enter acts on this node.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return true;
}

void TProjectTreeView::setPopupActions(const QList<QAction*>& actions) {
    popupActions_ = actions;
}

void TProjectTreeView::expandSelection() {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Expands the selected node and all of its descendants.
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
        // The walk is breadth-first, and prepending reverses it, so each node is collapsed after
        // all of its descendants. For example, with A containing B and B containing C, all becomes
        // [C, B, A].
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
    // A right click on empty space keeps the existing selection, and the menu still opens.
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    QMenu* menu = createPopup(this);
    if (!menu)
        return;
    // popup does not block, so the menu deletes itself when it closes instead of being freed here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(position));
}

QMenu* TProjectTreeView::createPopup(QWidget* parent) const {
    // With no actions set there is no menu at all, not an empty one.
    if (popupActions_.isEmpty())
        return nullptr;
    auto* menu = new QMenu(parent);
    for (QAction* action : popupActions_) {
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    return menu;
}

void BuildProjectTree(TdmData& data, TProjectTreeView& view) {
    // Clear first: a failed rebuild leaves an empty tree rather than a stale one with dead rows.
    view.treeModel()->setTree(nullptr);
    view.treeModel()->setTree(ReadProjectHierarchy(data));
}

void RefreshProjectTree(TdmData& data, TProjectTreeView& view) {
    // Only std::exception is caught. ReportException shows it, and the tree stays as
    // BuildProjectTree left it, which is empty after a failed read.
    try {
        BuildProjectTree(data, view);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

TProjectPtr ProjectToSelect(const TProjectTreeView& view, bool timerRunning) {
    // The running timer is checked first, so the warning appears even when nothing or a client is
    // selected.
    if (timerRunning) {
        Prompter::current().warn(QCoreApplication::translate(
            "TProjectTreeView", "Project Timer currently active, cannot select."));
        return nullptr;
    }
    const HierarchyNode* node = view.selectedNode();
    // A missing selection or a client gives nullptr without any message.
    if (!node || node->isClient())
        return nullptr;
    return node->project();
}
