/*
 * Exercises the project picker dialog on a fresh database holding client Acme and its project
 * Roof. The parameterised test checks, for each Context value and pick kind, whether Select
 * accepts the dialog, returns the client and project keys, or shows the one warning. The gesture
 * test checks that Return or a double click on a client only toggles its branch, while the same
 * gesture on a project accepts the dialog. The last test checks the caption, the help context, the
 * popup menu and Cancel.
 */
#include "gui/tree/projecttreeform.h"
#include "gui/tree/projecttreeview.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One parameter row: the Context string, whether the client or the sub-project is picked, and
// whether Select should accept the dialog and whether it should warn.
struct SelectCase {
    const char* context;
    bool pickClient; // else a sub-project
    bool accepted;
    bool warned;
};

// Used by gtest to print the parameter in its output; an empty context is shown as NoContext.
void PrintTo(const SelectCase& c, std::ostream* out) {
    *out << (*c.context ? c.context : "NoContext") << (c.pickClient ? "_Client" : "_SubProject");
}

} // namespace

class ProjectTreeFormTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(ProjectTreeFormTest, SelectFollowsTheCallersContext) {
    const SelectCase& c = GetParam();
    TestDatabase db;
    const QString client = rows::addClient(db.data, QStringLiteral("Acme"));
    const QString top = rows::addProject(db.data, client, QStringLiteral("Roof"));
    // Gutter sits under Roof, so the sub-project case picks a row below the top level.
    const QString sub = rows::addProject(db.data, client, QStringLiteral("Gutter"), top, 2);
    ScriptedPrompter prompter;
    TProjectTree dialog(db.data);
    dialog.Context = QString::fromLatin1(c.context);
    int accepted = 0;
    QObject::connect(&dialog, &QDialog::accepted, [&] { ++accepted; });

    // With no row selected, Select must neither accept the dialog nor warn.
    dialog.SelectActionExecute(); // nothing selected: ignored, the dialog stays open
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(prompter.warnings.isEmpty());

    dialog.ProjectTree->expandAll();
    ASSERT_TRUE(dialog.ProjectTree->selectKey(c.pickClient ? client : sub));
    // Pressing the button takes the same path as a user choosing Select.
    dialog.Button1->click();
    EXPECT_EQ(accepted, c.accepted ? 1 : 0);
    EXPECT_EQ(prompter.warnings, c.warned ? QStringList{"Please select a project."} : QStringList{});
    if (c.accepted) {
        // A sub-project comes with its client.
        EXPECT_EQ(dialog.pick().clientKey, client);
        // When a client itself is picked, the project key stays empty.
        EXPECT_EQ(dialog.pick().projectKey, c.pickClient ? QString() : sub);
        ASSERT_FALSE(dialog.pick().isEmpty());
        EXPECT_EQ(dialog.pick().object->KeyValue, c.pickClient ? client : sub);
    }
}

// Only the Timesheet context turns a client away, with the warning; Timesheet with a sub-project,
// Project and empty context with a client, and Account with a sub-project all accept.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectTreeFormTest,
                         ::testing::Values(SelectCase{"Timesheet", true, false, true},
                                           SelectCase{"Timesheet", false, true, false},
                                           SelectCase{"Project", true, true, false},
                                           SelectCase{"", true, true, false},
                                           SelectCase{"Account", false, true, false}));

TEST(ProjectTreeForm, EnterOrADoubleClickOpensOrClosesAClientAndChoosesAProject) {
    TestDatabase db;
    const QString client = rows::addClient(db.data, QStringLiteral("Acme"));
    const QString top = rows::addProject(db.data, client, QStringLiteral("Roof"));
    ScriptedPrompter prompter;
    for (const bool doubleClick : {false, true}) {
        TProjectTree dialog(db.data);
        dialog.Context = QStringLiteral("Timesheet");
        dialog.show();
        TProjectTreeView& tree = *dialog.ProjectTree;
        const auto gesture = [&](const QString& key) {
            ASSERT_TRUE(tree.selectKey(key));
            if (doubleClick) {
                // The centre of the selected row's rectangle, so both clicks land on that row.
                const QPoint at = tree.visualRect(tree.currentIndex()).center();
                QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
            } else {
                QTest::keyClick(&tree, Qt::Key_Return);
            }
        };
        ASSERT_NO_FATAL_FAILURE(gesture(client));
        EXPECT_TRUE(tree.isExpanded(tree.currentIndex())) << doubleClick;
        // The second gesture on the same client collapses it again, and the dialog stays open
        // without a warning.
        ASSERT_NO_FATAL_FAILURE(gesture(client));
        EXPECT_FALSE(tree.isExpanded(tree.currentIndex())) << doubleClick;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(prompter.warnings, QStringList{});

        // The client was just collapsed, so it is opened again before the project row is selected.
        tree.expandAll();
        ASSERT_NO_FATAL_FAILURE(gesture(top));
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << doubleClick;
        EXPECT_EQ(dialog.pick().projectKey, top);
    }
}

TEST(ProjectTreeForm, IsCaptionedAndOffersTheTreeCommands) {
    TestDatabase db;
    TProjectTree dialog(db.data);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Project"));
    EXPECT_EQ(dialog.property("helpContext").toInt(), 23);
    const std::unique_ptr<QMenu> popup(dialog.ProjectTree->createPopup(nullptr));
    ASSERT_NE(popup, nullptr);
    const QStringList items = captions(popup->actions());
    // A separator in the popup is shown as "-".
    EXPECT_EQ(items, (QStringList{"&Select", "-", "Expand Selection", "Expand All", "-", "Collapse Selection",
                                  "Collapse All", "-", "&Refresh"}));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("&Select"));
    EXPECT_EQ(dialog.Button4->text(), QStringLiteral("&Cancel"));
    // Cancel must close the dialog as rejected.
    dialog.Button4->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
