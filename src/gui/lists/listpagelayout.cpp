// The list page's commands, search box and grid, and the grid's column reset.
#include "listusercontrol.h"

#include "gui/common/actions.h"
#include "gui/common/zullabel.h"
#include "gui/lists/listtablemodel.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Every grid row has this fixed height in pixels, and it is also the minimum, so rows cannot be
// resized smaller.
constexpr int kRowHeight = 19;
// The width every column gets from Reset Columns.
constexpr int kColumnWidth = 80;
// The vertical header's fixed width, set both when the grid is built and on reset.
constexpr int kIndicatorWidth = 12;
// The search box has this fixed height, whatever number of criteria rows it holds.
constexpr int kSearchBoxHeight = 100;

// The active cell in bold on grey.
class ActiveCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The active cell is the view's current index, not the selection, so with several cells
    // selected only one is drawn bold on grey; cells drawn for a widget that is not an item view
    // keep the default style.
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

    // Each of these actions calls ActionExecute with itself as the argument; Reset Columns is the
    // only one handled directly in this file.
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
    // Each toolbar button gets a minimum size of 46 by 36; separators and actions with no widget
    // are skipped.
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
    // The fixed height keeps the search box from growing with the page, leaving the extra space to
    // the grid.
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
    // The button takes its text and status tip from FindAction and triggers it, so a click follows
    // the same path through ActionExecute as the action.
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
    // The group box font is bold so its caption is bold; its children are set back to plain.
    // Widgets added later through addCriterion are not covered by this loop, which is why
    // addCriterion sets the plain font itself.
    for (QWidget* child : SearchBox->findChildren<QWidget*>())
        child->setFont(plain);
    contentLayout()->addWidget(SearchBox);
}

void TListUserControl::createGrid() {
    // The model reads the page's result and formats cells with the page's grid text.
    model_ = new ListTableModel(result_, *page_.gridText, this);
    ListGrid = new QTableView(this);
    ListGrid->setObjectName(QStringLiteral("ListGrid"));
    ListGrid->setModel(model_);
    ListGrid->setItemDelegate(new ActiveCellDelegate(ListGrid));
    ListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Contiguous selection of single cells marks out a rectangular area, the area that Copy to
    // Clipboard describes.
    ListGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    ListGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    ListGrid->setShowGrid(true);
    ListGrid->setWordWrap(false);
    ListGrid->setAlternatingRowColors(true);
    // Rows alternate between the tooltip base colour and the window colour, and selected text
    // keeps the normal text colour on a light blue highlight.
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
    // The row header is only a narrow indicator column with a fixed width.
    rows->setFixedWidth(kIndicatorWidth);

    QHeaderView* header = ListGrid->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The order a page opens with is not the grid's: no column shows as sorted, and the first click
    // on a column sorts it ascending.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // A header click sorts through the model; the page re-runs its query in the new order.
    ListGrid->setSortingEnabled(true);
    // The model only announces a sort; the page handles sortRequested and runs its query again.
    connect(model_, &ListTableModel::sortRequested, this, &TListUserControl::sortRequested);

    ListGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The context-menu position arrives in viewport coordinates, so it is mapped from the viewport
    // and not from the grid.
    connect(ListGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ListGridPopupMenu->popup(ListGrid->viewport()->mapToGlobal(at)); });
    connect(ListGrid, &QAbstractItemView::doubleClicked, this, &TListUserControl::ListGridDblClick);
    contentLayout()->addWidget(ListGrid, 1);
}

// Each criterion column takes two grid columns, the label at 2 × column and the box at 2 × column
// + 1; column 1 puts the label in grid column 2 and the box in 3. Only the box columns stretch, so
// labels keep their natural width.
void TListUserControl::addCriterion(const QString& label, QWidget* box, int row, int column) {
    auto* caption = new QLabel(label, SearchBox);
    caption->setBuddy(box);
    QFont plain = caption->font();
    plain.setBold(false);
    caption->setFont(plain);
    box->setFont(plain);
    // The box is reparented to the search box because it may have been created with another
    // parent.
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
    // Plain criteria are also kept in plainCriteria_, apart from boxes added through addCriterion
    // directly.
    plainCriteria_ << box;
    runFindOnEnter(box);
    return box;
}

void TListUserControl::runFindOnEnter(QLineEdit* box) {
    // Enter in the box triggers Find, the same path as the Find button.
    connect(box, &QLineEdit::returnPressed, FindAction, &QAction::trigger);
}

void TListUserControl::ResetColumnsActionExecute() {
    // Setting the default size as well as each width makes columns that appear later take the same
    // width.
    ListGrid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    for (int column = 0; column < model_->columnCount(); ++column)
        ListGrid->setColumnWidth(column, kColumnWidth);
    ListGrid->verticalHeader()->setFixedWidth(kIndicatorWidth);
}
