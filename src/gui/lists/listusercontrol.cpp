#include "listusercontrol.h"

#include "core/data/datamodule.h"
#include "core/lists/listdisplay.h"
#include "gui/common/actions.h"
#include "gui/common/prompter.h"
#include "gui/common/zullabel.h"
#include "gui/lists/listeditors.h"
#include "gui/lists/listtablemodel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 19;
constexpr int kColumnWidth = 80;
constexpr int kIndicatorWidth = 12;
constexpr int kSearchBoxHeight = 100;

// The hourglass while a statement runs; the default cursor again however the run ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The active cell in bold on grey.
class ActiveCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
        if (view && view->currentIndex() == index) {
            option->font.setBold(true);
            option->backgroundBrush = QColor(Qt::lightGray);
        }
    }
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
}

TListUserControl::~TListUserControl() {
    result_.setClosedHandler({});
}

void TListUserControl::createActions() {
    FindAction =
        MakeAction(this, "FindAction", tr("&Find"), tr("Find records using the specified criteria."));
    ClearAction = MakeAction(this, "ClearAction", tr("&Clear"), tr("Reset the find criteria fields."));
    NewAction = MakeAction(this, "NewAction", tr("&New"), tr("Add a new record."));
    EditAction = MakeAction(this, "EditAction", tr("&Edit"), tr("Edit the selected record."));
    DeleteAction = MakeAction(this, "DeleteAction", tr("&Delete"), tr("Delete the selected record."));
    ViewAction = MakeAction(this, "ViewAction", tr("&View"), tr("View the selected record."));
    ExportAction = MakeAction(this, "ExportAction", tr("E&xport"), tr("Export the contents of the list."));
    PrintAction = MakeAction(this, "PrintAction", tr("&Print"), tr("Print the contents of the list."));
    DesignAction = MakeAction(this, "DesignAction", tr("&Design"), tr("Design a report."));
    ViewNotesAction = MakeAction(this, "ViewNotesAction", tr("View Notes ..."));
    ResetColumnsAction =
        MakeAction(this, "ResetColumnsAction", tr("&Reset Columns"), tr("Reset the column widths."));
    CopyToClipBoardAction = MakeAction(this, "CopyToClipBoardAction", tr("Copy to Clipboard"),
                                       tr("Copy the highlighted area to the clipboard."));
    DesignAction->setVisible(false);

    for (QAction* action : {NewAction, EditAction, DeleteAction, ViewAction, ExportAction, PrintAction,
                            FindAction, ClearAction, CopyToClipBoardAction, DesignAction, ViewNotesAction})
        connect(action, &QAction::triggered, this, [this, action] { ActionExecute(action); });
    connect(ResetColumnsAction, &QAction::triggered, this, &TListUserControl::ResetColumnsActionExecute);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->addActions({NewAction, EditAction, DeleteAction, ViewAction, ExportAction});
    ToolBar1->addSeparator();
    ToolBar1->addActions({PrintAction, DesignAction});
    for (QAction* action : ToolBar1->actions())
        if (QWidget* button = ToolBar1->widgetForAction(action); button && !action->isSeparator())
            button->setMinimumSize(46, 36);
    contentLayout()->addWidget(ToolBar1);

    ListGridPopupMenu = new QMenu(this);
    ListGridPopupMenu->setObjectName(QStringLiteral("ListGridPopupMenu"));
    ListGridPopupMenu->addActions({NewAction, EditAction, DeleteAction, ViewAction});
    ListGridPopupMenu->addSeparator();
    ListGridPopupMenu->addActions({ExportAction, PrintAction});
    ListGridPopupMenu->addSeparator();
    ListGridPopupMenu->addAction(ViewNotesAction);
    ListGridPopupMenu->addSeparator();
    ListGridPopupMenu->addActions({ResetColumnsAction, CopyToClipBoardAction});
}

