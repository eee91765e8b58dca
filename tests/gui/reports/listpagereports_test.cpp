/*
 * Tests printing and note viewing from list pages, rendered through mustache templates into
 * previews that a modal hook captures. SetUp seeds Zeta and then Acme, one project and timesheet
 * for Acme, and two lines of notes on Acme. It also points the options at the built report
 * templates. One test writes its own templates to check that a report can print fields of the
 * page's table and of its joined tables even when the grid does not show them.
 */
#include "../../core/lists/listfixture.h"
#include "core/settings/globaloptions.h"
#include "gui/common/zullabel.h"
#include "gui/lists/listpages.h"
#include "gui/reports/viewnotes.h"
#include "reportsupport.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

using datetime::encode;

class ListPageReports : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash keeps the folder usable as a prefix for template file names.
        options.ReportsFolder = builtReportsFolder() + QLatin1Char('/');
        zeta = rows::addClient(db.data, QStringLiteral("Zeta"));
        acme = rows::addClient(db.data, QStringLiteral("Acme"));
        const QString audit = rows::addProject(db.data, acme, QStringLiteral("Audit"));
        rows::addTimesheet(db.data, acme, audit, encode(2024, 6, 3, 9, 0), true);
        // The notes are bound rather than spliced into the SQL, so the newline is stored as is.
        SQLite::Statement notes(db.data.MainDB.db(), "UPDATE CLIENT SET CL_Notes = ? WHERE CL_PK = ?");
        notes.bind(1, "Call before noon.\nInvoice monthly.");
        notes.bind(2, acme.toStdString());
        notes.exec();
    }

    ScriptedPrompter prompter;
    TestDatabase db;
    TempFolder program;
    TGlobalOptions options{program.path()};
    QString zeta, acme;
};

TEST_F(ListPageReports, PrintShowsThePagesRowsInTheirOrder) {
    SeenPreviews previews;
    ScopedModalHook hook([&](QDialog& dialog) { return previews.take(dialog) ? 1 : 0; });
    std::unique_ptr<TListClients> page(
        CreatePage<TListClients>(QStringLiteral("Client"), nullptr, db.data, options));
    ASSERT_TRUE(page->PrintAction->isEnabled());
    page->PrintAction->trigger();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompter.informations.isEmpty())
        << prompter.informations.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(previews.titles, QStringList{QStringLiteral("List Clients Report")});
    const QString& text = previews.texts[0];
    // Zeta was inserted first, so Acme printing before it shows the report follows the page's name
    // order.
    EXPECT_LT(text.indexOf(QStringLiteral("Acme")), text.indexOf(QStringLiteral("Zeta"))); // sorted by name

    std::unique_ptr<TListTimesheets> timesheets(
        CreatePage<TListTimesheets>(QStringLiteral("Timesheet"), nullptr, db.data, options));
    timesheets->PrintAction->trigger();
    ASSERT_EQ(previews.titles.size(), 2);
    EXPECT_EQ(previews.titles[1], QStringLiteral("List Timesheets Report"));
    EXPECT_TRUE(previews.texts[1].contains(QStringLiteral("Audit")));
    EXPECT_TRUE(previews.texts[1].contains(QStringLiteral("03/06/2024")));
}

