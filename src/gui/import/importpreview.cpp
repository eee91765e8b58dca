/*
 * Shows the timesheets an import would add in a read-only table, with the same columns as the
 * timesheet list's export and at most kRowsShown rows. Cells are formatted by the value formatter
 * text_, and the vertical header shows each timesheet's line in the source file. importSummary and
 * importDetails turn the same plan into the counts line and the detailed text.
 */
#include "gui/import/importpreview.h"

#include "core/lists/listpages.h"

#include <QLocale>

ImportPreviewModel::ImportPreviewModel(QObject* parent)
    : QAbstractTableModel(parent), columns_(listpages::exportColumns(listpages::timesheets())),
      text_(UserFormats::current(), valuetext::kTimesheetGrid) {}

void ImportPreviewModel::setPlan(std::shared_ptr<const ImportPlan> plan) {
    // The reset makes attached views drop the old rows; the shared pointer keeps the plan alive
    // while it is shown.
    beginResetModel();
    plan_ = std::move(plan);
    endResetModel();
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !plan_)
        return 0;
    // Only the first kRowsShown timesheets appear, however many the plan holds.
    return static_cast<int>(std::min<std::size_t>(plan_->timesheets.size(), kRowsShown));
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!plan_ || !index.isValid())
        return {};
    const ListColumn& column = columns_.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QList<FieldValue> values =
        plan_->listValues(plan_->timesheets[static_cast<std::size_t>(index.row())]);
    QString text = text_.text(values.at(index.column()), column.type);
    // A grid cell shows the first line of the notes; the tip shows them whole.
    if (role == Qt::DisplayRole)
        text = text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    return text;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return plan_ && section < rowCount()
                   ? QVariant(plan_->timesheets[static_cast<std::size_t>(section)].line)
                   : QVariant();
    return columns_.at(section).title;
}

QString importSummary(const ImportPlan& plan) {
    const QLocale locale;
    const auto count = [&locale](qint64 n) { return locale.toString(n); };
    // The duplicates total is the sum of both kinds, for example 3 and 2 give "5 (3 within the
    // file, 2 already stored)".
    return ImportPreviewModel::tr(
               "Timesheets to add: %1    Clients to create: %2    Projects to create: %3\n"
               "Duplicates skipped: %4 (%5 within the file, %6 already stored)    Rows refused: %7")
        .arg(count(static_cast<qint64>(plan.timesheets.size())), count(plan.newClientNames().size()),
             count(plan.newProjectNames().size()), count(plan.duplicatesInFile + plan.duplicatesStored),
             count(plan.duplicatesInFile), count(plan.duplicatesStored),
             count(static_cast<qint64>(plan.refused.size())));
}

QString importDetails(const ImportPlan& plan) {
    QStringList lines;
    const QStringList clients = plan.newClientNames();
    if (!clients.isEmpty())
        lines << ImportPreviewModel::tr("New clients: %1").arg(clients.join(QStringLiteral(", ")));
    const QStringList projects = plan.newProjectNames();
    if (!projects.isEmpty())
        lines << ImportPreviewModel::tr("New projects: %1").arg(projects.join(QStringLiteral(", ")));
    // Enough to see what is wrong; a file refused whole would otherwise fill memory with text.
    constexpr std::size_t kRefusalsShown = 1000;
    // With 1500 refused rows this lists the first 1000 and then "... and 500 more refused rows".
    for (std::size_t i = 0; i < plan.refused.size() && i < kRefusalsShown; ++i)
        lines << ImportPreviewModel::tr("Line %1: %2").arg(plan.refused[i].line).arg(plan.refused[i].reason);
    if (plan.refused.size() > kRefusalsShown)
        lines << ImportPreviewModel::tr("... and %1 more refused rows")
                     .arg(plan.refused.size() - kRefusalsShown);
    // Empty when there are no new names and no refusals.
    return lines.join(QLatin1Char('\n'));
}