void TListUserControl::createSearchBox() {
    SearchBox = new QGroupBox(tr("Search"), this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    QFont bold = SearchBox->font();
    bold.setBold(true);
    SearchBox->setFont(bold);
    SearchBox->setFixedHeight(kSearchBoxHeight);

    auto* outer = new QHBoxLayout(SearchBox);
    auto* left = new QVBoxLayout;
    criteriaLayout_ = new QGridLayout;
    criteriaLayout_->setHorizontalSpacing(6);
    criteriaLayout_->setVerticalSpacing(4);
    left->addLayout(criteriaLayout_);
    left->addStretch(1);
    RecordCountLabel = new TZulLabel(SearchBox);
    RecordCountLabel->setObjectName(QStringLiteral("RecordCountLabel"));
    left->addWidget(RecordCountLabel);
    outer->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    ButtonFind = new QPushButton(FindAction->text(), SearchBox);
    ButtonFind->setObjectName(QStringLiteral("ButtonFind"));
    ButtonFind->setDefault(true);
    ButtonFind->setAutoDefault(true);
    ButtonFind->setStatusTip(FindAction->statusTip());
    connect(ButtonFind, &QPushButton::clicked, FindAction, &QAction::trigger);
    ButtonClear = new QPushButton(ClearAction->text(), SearchBox);
    ButtonClear->setObjectName(QStringLiteral("ButtonClear"));
    ButtonClear->setStatusTip(ClearAction->statusTip());
    connect(ButtonClear, &QPushButton::clicked, ClearAction, &QAction::trigger);
    buttons->addWidget(ButtonFind);
    buttons->addWidget(ButtonClear);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    // Plain text in the boxes, the caption alone in bold.
    QFont plain = bold;
    plain.setBold(false);
    for (QWidget* child : SearchBox->findChildren<QWidget*>())
        child->setFont(plain);
    contentLayout()->addWidget(SearchBox);
}

void TListUserControl::createGrid() {
    model_ = new ListTableModel(result_, this);
    ListGrid = new QTableView(this);
    ListGrid->setObjectName(QStringLiteral("ListGrid"));
    ListGrid->setModel(model_);
    ListGrid->setItemDelegate(new ActiveCellDelegate(ListGrid));
    ListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    ListGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    ListGrid->setShowGrid(true);
    ListGrid->setWordWrap(false);
    ListGrid->setAlternatingRowColors(true);
    QPalette palette = ListGrid->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::AlternateBase, palette.color(QPalette::Window));
    palette.setColor(QPalette::Highlight, QColor(182, 202, 234));
    palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
    ListGrid->setPalette(palette);

    QHeaderView* rows = ListGrid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed); // one height for all rows keeps a million rows cheap
    rows->setDefaultSectionSize(kRowHeight);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setFixedWidth(kIndicatorWidth);

    QHeaderView* header = ListGrid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    connect(header, &QHeaderView::sectionClicked, this, &TListUserControl::headerClicked);

    ListGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ListGridPopupMenu->popup(ListGrid->viewport()->mapToGlobal(at)); });
    connect(ListGrid, &QAbstractItemView::doubleClicked, this, &TListUserControl::ListGridDblClick);
    contentLayout()->addWidget(ListGrid, 1);
}

void TListUserControl::addCriterion(const QString& label, QWidget* box, int row, int column) {
    auto* caption = new QLabel(label, SearchBox);
    caption->setBuddy(box);
    QFont plain = caption->font();
    plain.setBold(false);
    caption->setFont(plain);
    box->setFont(plain);
    box->setParent(SearchBox);
    criteriaLayout_->addWidget(caption, row, column * 2, Qt::AlignRight);
    criteriaLayout_->addWidget(box, row, column * 2 + 1);
    criteriaLayout_->setColumnStretch(column * 2 + 1, 1);
}

QLineEdit* TListUserControl::addPlainCriterion(const QString& label, const QString& name, int row,
                                               int column) {
    auto* box = new QLineEdit(SearchBox);
    box->setObjectName(name);
    addCriterion(label, box, row, column);
    plainCriteria_ << box;
    return box;
}

void TListUserControl::InitControl() {
    setProperty("helpContext", page_.helpTopic);
    EditFormClass = TableName;
    JoinClause = QString::fromLatin1(page_.joinClause);
    SelectFields = QStringLiteral("*");
    WhereClause.clear();
    OrderByClause.clear();
    BuildSQL();
    ResetColumnsActionExecute();
    ListGridClickSort(1);
}

ListStatement TListUserControl::statement() const {
    return ListStatement{TableName, SelectFields, JoinClause, WhereClause, OrderByClause};
}

void TListUserControl::BuildSQL() {
    result_.close();
    model_->resultChanged();
    if (SelectFields.isEmpty())
        SelectFields = QStringLiteral("*");
    sql_ = ::BuildSQL(statement());
    built_ = statement();
}

void TListUserControl::RefreshList() {
    RecordCountLabel->Clear();
    WaitCursor wait;
    try {
        result_.open(built_, page_.columns);
        model_->resultChanged();
        RecordCountLabel->setText(tr("Total No. of Records Found: %1").arg(result_.rowCount()));
        if (result_.rowCount() > 0)
            ListGrid->setCurrentIndex(model_->index(0, 0));
        EnableActions();
    } catch (const std::exception& error) {
        model_->resultChanged();
        EnableActions();
        ReportException(error);
    }
}

