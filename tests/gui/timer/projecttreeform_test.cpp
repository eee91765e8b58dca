/*
 * Checks the project selection dialog. A parameterised test shows how the caller's Context decides
 * whether a client node may be chosen and which key fields are filled on acceptance, and a plain
 * test checks the dialog's caption, help context and buttons. Each test builds its own test
 * database with one client, one top project and one sub-project.
 */
#include "gui/timer/projecttreeform.h"
#include "gui/tree/projecttreeview.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One row of the parameter table: the Context string, whether a client or a sub-project node is
// picked, and whether the dialog should then accept and whether it should warn.
struct SelectCase {
    const char* context;
    bool pickClient; // else a sub-project
    bool accepted;
    bool warned;
};

} // namespace

class ProjectTreeFormTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(ProjectTreeFormTest, SelectFollowsTheCallersContext) {
    const SelectCase& c = GetParam();
    TestDatabase db;
    const QString client = rows::addClient(db.data, QStringLiteral("Acme"));
    const QString top = rows::addProject(db.data, client, QStringLiteral("Roof"));
    const QString sub = rows::addProject(db.data, client, QStringLiteral("Gutter"), top, 2);
    ScriptedPrompter prompter;
    TProjectTree dialog(db.data);
    dialog.Context = QString::fromLatin1(c.context);
    int accepted = 0;
    QObject::connect(&dialog, &QDialog::accepted, [&] { ++accepted; });

    // Select with no node selected neither closes the dialog nor warns.
    dialog.SelectActionExecute(); // nothing selected: ignored, the dialog stays open
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(prompter.warnings.isEmpty());

    dialog.ProjectTree->expandAll();
    ASSERT_TRUE(dialog.ProjectTree->selectKey(c.pickClient ? client : sub));
    dialog.Button1->click();
    EXPECT_EQ(accepted, c.accepted ? 1 : 0);
    EXPECT_EQ(prompter.warnings, c.warned ? QStringList{"Please select a project."} : QStringList{});
    if (c.accepted) {
        // An accepted client leaves ProjectKey empty and an accepted project leaves ClientKey
        // empty, while SelectedObject holds the chosen node's key in both cases.
        EXPECT_EQ(dialog.ClientKey, c.pickClient ? client : QString());
        EXPECT_EQ(dialog.ProjectKey, c.pickClient ? QString() : sub);
        ASSERT_TRUE(dialog.SelectedObject);
        EXPECT_EQ(dialog.SelectedObject->KeyValue, c.pickClient ? client : sub);
    }
}

// Among these cases only the "Timesheet" context refuses a client node. Empty, "Project" and
// "Account" contexts accept whatever is picked.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectTreeFormTest,
                         ::testing::Values(SelectCase{"Timesheet", true, false, true},
                                           SelectCase{"Timesheet", false, true, false},
                                           SelectCase{"Project", true, true, false},
                                           SelectCase{"", true, true, false},
                                           SelectCase{"Account", false, true, false}));

TEST(ProjectTreeForm, IsCaptionedAndOffersTheTreeCommands) {
    TestDatabase db;
    TProjectTree dialog(db.data);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Project"));
    EXPECT_EQ(dialog.property("helpContext").toInt(), 23);
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("&Select"));
    EXPECT_EQ(dialog.Button4->text(), QStringLiteral("&Cancel"));
    // Cancel closes the dialog with Rejected.
    dialog.Button4->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