// A template may print any field of the tables a page joins, not only the grid's columns: here the
// fields each grid leaves out, of the page's own table and of the joined ones.
TEST_F(ListPageReports, TemplatesPrintFieldsTheGridDoesNotShow) {
    // Table, field and key names are placed into the text with arg; only the values are bound.
    const auto set = [&](const char* table, const char* field, const char* value, const char* keyField,
                         const QString& key) {
        SQLite::Statement update(
            db.data.MainDB.db(),
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, field, keyField).toStdString());
        update.bind(1, value);
        update.bind(2, key.toStdString());
        update.exec();
    };
    set("CLIENT", "CL_AddressLine1", "12 Harbour Street", "CL_PK", acme);
    set("CLIENT", "CL_Email", "ops@acme.test", "CL_PK", acme);
    set("PROJECT", "PR_Code", "AUD-7", "PR_CL", acme);
    set("TIMESHEET", "TS_Notes", "Checked the ledgers", "TS_CL", acme);
    const QString audit = firstColumn(db.data, QStringLiteral("SELECT PR_PK FROM PROJECT")).value(0);
    insertRow(db.data, "ACCOUNT",
              {{"GL_PK", "A1"}, {"GL_CL", acme}, {"GL_PR", audit}, {"GL_Description", "Deposit paid"}});
    // A2 has no project, so PR_Code prints empty: "[Fuel||...]".
    insertRow(db.data, "ACCOUNT", {{"GL_PK", "A2"}, {"GL_CL", acme}, {"GL_Description", "Fuel"}});
    insertRow(db.data, "VEHICLE",
              {{"VE_PK", "V1"}, {"VE_CL", acme}, {"VE_PR", audit}, {"VE_TripDescription", "Site visit"}});

    TempFolder reports;
    // Templates for this test are written to a fresh folder, so the built ones are not used.
    options.ReportsFolder = reports.path();
    struct Case {
        const ListPageDef& page;
        std::function<TListUserControl*()> create;
        const char* fields; // what the template prints of each row
        QStringList expected;
    };
    // Zeta has no address line, which gives the empty middle field in "[Zeta||...]". In the
    // timesheet case, CL_NAME and CL_Name both print Acme.
    const Case cases[] = {
        {listpages::clients(),
         [&] { return CreatePage<TListClients>(QStringLiteral("Client"), nullptr, db.data, options); },
         "{{CL_Name}}|{{CL_AddressLine1}}|{{CL_PK}}",
         {QStringLiteral("[Acme|12 Harbour Street|%1]").arg(acme), QStringLiteral("[Zeta||%1]").arg(zeta)}},
        {listpages::projects(),
         [&] { return CreatePage<TListProjects>(QStringLiteral("Project"), nullptr, db.data, options); },
         "{{PR_Name}}|{{PR_LevelNo}}|{{CL_Email}}",
         {QStringLiteral("[Audit|1|ops@acme.test]")}},
        {listpages::timesheets(),
         [&] { return CreatePage<TListTimesheets>(QStringLiteral("Timesheet"), nullptr, db.data, options); },
         "{{CL_NAME}}|{{CL_Name}}|{{TS_Notes}}|{{PR_Code}}|{{CL_AddressLine1}}",
         {QStringLiteral("[Acme|Acme|Checked the ledgers|AUD-7|12 Harbour Street]")}},
        {listpages::accounts(),
         [&] { return CreatePage<TListGeneralLedger>(QStringLiteral("Account"), nullptr, db.data, options); },
         "{{GL_Description}}|{{PR_Code}}|{{CL_Email}}",
         {QStringLiteral("[Deposit paid|AUD-7|ops@acme.test]"), QStringLiteral("[Fuel||ops@acme.test]")}},
        {listpages::vehicles(),
         [&] { return CreatePage<TListVehicles>(QStringLiteral("Vehicle"), nullptr, db.data, options); },
         "{{VE_TripDescription}}|{{PR_Code}}|{{CL_AddressLine1}}",
         {QStringLiteral("[Site visit|AUD-7|12 Harbour Street]")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.tableName);
        // The template prints the title, then one bracketed line per dataset row, with the case's
        // fields inside the brackets.
        writeFile(reports.file(QString::fromLatin1(c.page.report.templateName) + QLatin1String(".mustache")),
                  QByteArray("<p>{{ReportTitle}}</p>{{#ReporterDataset}}<p>[") + c.fields +
                      "]</p>{{/ReporterDataset}}");
        SeenPreviews previews;
        ScopedModalHook hook([&](QDialog& dialog) { return previews.take(dialog) ? 1 : 0; });
        std::unique_ptr<TListUserControl> page(c.create());
        page->PrintAction->trigger();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(previews.texts.size(), 1);
        // The first non-empty line must be the report title and the rest are rows in list order.
        QStringList printed = previews.texts[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_EQ(printed.takeFirst(), QString::fromLatin1(c.page.report.title));
        EXPECT_EQ(printed, c.expected);
    }
}

TEST_F(ListPageReports, ViewNotesShowsTheCurrentRowsNotes) {
    QStringList shown;
    ScopedModalHook hook([&](QDialog& dialog) {
        auto* form = qobject_cast<TViewNotesForm*>(&dialog);
        EXPECT_TRUE(form);
        if (form)
            shown << form->CL_Name->text() << form->PR_Name->text() << form->NotesView->toPlainText();
        return int(QDialog::Accepted);
    });
    std::unique_ptr<TListClients> page(
        CreatePage<TListClients>(QStringLiteral("Client"), nullptr, db.data, options));
    // Row 0 is Acme in the name order; any column of that row selects it.
    page->ListGrid->setCurrentIndex(page->ListGrid->model()->index(0, 1));
    page->ViewNotesAction->trigger();
    // A client page has no project, so the project name is empty.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Acme"), QString(),
                                  QStringLiteral("Call before noon.\nInvoice monthly.")}));
}

} // namespace
