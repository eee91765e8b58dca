#pragma once

#include "core/lists/listpages.h"
#include "core/lists/listquery.h"
#include "core/lists/listresult.h"
#include "gui/common/usercontrol.h"

#include <QList>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolBar;
class ListTableModel;
class TZulLabel;
class TdmData;
class TGlobalOptions;

// The browse machinery the five list pages share: the page's query (its definition, criteria and
// sort, as values) run by the engine and shown in a grid that reads its rows on demand; the grid's
// model takes header clicks as the new sort of the query, Find takes the page's criteria into it,
// and the actions open the record editors on the selected row.
class TListUserControl : public TUserControl {
    Q_OBJECT
public:
    TListUserControl(const ListPageDef& page, TdmData& dataModule, const TGlobalOptions& options,
                     QWidget* parent = nullptr);
    ~TListUserControl() override;

    // Components
    QToolBar* ToolBar1 = nullptr;
    QGroupBox* SearchBox = nullptr;
    TZulLabel* RecordCountLabel = nullptr;
    QPushButton* ButtonFind = nullptr;
    QPushButton* ButtonClear = nullptr;
    QTableView* ListGrid = nullptr;
    QMenu* ListGridPopupMenu = nullptr;

    QAction* FindAction = nullptr;
    QAction* ClearAction = nullptr;
    QAction* NewAction = nullptr;
    QAction* EditAction = nullptr;
    QAction* DeleteAction = nullptr;
    QAction* ViewAction = nullptr;
    QAction* ExportAction = nullptr;
    QAction* PrintAction = nullptr;
    QAction* DesignAction = nullptr; // never shown: users do not reach the designer
    QAction* ViewNotesAction = nullptr;
    QAction* ResetColumnsAction = nullptr;
    QAction* CopyToClipBoardAction = nullptr;

    // State
    QString ReportFile; // the page's report template, set by PrintList and DesignList
    QString NotesText;
    QString NotesClientName;
    QString NotesProjectName;
    QString EditFormClass; // the record kind whose editor the actions open

    const ListPageDef& Page() const { return page_; }
    // What the page reads: its definition, criteria and sort.
    const ListQuery& Query() const { return query_; }
    // The parts of the statement the query stands for, as the statement shows them.
    QString SelectFields() const;
    QString JoinClause() const;
    QString OrderByClause() const;
    QString WhereClause() const;
    // The statement text the page runs (as BuildSQL made it last).
    QString SQL() const;
    bool Active() const { return result_.isOpen(); }
    qint64 RecordCount() const { return result_.rowCount(); }

    void InitControl() override;

    void BuildSQL();
    void RefreshList();
    void EnableActions();
    void ActionExecute(QAction* action);
    void FindExecute();
    bool RunAdd();
    bool RunEdit();
    bool RunView();
    bool RunDelete();
    // The page's own key of a row: the first column whose name contains "_PK"; empty when none.
    QString GetRecordKey(int row);
    int CurrentRow() const;

    // Grid events: a sort by data column `column` (1 for the first data column) in the grid's
    // direction; and the double click.
    void ListGridClickSort(int column);
    void ListGridDblClick();
    void ResetColumnsActionExecute();
    // Copies the highlighted cells as text.
    void CopyToClipboard();

    // Every row of the current result in its current order, with the export's columns: the grid's
    // and the notes.
    std::unique_ptr<RowSource> CurrentRows() const;
    // The same rows with every field of the tables the page reads, for its report template.
    std::unique_ptr<RowSource> ReportRows() const;

    // Hooks of the pages.
    virtual void ExportList();
    virtual void PrintList();
    virtual void DesignList();
    virtual void FindRecords();
    virtual void ClearCriteria();
    virtual void ViewNotes();
    virtual bool HasOtherCriteria() { return false; }

    // The data column (1-based) the grid counts as sorted, or 0.
    int SortColumn() const;

protected:
    // Adds a labelled criteria box to the search box, at a row and a pair of grid columns.
    void addCriterion(const QString& label, QWidget* box, int row, int column);
    // A plain edit box whose text counts for Find and that Clear empties.
    QLineEdit* addPlainCriterion(const QString& label, const QString& name, int row, int column);
    // Enter in the box runs Find.
    void runFindOnEnter(QLineEdit* box);
    ListTableModel* model() const { return model_; }
    TdmData& sharedData() const { return data_; }
    // What the page's search boxes hold, taken by the next BuildSQL; none drops the condition.
    void setCriteria(listcriteria::Criteria criteria) { query_.criteria = std::move(criteria); }
    // Fills the three notes texts from the selected row.
    void FillNotes();

private:
    void createActions();
    void createSearchBox();
    void createGrid();
    // The model's sort of a grid column: a header click, the grid having decided the direction.
    void sortRequested(int section, Qt::SortOrder order);
    void sortBy(int column, Qt::SortOrder order);
    // Tells the grid that the result was opened, closed or re-run.
    void resultShown();
    void resultClosed();
    // Reads the rows again after the data files were closed for maintenance.
    void reopenAfterMaintenance();
    // A cell of the grid: row and column.
    using GridPlace = std::pair<int, int>;
    // Runs the statement; the current cell moves to `place`, to the last row when the result is
    // shorter, or to the first cell when no place is given.
    void openResult(std::optional<GridPlace> place);

private:
    const ListPageDef& page_;
    TdmData& data_;
    const TGlobalOptions& options_;
    ListQuery query_;
    ListQuery built_; // the query as BuildSQL took it last
    ListResult result_;
    ListTableModel* model_ = nullptr;
    QGridLayout* criteriaLayout_ = nullptr;
    QList<QLineEdit*> plainCriteria_;
    // Where the page stood when maintenance closed its rows; set while they are to be read again.
    std::optional<GridPlace> placeBeforeMaintenance_;
};
