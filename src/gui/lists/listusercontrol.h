#pragma once

#include "core/lists/listpages.h"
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

// The browse machinery the five list pages share: a statement built from four clause fields, run
// by the engine and shown in a grid that reads its rows on demand; header clicks sort through the
// engine, Find turns the page's criteria into a condition, and the actions open the record editors
// on the selected row.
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
    QAction* ViewNotesAction = nullptr;
    QAction* ResetColumnsAction = nullptr;
    QAction* CopyToClipBoardAction = nullptr;

    // State
    QString SelectFields;
    QString JoinClause;
    QString OrderByClause;
    QString WhereClause;
    QString NotesText;
    QString NotesClientName;
    QString NotesProjectName;
    QString EditFormClass; // the record kind whose editor the actions open

    const ListPageDef& Page() const { return page_; }
    // The statement text the page runs (as BuildSQL made it last).
    QString SQL() const { return sql_; }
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

    // Grid events: a header click on data column `column` (1 for the first data column), as the
    // grid raises it after deciding the direction; and the double click.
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
    virtual void FindRecords();
    virtual void ClearCriteria();
    virtual void ViewNotes();
    virtual bool HasOtherCriteria() { return false; }

    // The grid's sort state: the data column (1-based) it counts as sorted, or 0; its direction.
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return sortDescending_; }

protected:
    // Adds a labelled criteria box to the search box, at a row and a pair of grid columns.
    void addCriterion(const QString& label, QWidget* box, int row, int column);
    // A plain edit box whose text counts for Find and that Clear empties.
    QLineEdit* addPlainCriterion(const QString& label, const QString& name, int row, int column);
    // Enter in the box runs Find.
    void runFindOnEnter(QLineEdit* box);
    ListTableModel* model() const { return model_; }
    TdmData& sharedData() const { return data_; }
    // Fills the three notes texts from the selected row.
    void FillNotes();

private:
    void createActions();
    void createSearchBox();
    void createGrid();
    void headerClicked(int section);
    void resultClosed();
    // Reads the rows again after the data files were closed for maintenance.
    void reopenAfterMaintenance();
    // A cell of the grid: row and column.
    using GridPlace = std::pair<int, int>;
    // Runs the statement; the current cell moves to `place`, to the last row when the result is
    // shorter, or to the first cell when no place is given.
    void openResult(std::optional<GridPlace> place);
    ListStatement statement() const;

private:
    const ListPageDef& page_;
    TdmData& data_;
    const TGlobalOptions& options_;
    QString sql_;
    ListStatement built_; // the parts of sql_
    ListResult result_;
    ListTableModel* model_ = nullptr;
    QGridLayout* criteriaLayout_ = nullptr;
    QList<QLineEdit*> plainCriteria_;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
    // Where the page stood when maintenance closed its rows; set while they are to be read again.
    std::optional<GridPlace> placeBeforeMaintenance_;
};
