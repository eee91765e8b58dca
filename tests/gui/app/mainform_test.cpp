/*
 * Builds TMainForm directly on a fresh TempFolder and checks what its construction and closing do:
 * creating the Backup and Data folders and the five .dat tables, upgrading older data files behind
 * a modal progress dialog before the tables attach, restoring placement from horalyn.ini,
 * reporting a damaged file or an unusable data folder without crashing, asking before exit, and
 * building and refreshing the project tree. A ScriptedPrompter set up before the window collects
 * every error, warning and question, and answers queued on it are used by the next question.
 * ScopedModalHook stands in for the user at each modal dialog.
 */
#include "core/settings/globaloptions.h"
#include "core/settings/inifile.h"
#include "gui/app/mainform.h"
#include "gui/timer/timercontrol.h"
#include "gui/tree/projecttreeview.h"
#include "gui/tree/sidepanel.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// Construction alone must create everything; the window is never shown.
TEST(MainFormStartup, EmptyProgramFolderGetsItsFoldersAndTables) {
    TempFolder program;
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window(program.path(), data);

    // Any error text is printed when this fails.
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("Backup"))).isDir());
    for (const char* name : {"client.dat", "project.dat", "timesheet.dat", "account.dat", "vehicle.dat"})
        EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("Data/") + QLatin1String(name))).isFile()) << name;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Horalyn 4.3"));
    EXPECT_EQ(window.minimumSize(), QSize(640, 480));
    EXPECT_EQ(window.property("helpContext").toInt(), 5);
    QStringList menus;
    for (const QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, QStringList({QStringLiteral("&File"), QStringLiteral("&Reports"),
                                  QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    EXPECT_EQ(window.CloseExit->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(window.PageControl->tabPosition(), QTabWidget::South);
    // The tables exist but hold no rows.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 0);
}

// A folder of an earlier build is brought up to date behind a progress window naming the table,
// before the window's tables are attached; the next start has nothing to do.
TEST(MainFormStartup, OlderDataFilesAreUpgradedBehindAProgressWindow) {
    TempFolder program;
    QDir().mkpath(program.file(QStringLiteral("Data")));
    {
        TdmData first;
        first.DataModuleCreate(program.file(QStringLiteral("Data/")));
        rows::addClient(first, QStringLiteral("Acme"));
    }
    makeOlderLayout(program.file(QStringLiteral("Data/client.dat")));
    ScriptedPrompter prompter;
    QStringList captions, texts;
    // Starts true, so it turns false only if a dialog appears while MainDB is not yet connected.
    bool attachedMeanwhile = true;
    TdmData data;
    {
        // Runs at each modal dialog: it records the caption and whether the tables are connected,
        // then polls the StatusText label for up to 30 s, collecting each distinct text until the
        // dialog hides itself, and returns the dialog's own result.
        const ScopedModalHook hook([&](QDialog& dialog) {
            captions << dialog.windowTitle();
            attachedMeanwhile = data.MainDB.connected();
            auto* text = dialog.findChild<QLabel*>(QStringLiteral("StatusText"));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    if (text && !text->text().isEmpty() && !texts.contains(text->text()))
                        texts << text->text();
                    return dialog.isHidden();
                },
                30000));
            return dialog.result();
        });
        TMainForm window(program.path(), data);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    }
    // Exactly one dialog appears, with this caption.
    EXPECT_EQ(captions, QStringList{QStringLiteral("Upgrading the data files…")});
    EXPECT_FALSE(attachedMeanwhile);
    // The table is named in upper case in the status text.
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("CLIENT.DAT")))
        << texts.join(QLatin1Char('\n')).toStdString();

    captions.clear();
    // On the second start any dialog is only recorded and answered with 0 at once; none should
    // appear, since the file is already upgraded.
    const ScopedModalHook none([&](QDialog& dialog) {
        captions << dialog.windowTitle();
        return 0;
    });
    TdmData again;
    TMainForm second(program.path(), again);
    EXPECT_TRUE(captions.isEmpty()) << captions.join(QLatin1Char('\n')).toStdString();
}

// At the smallest size the window allows, every caption of the timer page shows whole.
TEST(MainFormStartup, TimerPageCaptionsShowWholeAtTheSmallestSize) {
    TempFolder program;
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window(program.path(), data);
    window.show();
    window.resize(window.minimumSize());
    // Posted layout events are flushed so the sizes read below are final.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // If the window cannot reach its minimum size here, the checks on the labels below would mean
    // nothing.
    ASSERT_EQ(window.size(), QSize(640, 480));
    int captions = 0;
    for (const QLabel* label : window.TimerPage()->findChildren<QLabel*>()) {
        // Only single-line captions are held to their minimum size hint.
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        ++captions;
        EXPECT_TRUE(label->isVisible());
        EXPECT_GE(label->width(), label->minimumSizeHint().width());
        EXPECT_GE(label->height(), label->minimumSizeHint().height());
    }
    // Guards against the loop passing by finding no captions at all.
    EXPECT_GE(captions, 6);
}

