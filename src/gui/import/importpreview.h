#pragma once

#include "core/data/valuetext.h"
#include "core/import/importplan.h"
#include "core/lists/rowsource.h"

#include <QAbstractTableModel>
#include <memory>

// The first rows of an import plan as the timesheet list will show them once stored.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRowsShown = 200;

    explicit ImportPreviewModel(QObject* parent = nullptr);
    void setPlan(std::shared_ptr<const ImportPlan> plan);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ListColumn> columns_;
    std::shared_ptr<const ImportPlan> plan_;
    ValueText text_;
};

// What the plan will do, in two lines: the rows to add, the clients and projects to make, the
// duplicates left out and the rows refused.
QString importSummary(const ImportPlan& plan);
// The new clients and projects by name, and each refused row with its line and reason.
QString importDetails(const ImportPlan& plan);
