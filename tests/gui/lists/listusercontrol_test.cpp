/*
 * Tests a client list page opened from a seeded database, driving its actions, header clicks and
 * model sort. Each test checks the generated SQL, the status bar, the rows shown and the record
 * count. The fixture's prompter and editor stubs record what the page asked for, and the editor
 * can change the database mid-action to show whether the page re-queries. Every test in the
 * fixture starts from the same four clients, inserted unsorted, so any ordering seen in the grid
 * comes from the query.
 */
#include "listpagefixture.h"

#include "gui/common/zullabel.h"
#include "gui/export/exportdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

namespace {

// Inserts one CLIENT row per name in a single transaction. The key is the name in braces and the
// code is its first two letters upper-cased, so Adams becomes "{Adams}" and "AD". Contact and
// notes prefix the name, so sorting by contact gives the same order as sorting by name.
void addClients(TdmData& data, const QStringList& names) {
    SQLite::Transaction transaction(data.MainDB.db());
    for (const QString& name : names)
        insertRow(data, "CLIENT",
                  {{"CL_PK", QStringLiteral("{%1}").arg(name)},
                   {"CL_Name", name},
                   {"CL_Code", name.left(2).toUpper()},
                   {"CL_Contact", QStringLiteral("Contact of ") + name},
                   {"CL_Notes", QStringLiteral("Notes of ") + name}});
    // Without the commit the transaction rolls back when it goes out of scope, and no row is kept.
    transaction.commit();
}

QString countText(const TListUserControl& page) {
    return page.RecordCountLabel->text();
}

class ClientsPageTest : public ::testing::Test, public ListPageFixture {
protected:
    // Smith, Adams, Jones and Smyth are inserted out of order, so the sorted output in each test
    // proves the ORDER BY was applied.
    void SetUp() override {
        addClients(db.data, {QStringLiteral("Smith"), QStringLiteral("Adams"), QStringLiteral("Jones"),
                             QStringLiteral("Smyth")});
        page = open<TListClients>("Client");
    }
    std::unique_ptr<TListClients> page;
};

TEST_F(ClientsPageTest, OpensSortedByItsFirstColumnWithEveryRow) {
    EXPECT_EQ(page->TableName, QStringLiteral("Client"));
    EXPECT_EQ(page->property("helpContext").toInt(), 16);
    // The trailing space is part of the generated statement, so the comparison must keep it.
    EXPECT_EQ(page->SQL(), QStringLiteral("SELECT * FROM Client ORDER BY CL_Name ASC "));
    EXPECT_EQ(page->StatusBar1->currentMessage(), QStringLiteral("Sorted By Name"));
    EXPECT_EQ(countText(*page), QStringLiteral("Total No. of Records Found: 4"));
    // Ascending by CL_Name: Adams, Jones, Smith, Smyth.
    EXPECT_EQ(columnTexts(*page, 0), (QStringList{"Adams", "Jones", "Smith", "Smyth"}));
    EXPECT_EQ(page->ListGrid->columnWidth(0), 80);
    EXPECT_EQ(page->ListGrid->verticalHeader()->width(), 12);
    EXPECT_EQ(page->ListGrid->verticalHeader()->defaultSectionSize(), 19);
}

// The grid decides the direction: the opening order does not count as a click, the sorted column
// flips, another column starts ascending.
TEST_F(ClientsPageTest, HeaderClicksSortThroughTheEngine) {
    // One header click per step: the expected ORDER BY fragment, status text and first name after
    // that click.
    struct Step {
        int section;
        const char* order;
        const char* status;
        const char* firstName;
    };
    // Trace: the first click on section 0 gives ASC even though the page opened ascending, and the
    // second gives DESC with Smyth first. Section 2 (contact) starts ASC. Going back to section 0
    // starts ASC again rather than resuming DESC.
    const Step steps[] = {
        {0, "CL_Name ASC", "Sorted By Name", "Adams"}, {0, "CL_Name DESC", "Sorted By Name", "Smyth"},
        {0, "CL_Name ASC", "Sorted By Name", "Adams"}, {2, "CL_Contact ASC", "Sorted By Contact", "Adams"},
        {0, "CL_Name ASC", "Sorted By Name", "Adams"}, {0, "CL_Name DESC", "Sorted By Name", "Smyth"}};
    for (const Step& step : steps) {
        clickHeader(*page, step.section);
        EXPECT_EQ(page->SQL(),
                  QStringLiteral("SELECT * FROM Client ORDER BY %1 ").arg(QLatin1String(step.order)));
        EXPECT_EQ(page->StatusBar1->currentMessage(), QString::fromLatin1(step.status));
        EXPECT_EQ(columnTexts(*page, 0).value(0), QString::fromLatin1(step.firstName));
        EXPECT_EQ(page->ListGrid->horizontalHeader()->sortIndicatorSection(), step.section);
        // ASSERT rather than EXPECT, because the next two lines dereference the optional sort.
        ASSERT_TRUE(page->Query().sort);
        EXPECT_EQ(listsql::orderBy(*page->Query().sort), QString::fromLatin1(step.order));
        EXPECT_EQ(page->ListGrid->horizontalHeader()->sortIndicatorOrder(), page->Query().sort->order);
    }
}

// The model's sort is the page's: its query takes the column and direction, the engine orders the
// rows, and the header shows the sort; a click on that header then flips it.
TEST_F(ClientsPageTest, ModelSortSetsThePagesSortAndTheHeaderFollows) {
    QHeaderView* header = page->ListGrid->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), -1); // the opening order is not the grid's
    // Sorting through the model takes the same path as a header click: section 2 maps to
    // CL_Contact.
    page->ListGrid->model()->sort(2, Qt::DescendingOrder);
    EXPECT_EQ(page->Query().sort, (ListSort{QStringLiteral("CL_Contact"), Qt::DescendingOrder}));
    EXPECT_EQ(page->OrderByClause(), QStringLiteral("CL_Contact DESC"));
    EXPECT_EQ(page->SQL(), QStringLiteral("SELECT * FROM Client ORDER BY CL_Contact DESC "));
    // Contact descending puts "Contact of Smyth" before "Contact of Smith" because 'y' sorts after
    // 'i'.
    EXPECT_EQ(columnTexts(*page, 0), (QStringList{"Smyth", "Smith", "Jones", "Adams"}));
    EXPECT_EQ(page->StatusBar1->currentMessage(), QStringLiteral("Sorted By Contact"));
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // SortColumn reports 3 for section 2, one more than the grid section.
    EXPECT_EQ(page->SortColumn(), 3);

    // A click on the section that is already sorted flips DESC to ASC.
    clickHeader(*page, 2);
    EXPECT_EQ(page->Query().sort, (ListSort{QStringLiteral("CL_Contact"), Qt::AscendingOrder}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // A column the grid does not have leaves the sort as it is.
    page->ListGrid->model()->sort(40, Qt::DescendingOrder);
    EXPECT_EQ(page->Query().sort, (ListSort{QStringLiteral("CL_Contact"), Qt::AscendingOrder}));
    EXPECT_EQ(header->sortIndicatorSection(), 2);
}

TEST_F(ClientsPageTest, FindNeedsACriterionAndClearKeepsTheOrder) {
    // With every criterion box empty, Find only informs; the list is not re-run and keeps its four
    // rows.
    page->FindAction->trigger();
    EXPECT_EQ(prompter.informations,
              QStringList{QStringLiteral("At least one search criterion must be specified.")});
    EXPECT_EQ(countText(*page), QStringLiteral("Total No. of Records Found: 4"));

    clickHeader(*page, 0);
    clickHeader(*page, 0); // descending
    // The criterion becomes a prefix LIKE ('Sm%'), and the descending order from the two clicks is
    // kept in the statement.
    page->CL_Name->setText(QStringLiteral("Sm"));
    page->FindAction->trigger();
    EXPECT_EQ(page->SQL(),
              QStringLiteral("SELECT * FROM Client WHERE (CL_Name LIKE 'Sm%') ORDER BY CL_Name DESC "));
    EXPECT_EQ(columnTexts(*page, 0), (QStringList{"Smyth", "Smith"}));

    // Clear empties the criterion boxes and re-runs the list without the WHERE clause but with the
    // same ORDER BY.
    page->ClearAction->trigger();
    EXPECT_TRUE(page->CL_Name->text().isEmpty());
    EXPECT_EQ(page->SQL(), QStringLiteral("SELECT * FROM Client ORDER BY CL_Name DESC "));
    EXPECT_EQ(columnTexts(*page, 0), (QStringList{"Smyth", "Smith", "Jones", "Adams"}));
}

TEST_F(ClientsPageTest, ActionsFollowTheRowCount) {
    // Collects the enabled flag of eleven actions in a fixed order, so one list comparison covers
    // them all.
    const auto states = [&] {
        QList<bool> enabled;
        for (QAction* action : {page->NewAction, page->EditAction, page->DeleteAction, page->ViewAction,
                                page->ExportAction, page->PrintAction, page->FindAction, page->ClearAction,
                                page->ViewNotesAction, page->ResetColumnsAction, page->CopyToClipBoardAction})
            enabled << action->isEnabled();
        return enabled;
    };
    const QList<bool> all(11, true);
    EXPECT_EQ(states(), all);

    page->CL_Name->setText(QStringLiteral("Nobody"));
    page->FindAction->trigger();
    EXPECT_EQ(countText(*page), QStringLiteral("Total No. of Records Found: 0"));
    // With zero rows, New, Find, Clear, View Notes, Reset Columns and Copy stay enabled. Edit,
    // Delete, View, Export and Print turn off.
    EXPECT_EQ(states(), (QList<bool>{true, false, false, false, false, false, true, true, true, true, true}));

    // A double-click on an empty list reaches no editor call.
    page->ListGridDblClick();
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_FALSE(page->DesignAction->isVisible());
}

// Add, Edit and Delete re-run the list when the editor reports a change; View never does.
TEST_F(ClientsPageTest, EditorCallsAndTheirRefreshes) {
    // A pointer to member lets one table drive any action of TListUserControl.
    struct Case {
        QAction* TListUserControl::*action;
        bool answer;
        const char* call;
        bool refreshed;
    };
    const Case cases[] = {{&TListUserControl::NewAction, true, "Add", true},
                          {&TListUserControl::NewAction, false, "Add", false},
                          {&TListUserControl::EditAction, true, "Edit {Adams}", true},
                          {&TListUserControl::EditAction, false, "Edit {Adams}", false},
                          {&TListUserControl::ViewAction, true, "View {Adams}", false},
                          {&TListUserControl::DeleteAction, true, "Delete {Adams}", true},
                          {&TListUserControl::DeleteAction, false, "Delete {Adams}", false}};
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Clear re-runs the list, so the rows added by earlier cases are included in before and
        // Adams is the current row again.
        page->ClearAction->trigger(); // back to the full list, first row current
        const int before = static_cast<int>(page->RecordCount());
        editor.calls.clear();
        editor.answer = c.answer;
        // The effect inserts a new client whether the editor answers true or false. An unchanged
        // count therefore proves the page did not re-query, not that nothing was added.
        editor.effect = [&] { addClients(db.data, {QStringLiteral("New%1").arg(++added)}); };
        (page.get()->*c.action)->trigger();
        EXPECT_EQ(editor.calls, QStringList{QString::fromLatin1(c.call)});
        EXPECT_EQ(page->RecordCount(), c.refreshed ? before + 1 : before);
    }
}

