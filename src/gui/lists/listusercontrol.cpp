/*
 * Runs one list page: it keeps the page's query as values, snapshots it in BuildSQL, and
 * openResult opens the result from that snapshot, after which the grid's model is reset and the
 * actions enabled to match. Criteria changes go through setCriteria and sort changes through
 * sortBy, and they take effect only after BuildSQL followed by RefreshList. When maintenance
 * closes the result, the grid place is remembered and the rows are read again once maintenance
 * ends. The action handlers open a record editor on the current row's key and read the list again
 * after a change.
 */
#include "listusercontrol.h"

#include "core/data/datamodule.h"
#include "core/data/valuetext.h"
#include "core/maintenance/maintenancestate.h"
#include "gui/common/actions.h"
#include "gui/common/prompter.h"
#include "gui/common/zullabel.h"
#include "gui/lists/listeditors.h"
#include "gui/lists/listtablemodel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// The hourglass while a statement runs; the default cursor again however the run ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TListUserControl::TListUserControl(const ListPageDef& page, TdmData& dataModule,
                                   const TGlobalOptions& options, QWidget* parent)
    : TUserControl(QString::fromLatin1(page.tableName), parent), page_(page), data_(dataModule),
      options_(options), result_(dataModule.MainDB) {
    result_.setColumns(page_.columns);
    result_.setClosedHandler([this] { resultClosed(); });
    createActions();
    createSearchBox();
    createGrid();
    connect(&MaintenanceState::instance(), &MaintenanceState::runningChanged, this, [this](bool running) {
        if (!running)
            reopenAfterMaintenance();
    });
}

TListUserControl::~TListUserControl() {
    // Cleared first, because result_ outlives this body and must not call back into a page being
    // destroyed.
    result_.setClosedHandler({});
}

void TListUserControl::InitControl() {
    setProperty("helpContext", page_.helpTopic);
    EditFormClass = TableName;
    // A fresh query: the page's definition, no criteria and no sort.
    query_ = ListQuery{&page_, {}, std::nullopt};
    BuildSQL();
    ResetColumnsActionExecute();
    // Sorting by the first data column also builds and runs the first query, so the page opens
    // showing its rows.
    ListGridClickSort(1);
}

QString TListUserControl::SelectFields() const {
    return listquery::statement(query_).SelectFields;
}

QString TListUserControl::JoinClause() const {
    return listquery::statement(query_).JoinClause;
}

QString TListUserControl::OrderByClause() const {
    return query_.sort ? listsql::orderBy(*query_.sort) : QString();
}

QString TListUserControl::WhereClause() const {
    return listcriteria::whereClause(query_.criteria);
}

QString TListUserControl::SQL() const {
    // Reads built_, not query_ as the clause getters above do, so criteria set but not yet built
    // do not show here.
    return ::BuildSQL(built_);
}

void TListUserControl::BuildSQL() {
    // The old rows are closed and the grid emptied before the snapshot, so no rows of the previous
    // query show until the next RefreshList opens built_.
    result_.close();
    resultShown();
    built_ = query_;
}

void TListUserControl::resultShown() {
    model_->resultChanged();
    // As a grid does: fewer than two rows give nothing to sort, so the header takes no clicks.
    ListGrid->horizontalHeader()->setSectionsClickable(result_.rowCount() >= 2);
}

void TListUserControl::RefreshList() {
    openResult(std::nullopt);
}

void TListUserControl::openResult(std::optional<GridPlace> place) {
    // Cleared first so a failed run leaves no count from an earlier one.
    RecordCountLabel->Clear();
    // Its destructor restores the cursor on both the normal and the exception path.
    WaitCursor wait;
    try {
        result_.open(listquery::statement(built_), page_.columns);
        resultShown();
        RecordCountLabel->setText(tr("Total No. of Records Found: %1").arg(result_.rowCount()));
        if (result_.rowCount() > 0) {
            // Example: a place of row 120, column 3 on a result now of 80 rows gives row 79,
            // column 3; no place gives row 0, column 0.
            const int row = place ? int(std::min<qint64>(place->first, result_.rowCount() - 1)) : 0;
            const QModelIndex current = model_->index(row, place ? place->second : 0);
            ListGrid->setCurrentIndex(current);
            if (place)
                ListGrid->scrollTo(current, QAbstractItemView::PositionAtCenter);
        }
        EnableActions();
    } catch (const std::exception& error) {
        // The grid and actions are still brought in line with the result, which may be closed
        // after the failure.
        resultShown();
        EnableActions();
        ReportException(error);
    }
}

