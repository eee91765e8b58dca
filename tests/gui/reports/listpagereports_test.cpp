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
#include <gtest/gtest.h>

namespace {

using datetime::encode;

class ListPageReports : public ::testing::Test {
protected:
    void SetUp() override {
        options.ReportsFolder = builtReportsFolder() + QLatin1Char('/');
        zeta = rows::addClient(db.data, QStringLiteral("Zeta"));
        acme = rows::addClient(db.data, QStringLiteral("Acme"));
        const QString audit = rows::addProject(db.data, acme, QStringLiteral("Audit"));
        rows::addTimesheet(db.data, acme, audit, encode(2024, 6, 3, 9, 0), true);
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
    EXPECT_LT(text.indexOf(QStringLiteral("Acme")), text.indexOf(QStringLiteral("Zeta"))); // sorted by name

    std::unique_ptr<TListTimesheets> timesheets(
        CreatePage<TListTimesheets>(QStringLiteral("Timesheet"), nullptr, db.data, options));
    timesheets->PrintAction->trigger();
    ASSERT_EQ(previews.titles.size(), 2);
    EXPECT_EQ(previews.titles[1], QStringLiteral("List Timesheets Report"));
    EXPECT_TRUE(previews.texts[1].contains(QStringLiteral("Audit")));
    EXPECT_TRUE(previews.texts[1].contains(QStringLiteral("03/06/2024")));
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
    page->ListGrid->setCurrentIndex(page->ListGrid->model()->index(0, 1));
    page->ViewNotesAction->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Acme"), QString(),
                                  QStringLiteral("Call before noon.\nInvoice monthly.")}));
}

} // namespace