TEST_F(ClientsPageTest, DoubleClickEditsTheSelectedRow) {
    // Row 2 of the name-sorted list is Smith.
    page->ListGrid->setCurrentIndex(page->ListGrid->model()->index(2, 0));
    editor.answer = false;
    page->ListGridDblClick();
    EXPECT_EQ(editor.calls, QStringList{QStringLiteral("Edit {Smith}")});
}

// A row the editor deleted is gone after the refresh; no row shows in its place.
TEST_F(ClientsPageTest, RowDeletedByTheEditorIsGone) {
    // Row 1 is Jones. The effect deletes it while the Delete action is still running.
    page->ListGrid->setCurrentIndex(page->ListGrid->model()->index(1, 0));
    editor.effect = [&] { db.data.MainDB.db().exec("DELETE FROM CLIENT WHERE CL_PK = '{Jones}'"); };
    page->DeleteAction->trigger();
    EXPECT_EQ(editor.calls, QStringList{QStringLiteral("Delete {Jones}")});
    EXPECT_EQ(columnTexts(*page, 0), (QStringList{"Adams", "Smith", "Smyth"}));
    EXPECT_EQ(countText(*page), QStringLiteral("Total No. of Records Found: 3"));
}

TEST_F(ClientsPageTest, CopiesTheHighlightedCells) {
    QItemSelectionModel* selection = page->ListGrid->selectionModel();
    // Selects rows 0 to 1 across columns 0 to 1 (name and code). Cells are joined by tabs and rows
    // by CRLF, with no trailing line break.
    selection->select(
        QItemSelection(page->ListGrid->model()->index(0, 0), page->ListGrid->model()->index(1, 1)),
        QItemSelectionModel::ClearAndSelect);
    page->CopyToClipBoardAction->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Adams\tAD\r\nJones\tJO"));

    // A single cell, row Smith and column contact, is copied without any separator.
    selection->select(page->ListGrid->model()->index(2, 2), QItemSelectionModel::ClearAndSelect);
    page->CopyToClipBoardAction->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Contact of Smith"));
}

