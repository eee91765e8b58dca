#pragma once

#include "core/data/projecttree.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <memory>

class QAction;
class TdmData;

// A read-only item model over a built ProjectTree.
class ProjectTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    void setTree(std::unique_ptr<ProjectTree> tree);
    const ProjectTree* tree() const { return tree_.get(); }

    ProjectTreeNode* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOf(const ProjectTreeNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<ProjectTree> tree_;
};

// The project tree as every window shows it, with the tree commands as actions. Right click
// selects the node under the mouse before the popup menu opens.
class TProjectTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TProjectTreeView(QWidget* parent = nullptr);

    ProjectTreeModel* treeModel() const { return model_; }

    // The node selected, its payload and its level (-1 when nothing is selected).
    ProjectTreeNode* selectedNode() const;
    TBusinessObjectPtr selectedObject() const;
    int selectedLevel() const;
    // Selects the node of that payload key, if present (for tests and for keeping a selection).
    bool selectKey(const QString& key);

    // The tree commands; the owner puts them into its popup menu in its own order.
    QAction* SelectAction = nullptr;
    QAction* ExpandSelection = nullptr;
    QAction* ExpandAll = nullptr;
    QAction* CollapseSelection = nullptr;
    QAction* CollapseAll = nullptr;
    QAction* RefreshTreeAction = nullptr;

    // Sets the popup menu: actions in order, nullptr for a separator.
    void setPopupActions(const QList<QAction*>& actions);

    void expandSelection();
    void collapseSelection();

private:
    void showPopup(const QPoint& position);

    ProjectTreeModel* model_ = nullptr;
    QList<QAction*> popupActions_;
};

// Removes every node of the view and rebuilds the tree from the tables.
void BuildProjectTree(TdmData& data, TProjectTreeView& view);