void TListUserControl::resultClosed() {
    // The connection dropped every open statement. When maintenance did it, the page reads its
    // rows again, in the same order and at the same place, as soon as the files are back.
    const QModelIndex current = ListGrid->currentIndex();
    // Only the first close during maintenance records the place, so later closes while it runs
    // keep the original; closes outside maintenance record nothing.
    if (MaintenanceState::instance().running() && !placeBeforeMaintenance_)
        placeBeforeMaintenance_ =
            GridPlace(current.isValid() ? current.row() : 0, current.isValid() ? current.column() : 0);
    resultShown();
    RecordCountLabel->Clear();
    EnableActions();
}

void TListUserControl::reopenAfterMaintenance() {
    if (!placeBeforeMaintenance_)
        return;
    const GridPlace place = *placeBeforeMaintenance_;
    // Cleared before reopening so another end of maintenance does not read the rows again.
    placeBeforeMaintenance_.reset();
    openResult(place);
}

void TListUserControl::EnableActions() {
    const bool open = result_.isOpen();
    // Edit needs at least one row and New only an open result; Delete, View, Export and Print
    // follow Edit.
    const bool rows = open && result_.rowCount() > 0;
    EditAction->setEnabled(rows);
    NewAction->setEnabled(open);
    for (QAction* action : {DeleteAction, ViewAction, ExportAction, PrintAction})
        action->setEnabled(EditAction->isEnabled());
}

