#pragma once

#include "core/data/projecthierarchy.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <memory>

class QAction;
class QMenu;
class TdmData;

// A read-only item model over a read ProjectHierarchy.
class ProjectHierarchyModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    void setTree(std::unique_ptr<ProjectHierarchy> tree);
    const ProjectHierarchy* tree() const { return tree_.get(); }

    HierarchyNode* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOf(const HierarchyNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<ProjectHierarchy> tree_;
};

// The project tree as every window shows it, with the tree commands as actions. Right click
// selects the node under the mouse before the popup menu opens.
class TProjectTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TProjectTreeView(QWidget* parent = nullptr);

    ProjectHierarchyModel* treeModel() const { return model_; }

    // The node selected; nullptr when nothing is.
    HierarchyNode* selectedNode() const;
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
    // The popup menu as right click shows it; nullptr when the tree has none.
    QMenu* createPopup(QWidget* parent) const;

    void expandSelection();
    void collapseSelection();

signals:
    // A double click or Enter on a project node. On a client node these open or close it instead.
    void projectChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPopup(const QPoint& position);
    void chooseNode(const QModelIndex& index);

    ProjectHierarchyModel* model_ = nullptr;
    QList<QAction*> popupActions_;
};

// Removes every node of the view and rebuilds the tree from the tables. Engine errors are thrown.
void BuildProjectTree(TdmData& data, TProjectTreeView& view);
// The Refresh command of every tree: rebuilds it, and a failure is shown to the user and leaves
// the tree empty.
void RefreshProjectTree(TdmData& data, TProjectTreeView& view);

// The project the Select command hands to a timer page: none when nothing or a client is
// selected, and none while that timer runs, which the user is told.
TProjectPtr ProjectToSelect(const TProjectTreeView& view, bool timerRunning);
