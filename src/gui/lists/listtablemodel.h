#pragma once

#include "core/data/valuetext.h"
#include "core/lists/listresult.h"

#include <QAbstractTableModel>

// The grid's model over a list result: it asks the result for the rows the view paints and
// formats only those; it never holds the result's text itself.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Cells read as the policy says, in the user's formats.
    ListTableModel(ListResult& result, const valuetext::TextPolicy& policy, QObject* parent = nullptr);

    // Tells the views that the result was opened, closed or re-run.
    void resultChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows are sorted by the engine: the page that owns the result re-runs its query in the
    // asked order, which views learn of through resultChanged().
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The text a cell shows.
    QString cellText(int row, int column) const;

signals:
    void sortRequested(int column, Qt::SortOrder order);

private:
    ListResult& result_;
    ValueText text_;
};
