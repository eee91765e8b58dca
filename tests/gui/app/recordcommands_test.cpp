// The main window's add commands and list commands.
#include "core/editors/editedrecord.h"
#include "gui/app/mainform.h"
#include "gui/editors/editform.h"
#include "gui/settings/maintainlistform.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Each test gets a main window on an empty program folder and a fresh data module.
class RecordCommandsTest : public ::testing::Test {
protected:
    TempFolder program;
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window{program.path(), data};
};

TEST_F(RecordCommandsTest, TheMenusAndTheToolBarOfferTheAddAndListCommands) {
    const QList<QAction*> menus = window.menuBar()->actions();
    // At least two menus are needed because the test reads the first one as File.
    ASSERT_GE(menus.size(), 2);
    // The first menu's first entry is New, with a submenu of the three add commands.
    QMenu* file = menus.front()->menu();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->actions().first()->text(), QStringLiteral("&New"));
    EXPECT_EQ(captions(file->actions().first()->menu()->actions()),
              QStringList({"&Client", "&Project", "&Timesheet"}));
    EXPECT_TRUE(file->actions().at(1)->isSeparator());
    // Exit is the same action object as the window's CloseExit, not a copy.
    EXPECT_EQ(file->actions().last(), window.CloseExit);

    auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_TRUE(toolBar);
    // captions gives "-" for a separator, so this also checks where the separators stand.
    EXPECT_EQ(captions(toolBar->actions()), QStringList({"&Client", "&Project", "&Timesheet", "&DR/CR",
                                                         "&Vehicle", "-", "Charts", "-", "E&xit"}));

    auto* tools = window.menuBar()->findChild<QMenu*>(QStringLiteral("ToolsMenu"));
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->title(), QStringLiteral("&Tools"));
    // The Lists submenu is the first entry of the Tools menu.
    QMenu* lists = tools->actions().first()->menu();
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->title(), QStringLiteral("Lists"));
    EXPECT_EQ(captions(lists->actions()),
              QStringList({"&Project Status ...", "Payment Types ...", "Credit Categories ...",
                           "Debit Categories ...", "Trip Types ..."}));
    auto* account = window.findChild<QAction*>(QStringLiteral("AddAccountAction"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->statusTip(), QStringLiteral("An a credit or expense record."));
}

TEST_F(RecordCommandsTest, EachAddCommandOpensItsEditorInAddMode) {
    // Each pair holds the object name of an action and the window title its editor must show.
    const std::pair<const char*, const char*> commands[] = {{"AddClientAction", "Add Client"},
                                                            {"AddProjectAction", "Add Project"},
                                                            {"AddTimesheetAction", "Add Timesheet"},
                                                            {"AddAccountAction", "Add Account"},
                                                            {"AddVehicleAction", "Add Vehicle"}};
    QStringList seen;
    // Each modal dialog comes here instead of running. It must be a TEditForm in add mode, and its
    // title is recorded.
    ModalScope modal([&](QDialog& dialog) {
        auto* editor = qobject_cast<TEditForm*>(&dialog);
        EXPECT_TRUE(editor);
        if (editor) {
            seen << editor->windowTitle();
            EXPECT_EQ(editor->Mode, TEditForm::emAdd);
        }
        // No is queued as the answer to the next prompt before the editor is rejected; the Client
        // count of 0 afterwards shows that no record was kept.
        prompter.answer(Prompter::Answer::No);
        return static_cast<int>(QDialog::Rejected);
    });
    for (const auto& [name, caption] : commands) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(action) << name;
        // The triggers run in order, so the seen titles must match the list order too.
        action->trigger();
    }
    QStringList expected;
    for (const auto& command : commands)
        expected << QString::fromLatin1(command.second);
    EXPECT_EQ(seen, expected);
    // Only the Client table is counted; the check covers the first of the five commands.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 0);
}

TEST_F(RecordCommandsTest, EachListCommandOpensTheListEditorOnItsList) {
    QStringList titles;
    // Each dialog must be a TMaintainListForm, and it is rejected after its title is recorded.
    ModalScope modal([&](QDialog& dialog) {
        auto* form = qobject_cast<TMaintainListForm*>(&dialog);
        EXPECT_TRUE(form);
        if (form)
            titles << form->windowTitle();
        return static_cast<int>(QDialog::Rejected);
    });
    for (const char* name : {"ProjectStatusAction", "PaymentTypeAction", "CreditCategoriesAction",
                             "DebitCategoriesAction", "TripTypeAction"})
        window.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    // One title for each action, in the order they were triggered.
    EXPECT_EQ(titles, QStringList({"Maintain Project Status List", "Maintain Payment Types",
                                   "Maintain Credit Categories", "Maintain Debit Categories",
                                   "Maintain Trip Types"}));
}

} // namespace