void TListUserControl::resultClosed() {
    // The connection dropped every open statement (before maintenance): the page shows no rows.
    model_->resultChanged();
    RecordCountLabel->Clear();
    EnableActions();
}

void TListUserControl::EnableActions() {
    const bool open = result_.isOpen();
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
        if (changed)
            RefreshList();
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void TListUserControl::FindExecute() {
    const auto filled = std::count_if(plainCriteria_.cbegin(), plainCriteria_.cend(),
                                      [](const QLineEdit* box) { return !box->text().isEmpty(); });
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
    WhereClause.clear();
    BuildSQL();
    RefreshList();
}

int TListUserControl::CurrentRow() const {
    const QModelIndex current = ListGrid->currentIndex();
    return current.isValid() ? current.row() : (result_.rowCount() > 0 ? 0 : -1);
}

QString TListUserControl::GetRecordKey(int row) {
    if (!result_.isOpen() || row < 0)
        return {};
    return result_.row(row).recordKey;
}

bool TListUserControl::RunAdd() {
    const std::unique_ptr<ListEditor> editor = CreateListEditor(EditFormClass, data_, options_, this);
    if (!editor) {
        notAvailableYet(tr("The record editor"));
        return false;
    }
    return editor->AddRecord();
}

bool TListUserControl::RunEdit() {
    const QString key = GetRecordKey(CurrentRow());
    const std::unique_ptr<ListEditor> editor = CreateListEditor(EditFormClass, data_, options_, this);
    if (!editor) {
        notAvailableYet(tr("The record editor"));
        return false;
    }
    return editor->EditRecord(key);
}

bool TListUserControl::RunView() {
    const QString key = GetRecordKey(CurrentRow());
    const std::unique_ptr<ListEditor> editor = CreateListEditor(EditFormClass, data_, options_, this);
    if (!editor) {
        notAvailableYet(tr("The record editor"));
        return false;
    }
    editor->ViewRecord(key);
    return false;
}

bool TListUserControl::RunDelete() {
    const QString key = GetRecordKey(CurrentRow());
    const std::unique_ptr<ListEditor> editor = CreateListEditor(EditFormClass, data_, options_, this);
    if (!editor) {
        notAvailableYet(tr("The record editor"));
        return false;
    }
    return editor->DeleteRecord(key);
}

void TListUserControl::headerClicked(int section) {
    // As a grid does: fewer than two rows give nothing to sort; the sorted column flips its
    // direction; any other column starts ascending.
    if (result_.rowCount() < 2)
        return;
    const int column = section + 1;
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        sortDescending_ = false;
    }
    QHeaderView* header = ListGrid->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(section, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    ListGridClickSort(column);
}

void TListUserControl::ListGridClickSort(int column) {
    if (column < 1 || column > page_.columns.size())
        return;
    const ListColumn& clicked = page_.columns.at(column - 1);
    OrderByClause = clicked.fieldName + (sortDescending_ ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    BuildSQL();
    RefreshList();
    ShowStatus(tr("Sorted By ") + clicked.title);
}

void TListUserControl::ListGridDblClick() {
    if (EditAction->isEnabled())
        EditAction->trigger();
}

void TListUserControl::ResetColumnsActionExecute() {
    ListGrid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    for (int column = 0; column < model_->columnCount(); ++column)
        ListGrid->setColumnWidth(column, kColumnWidth);
    ListGrid->verticalHeader()->setFixedWidth(kIndicatorWidth);
}

void TListUserControl::CopyToClipboard() {
    const QItemSelection selection = ListGrid->selectionModel()->selection();
    int top = -1, left = -1, bottom = -1, right = -1;
    for (const QItemSelectionRange& range : selection) {
        top = top < 0 ? range.top() : std::min(top, range.top());
        left = left < 0 ? range.left() : std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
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
    QApplication::clipboard()->setText(listdisplay::clipboardText(cells));
}

std::unique_ptr<RowSource> TListUserControl::CurrentRows() const {
    return result_.rows(page_.columns);
}

std::unique_ptr<RowSource> TListUserControl::ReportRows() const {
    return result_.rows(listpages::printColumns(page_));
}

void TListUserControl::FillNotes() {
    const int row = CurrentRow();
    const auto text = [&](const char* field) {
        return *field ? result_.fieldValue(row, QString::fromLatin1(field)).asText() : QString();
    };
    NotesClientName = text(page_.notesClientField);
    NotesProjectName = text(page_.notesProjectField);
    NotesText = text(page_.notesTextField);
}

void TListUserControl::notAvailableYet(const QString& feature) {
    Prompter::current().inform(tr("%1 is not available yet.").arg(feature));
}