void TListUserControl::ActionExecute(QAction* action) {
    try {
        bool changed = false;
        if (action == NewAction)
            changed = RunAdd();
        else if (action == EditAction)
            changed = RunEdit();
        else if (action == ViewAction)
            RunView();
        else if (action == DeleteAction)
            changed = RunDelete();
        else if (action == CopyToClipBoardAction)
            CopyToClipboard();
        else if (action == ExportAction)
            ExportList();
        else if (action == PrintAction)
            PrintList();
        else if (action == DesignAction)
            DesignList();
        else if (action == FindAction)
            FindExecute();
        else if (action == ViewNotesAction)
            ViewNotes();
        else if (action == ClearAction)
            ClearCriteria();
        // Only add, edit and delete report a change; the list is then read again from the first
        // cell.
        if (changed)
            RefreshList();
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void TListUserControl::FindExecute() {
    const auto filled = std::count_if(plainCriteria_.cbegin(), plainCriteria_.cend(),
                                      [](const QLineEdit* box) { return !box->text().isEmpty(); });
    // Example: on the clients page with both boxes empty the count is zero and HasOtherCriteria is
    // the base false, so the user is told and nothing is searched.
    if (filled > 0 || HasOtherCriteria()) {
        FindRecords();
        return;
    }
    Prompter::current().inform(tr("At least one search criterion must be specified."));
}

void TListUserControl::FindRecords() {
    BuildSQL();
    RefreshList();
}

void TListUserControl::ClearCriteria() {
    for (QLineEdit* box : plainCriteria_)
        box->clear();
    // The sort in query_ is untouched, so the cleared list keeps its order.
    setCriteria({});
    BuildSQL();
    RefreshList();
}

int TListUserControl::CurrentRow() const {
    const QModelIndex current = ListGrid->currentIndex();
    // With no current cell the first row stands in; an empty result gives -1, for which
    // GetRecordKey returns an empty key.
    return current.isValid() ? current.row() : (result_.rowCount() > 0 ? 0 : -1);
}

QString TListUserControl::GetRecordKey(int row) {
    if (!result_.isOpen() || row < 0)
        return {};
    return result_.row(row).recordKey;
}

bool TListUserControl::RunAdd() {
    // When no editor is made the action reports no change, so nothing is read again.
    const std::unique_ptr<ListEditor> editor = CreateListEditor(EditFormClass, data_, options_, this);
    if (!editor)
        return false;
    return editor->AddRecord();
}

bool TListUserControl::RunEdit() {
    const QString key = GetRecordKey(CurrentRow());
    const std::unique_ptr<ListEditor> editor = CreateListEditor(EditFormClass, data_, options_, this);
    if (!editor)
        return false;
    return editor->EditRecord(key);
}

bool TListUserControl::RunView() {
    const QString key = GetRecordKey(CurrentRow());
    const std::unique_ptr<ListEditor> editor = CreateListEditor(EditFormClass, data_, options_, this);
    if (!editor)
        return false;
    editor->ViewRecord(key);
    // Viewing always reports no change, so ActionExecute does not read the list again after it.
    return false;
}

bool TListUserControl::RunDelete() {
    const QString key = GetRecordKey(CurrentRow());
    const std::unique_ptr<ListEditor> editor = CreateListEditor(EditFormClass, data_, options_, this);
    if (!editor)
        return false;
    return editor->DeleteRecord(key);
}

void TListUserControl::sortRequested(int section, Qt::SortOrder order) {
    if (section < 0 || section >= page_.columns.size())
        return;
    // The model's sections count from 0, sortBy's columns from 1.
    sortBy(section + 1, order);
    // The header shows the sort the page now has, however the model was asked.
    QHeaderView* header = ListGrid->horizontalHeader();
    const QSignalBlocker quiet(header); // the header's own change would ask the model again
    header->setSortIndicator(section, order);
}

void TListUserControl::ListGridClickSort(int column) {
    sortBy(column, ListGrid->horizontalHeader()->sortIndicatorOrder());
}

void TListUserControl::sortBy(int column, Qt::SortOrder order) {
    if (column < 1 || column > page_.columns.size())
        return;
    // Example: column 2 takes page_.columns[1] and sorts by its field name.
    const ListColumn& clicked = page_.columns.at(column - 1);
    query_.sort = ListSort{clicked.fieldName, order};
    BuildSQL();
    RefreshList();
    ShowStatus(tr("Sorted By ") + clicked.title);
}

int TListUserControl::SortColumn() const {
    return ListGrid->horizontalHeader()->sortIndicatorSection() + 1;
}

void TListUserControl::ListGridDblClick() {
    // Acts only while the result has rows, as EnableActions enables Edit only then.
    if (EditAction->isEnabled())
        EditAction->trigger();
}

void TListUserControl::CopyToClipboard() {
    const QItemSelection selection = ListGrid->selectionModel()->selection();
    int top = -1, left = -1, bottom = -1, right = -1;
    // The copied block is the bounding rectangle of all ranges: ranges at rows 2 to 3, column 1
    // and at row 5, column 4 copy rows 2 to 5, columns 1 to 4, the cells between included.
    for (const QItemSelectionRange& range : selection) {
        top = top < 0 ? range.top() : std::min(top, range.top());
        left = left < 0 ? range.left() : std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    // No selection falls back to the current cell alone; with no current cell nothing is copied.
    if (top < 0) {
        const QModelIndex current = ListGrid->currentIndex();
        if (!current.isValid())
            return;
        top = bottom = current.row();
        left = right = current.column();
    }
    QList<QStringList> cells;
    for (int row = top; row <= bottom; ++row) {
        QStringList line;
        for (int column = left; column <= right; ++column)
            line << model_->cellText(row, column);
        cells << line;
    }
    QApplication::clipboard()->setText(valuetext::clipboardText(cells));
}

std::unique_ptr<RowSource> TListUserControl::CurrentRows() const {
    return result_.rows(listpages::exportColumns(page_));
}

std::unique_ptr<RowSource> TListUserControl::ReportRows() const {
    return result_.rows(listpages::printColumns(page_));
}

void TListUserControl::FillNotes() {
    const int row = CurrentRow();
    const auto text = [&](const char* field) {
        // An empty field name in the page definition gives an empty text without reading the row.
        return *field ? result_.fieldValue(row, QString::fromLatin1(field)).asText() : QString();
    };
    NotesClientName = text(page_.notesClientField);
    NotesProjectName = text(page_.notesProjectField);
    NotesText = text(page_.notesTextField);
}