TEST_F(ClientsPageTest, ToolBarAndPopupMenu) {
    // "-" in the captions stands for a menu separator.
    const QStringList popup = captions(page->ListGridPopupMenu->actions());
    EXPECT_EQ(popup, (QStringList{"&New", "&Edit", "&Delete", "&View", "-", "E&xport", "&Print", "-",
                                  "View Notes ...", "-", "&Reset Columns", "Copy to Clipboard"}));
    EXPECT_EQ(page->NewAction->statusTip(), QStringLiteral("Add a new record."));
    EXPECT_EQ(page->CopyToClipBoardAction->statusTip(),
              QStringLiteral("Copy the highlighted area to the clipboard."));
    EXPECT_TRUE(page->ButtonFind->isDefault());
}

// Until printing and the notes viewer are part of the program, their actions say so.
// Export writes the page's rows in the page's order, starting the save dialog in the program folder.
TEST_F(ClientsPageTest, ExportWritesTheRowsInTheListOrder) {
    clickHeader(*page, 0);
    clickHeader(*page, 0); // descending
    const QString path = program.file(QStringLiteral("clients.csv"));
    QString startFolder;
    // Answers each modal dialog in turn. The export choice gets TSV; the save dialog records its
    // start folder and is given the target path. Anything else is taken to be the progress window,
    // and the hook waits for it to finish.
    ScopedModalHook hook([&](QDialog& dialog) {
        if (auto* window = qobject_cast<ExportDialog*>(&dialog)) {
            window->setChoice({ExportFormat::Tsv, false});
        } else if (auto* save = qobject_cast<QFileDialog*>(&dialog)) {
            // A slash is appended so the folder compares equal to ApplicationFolder.
            startFolder = save->directory().absolutePath() + QLatin1Char('/');
            save->selectFile(path);
        } else {
            QEventLoop loop; // the progress window: until the rows are written
            QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
            // Wait only while the window is shown; if it has already finished, finished will not
            // be emitted again and exec would never return.
            if (dialog.isVisible())
                loop.exec();
        }
        return int(QDialog::Accepted);
    });
    page->ExportAction->trigger();
    EXPECT_EQ(startFolder, options.ApplicationFolder);
    QStringList names;
    // Keeps the first tab-separated field of each CRLF line: the header "Name", then the rows in
    // descending order.
    for (const QString& line :
         QString::fromUtf8(readFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Name"), "Smyth", "Smith", "Jones", "Adams"}));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ClientsPageTest, CurrentRowsReadTheListInItsOrder) {
    clickHeader(*page, 0);
    clickHeader(*page, 0);
    // CurrentRows reads the list in its current sort. It has nine columns; column 7 is
    // right-aligned and column 8 is titled Notes.
    const std::unique_ptr<RowSource> rows = page->CurrentRows();
    EXPECT_EQ(rows->rowCount(), 4);
    ASSERT_EQ(rows->columns().size(), 9);
    EXPECT_EQ(rows->columns().at(7).alignment, Qt::AlignRight);
    EXPECT_EQ(rows->columns().at(8).title, "Notes");
    QStringList names;
    QList<FieldValue> values;
    // next fills values and returns false once the rows are exhausted.
    while (rows->next(values))
        names << values.at(0).asText();
    EXPECT_EQ(names, (QStringList{"Smyth", "Smith", "Jones", "Adams"}));
}

// The engine's text reaches the error report; the page stays usable.
TEST(ListPageErrors, RejectedStatementIsReportedAndThePageRecovers) {
    ListPageFixture fixture;
    addClients(fixture.db.data, {QStringLiteral("Smith"), QStringLiteral("Adams"), QStringLiteral("Jones"),
                                 QStringLiteral("Smyth")});
    ListPageDef page = listpages::clients();
    // The join names a table that does not exist, so the first query fails inside the database
    // engine.
    page.joinClause = "INNER JOIN NOWHERE ON 1 = 1";
    TListUserControl list(page, fixture.db.data, fixture.options);
    list.InitControl();
    ASSERT_EQ(fixture.prompter.errors.size(), 1);
    EXPECT_TRUE(fixture.prompter.errors.first().contains(QStringLiteral("NOWHERE")))
        << fixture.prompter.errors.first().toStdString();
    EXPECT_TRUE(countText(list).isEmpty());
    EXPECT_EQ(list.ListGrid->model()->rowCount(), 0);
    // The busy cursor is restored even though the query failed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(list.EditAction->isEnabled());
    EXPECT_FALSE(list.NewAction->isEnabled());

    // Emptying the join of the definition the list was built from lets the Clear re-query succeed,
    // and the four rows return.
    page.joinClause = "";
    list.ClearAction->trigger();
    EXPECT_EQ(countText(list), QStringLiteral("Total No. of Records Found: 4"));
}

TEST(ListPageSorting, FewerThanTwoRowsIgnoreHeaderClicks) {
    ListPageFixture fixture;
    addClients(fixture.db.data, {QStringLiteral("Only")});
    auto page = fixture.open<TListClients>("Client");
    // With a single row, the header click is ignored: the SQL keeps its opening order and
    // SortColumn stays 0.
    clickHeader(*page, 1);
    EXPECT_EQ(page->SQL(), QStringLiteral("SELECT * FROM Client ORDER BY CL_Name ASC "));
    EXPECT_EQ(page->SortColumn(), 0);
}

} // namespace
