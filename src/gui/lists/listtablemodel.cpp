/*
 * Exposes a list result to Qt views as a flat table, reading counts, cells and headers from the
 * referenced result whenever a view asks and formatting each cell on demand; sorting is passed on
 * as a signal.
 */
#include "listtablemodel.h"

#include "core/types/logging.h"

#include <QBrush>
#include <QFont>

ListTableModel::ListTableModel(ListResult& result, const valuetext::TextPolicy& policy, QObject* parent)
    : QAbstractTableModel(parent), result_(result), text_(UserFormats::current(), policy) {}

void ListTableModel::resultChanged() {
    // Nothing happens between the two calls: the result has already changed in place, and the
    // reset makes every view ask again for counts and cells.
    beginResetModel();
    endResetModel();
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a cell's child; a flat table has none.
    return parent.isValid() ? 0 : static_cast<int>(result_.rowCount());
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(result_.columns().size());
}

void ListTableModel::sort(int column, Qt::SortOrder order) {
    emit sortRequested(column, order);
}

QString ListTableModel::cellText(int row, int column) const {
    try {
        const ListResult::Row& values = result_.row(row);
        // A row the result reports as not existing, or a column outside it, shows as empty.
        if (!values.exists || column < 0 || column >= values.values.size())
            return {};
        return text_.text(values.values.at(column), result_.columns().at(column).type);
    } catch (const std::exception& error) {
        // Painting cannot report; the cell stays empty and the next run of the list reports it.
        qCWarning(lcLists) << "Reading row" << row << "failed:" << error.what();
        return {};
    }
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(result_.columns().at(index.column()).alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        // Vertical headers get an empty text so no row numbers show.
        if (role == Qt::DisplayRole)
            return QString();
        return {};
    }
    if (section < 0 || section >= result_.columns().size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return result_.columns().at(section).title;
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::ForegroundRole:
        return QBrush(QColor(0, 0, 128)); // navy
    default:
        return {};
    }
}