TEST(MainFormStartup, PlacementIsSavedOnCloseAndRestoredOnNextStart) {
    TempFolder program;
    ScriptedPrompter prompter;
    {
        TdmData data;
        TMainForm window(program.path(), data);
        window.show();
        window.move(40, 30);
        window.resize(700, 500); // within the offscreen screen's 800x600
        EXPECT_TRUE(window.close());
    }
    IniFile ini(program.file(QStringLiteral("horalyn.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Width"), 0), 700);
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Height"), 0), 500);
    // The default -1 makes a missing key show up as a mismatch on the next start.
    const int left = ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), -1);
    const int top = ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), -1);

    TdmData data;
    TMainForm again(program.path(), data);
    EXPECT_EQ(again.size(), QSize(700, 500));
    // The position is checked against what was saved, not against the move() call.
    EXPECT_EQ(again.pos(), QPoint(left, top));
}

TEST(MainFormStartup, DamagedDataFileIsReportedAndLeftAlone) {
    TempFolder program;
    QDir().mkpath(program.file(QStringLiteral("Data")));
    const QByteArray garbage("this is not a database, just some text that fills a file........");
    writeFile(program.file(QStringLiteral("Data/client.dat")), garbage);
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window(program.path(), data);

    ASSERT_EQ(prompter.errors.size(), 2); // opening the data, then building the tree
    EXPECT_TRUE(prompter.errors.first().contains(QStringLiteral("file is not a database")))
        << prompter.errors.first().toStdString();
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(readFile(program.file(QStringLiteral("Data/client.dat"))), garbage);
    EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("Data/vehicle.dat"))).isFile());
    EXPECT_EQ(rows::count(data, QStringLiteral("Vehicle")), 0); // the other tables still work
}

TEST(MainFormStartup, UnusableDataFolderIsReportedWithoutCrashing) {
    TempFolder program;
    // A plain file where the data folder should be: nothing can be created in it.
    writeFile(program.file(QStringLiteral("Data")), "x");
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window(program.path(), data);
    EXPECT_FALSE(prompter.errors.isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Horalyn 4.3"));
}

TEST(MainFormClose, ConfirmExitAsksAndNoKeepsTheWindowOpen) {
    TempFolder program;
    writeFile(program.file(QStringLiteral("horalyn.ini")), "[TIMER]\nConfirm Exit=1\n");
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window(program.path(), data);
    window.show();

    // The answer is queued before close() asks for it.
    prompter.answer(Prompter::Answer::No);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral("Do you wish to quit the program?")});
    // A refused close writes no placement: either the ini does not exist or it has no MainForm/Top
    // key.
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("horalyn.ini"))) &&
                 IniFile(program.file(QStringLiteral("horalyn.ini")))
                     .hasKey(QStringLiteral("MainForm"), QStringLiteral("Top")));

    prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(window.close());
}

TEST(MainFormTree, TreeIsBuiltAtStartAndOnRefresh) {
    TempFolder program;
    ScriptedPrompter prompter;
    {
        TdmData seed;
        QDir().mkpath(program.file(QStringLiteral("Data")));
        seed.DataModuleCreate(program.file(QStringLiteral("Data")));
        const QString client = rows::addClient(seed, QStringLiteral("Acme"));
        rows::addProject(seed, client, QStringLiteral("Website"));
    }
    TdmData data;
    TMainForm window(program.path(), data);
    ProjectHierarchyModel* model = window.ProjectTree->treeModel();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Acme"));

    rows::addClient(data, QStringLiteral("Beta"));
    // The tree is a snapshot taken at start and is rebuilt only by Refresh.
    EXPECT_EQ(model->rowCount(), 1); // nothing changes until Refresh
    window.ProjectTree->RefreshTreeAction->trigger();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(window.SidePanel->windowTitle(), QStringLiteral("Project Tree"));
}

TEST(MainFormTree, PopupOffersTheTreeCommandsInOrder) {
    TempFolder program;
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window(program.path(), data);
    // The menu has no parent, so the unique_ptr owns it and deletes it.
    const std::unique_ptr<QMenu> popup(window.ProjectTree->createPopup(nullptr));
    ASSERT_NE(popup, nullptr);
    const QStringList items = captions(popup->actions());
    EXPECT_EQ(items, (QStringList{"&Select", "-", "Expand Selection", "Expand All", "-", "Collapse Selection",
                                  "Collapse All", "-", "&Refresh"}));
}

TEST(MainFormStartup, ReportsAndHelpAreLookedForBesideTheExecutable) {
    // The program folder here is elsewhere, as when the executable's folder cannot be written.
    TempFolder program;
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window(program.path(), data);
    ASSERT_NE(window.GlobalOptions(), nullptr);
    // Reports and help are looked for under the executable's folder, while ApplicationFolder stays
    // the program folder given.
    const QString installed = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    EXPECT_EQ(window.GlobalOptions()->ReportsFolder, installed + QStringLiteral("reports/"));
    EXPECT_EQ(window.GlobalOptions()->HelpFolder, installed + QStringLiteral("help/"));
    EXPECT_EQ(window.GlobalOptions()->ApplicationFolder, program.path());
}
