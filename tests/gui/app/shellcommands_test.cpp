// The main window's shell: menus, the tray icon, the about box and help by topic.
#include "core/types/clock.h"
#include "gui/app/aboutform.h"
#include "gui/app/mainform.h"
#include "gui/app/periodicbackup.h"
#include "gui/app/shellcommands.h"
#include "gui/app/trayicon.h"
#include "gui/common/captionpanel.h"
#include "gui/common/helptopics.h"
#include "gui/help/helprouter.h"
#include "gui/help/helpwindow.h"
#include "gui/settings/optionsform.h"
#include "gui/timer/timercontrol.h"
#include "gui/tree/projecttreeview.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Each test gets a main window on an empty program folder, with no ini file.
class ShellTest : public ::testing::Test {
protected:
    TempFolder program;
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window{program.path(), data};
};

// Finds a top-level menu by its exact caption, ampersand included; returns nullptr when no entry
// matches or when the matching entry has no menu.
QMenu* menu(QMenuBar* bar, const QString& caption) {
    for (QAction* action : bar->actions())
        if (action->text() == caption)
            return action->menu();
    return nullptr;
}

} // namespace

TEST_F(ShellTest, ToolsAndHelpMenusHoldTheirCommands) {
    QMenu* tools = menu(window.menuBar(), QStringLiteral("&Tools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(captions(tools->actions()).contains(QStringLiteral("&Options ...")));
    QMenu* help = menu(window.menuBar(), QStringLiteral("&Help"));
    ASSERT_NE(help, nullptr);
    // captions gives "-" for the separator.
    EXPECT_EQ(captions(help->actions()), (QStringList{"&Contents", "-", "&About"}));
    // Help is the last menu on the bar.
    EXPECT_EQ(window.menuBar()->actions().last()->menu(), help);
    // The image list's pictures reach the commands.
    EXPECT_FALSE(window.Shell->OptionsAction->icon().isNull());
    EXPECT_FALSE(window.Shell->HelpAction->icon().isNull());
    EXPECT_FALSE(window.BackupAction->icon().isNull());
    EXPECT_FALSE(window.CloseExit->icon().isNull());
}

TEST_F(ShellTest, OptionsCommandOpensTheDialogAndFollowsItsBackupSetting) {
    bool shown = false;
    // The hook checks the Options box, sets the spin box to 7 and clicks Save, then returns the
    // dialog's own result instead of running it.
    const ScopedModalHook hook([&shown](QDialog& dialog) {
        auto* form = qobject_cast<TOptionsForm*>(&dialog);
        shown = form != nullptr;
        if (!form)
            return int(QDialog::Rejected);
        form->DBCheckBox5->setChecked(true);
        form->DBAdvSpinEdit2->setValue(7);
        form->ButtonSave->click();
        return form->result();
    });
    // With no ini in the program folder, periodic backup starts off, so nothing is due.
    EXPECT_FALSE(window.Shell->PeriodicBackup->NextDue());
    window.Shell->OptionsAction->trigger();
    EXPECT_TRUE(shown);
    // Saving the dialog turned the periodic backup on, so a due time now exists.
    EXPECT_TRUE(window.Shell->PeriodicBackup->NextDue());
}

TEST_F(ShellTest, TrayIconHasItsHintAndMenu) {
    const TTrayIcon& tray = *window.Shell->Tray;
    EXPECT_EQ(tray.JvTrayIcon1->toolTip(), QStringLiteral("Horalyn Time Tracker"));
    EXPECT_EQ(captions(tray.PopupMenu1->actions()), (QStringList{"&Show Horalyn", "-", "E&xit"}));
    // The tray menu's Exit is the window's own CloseExit action.
    EXPECT_EQ(tray.PopupMenu1->actions().last(), window.CloseExit);
    EXPECT_FALSE(tray.JvTrayIcon1->icon().isNull());
}

TEST_F(ShellTest, MinimisingHidesToTheTrayAndTheIconBringsTheWindowBack) {
    // The third argument says whether a notification area exists; here it is always true.
    TTrayIcon tray(window, window.CloseExit, [] { return true; });
    window.show();
    window.showMinimized();
    // processEvents lets the window handle the minimise before its visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());

    // The tray menu's restore command shows the window again and leaves it no longer minimised.
    tray.RestoreFromTrayAction->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    window.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.isVisible());
    // Emitting activated with Trigger stands in for a click on the icon.
    emit tray.JvTrayIcon1->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(ShellTest, WithoutANotificationAreaMinimisingKeepsTheWindow) {
    // With no notification area, minimising must not hide the window, or there would be no way to
    // bring it back.
    TTrayIcon tray(window, window.CloseExit, [] { return false; });
    window.show();
    window.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ShellTest, TrayHintShowsTheRunningTimersProjectAndTime) {
    TTrayIcon tray(window, window.CloseExit, [] { return true; });
    // The timer status text goes on a second line under the tooltip's fixed name; an empty text
    // leaves only the name.
    tray.setTimerStatus([] { return QStringLiteral("Website, 1:05 worked"); });
    tray.UpdateHint();
    EXPECT_EQ(tray.JvTrayIcon1->toolTip(), QStringLiteral("Horalyn Time Tracker\nWebsite, 1:05 worked"));
    tray.setTimerStatus([] { return QString(); });
    tray.UpdateHint();
    EXPECT_EQ(tray.JvTrayIcon1->toolTip(), QStringLiteral("Horalyn Time Tracker"));
    // Not running: nothing to say.
    EXPECT_TRUE(window.Shell->TimerStatus().isEmpty());
}

TEST_F(ShellTest, AboutBoxShowsTheNameAndTheVersionInFourNumbers) {
    QString title, caption, build;
    const ScopedModalHook hook([&](QDialog& dialog) {
        // The static_cast relies on the About box being the only modal dialog that this trigger
        // opens.
        auto& about = static_cast<TAboutForm&>(dialog);
        title = about.windowTitle();
        caption = about.CaptionPanel->caption();
        build = about.BuildLabel->text();
        EXPECT_FALSE(about.CaptionPanel->closeButtonVisible());
        // OK is clicked, and the dialog's resulting code is passed back as its result.
        about.OKButton->click();
        return about.result();
    });
    window.Shell->AboutAction->trigger();
    EXPECT_EQ(title, QStringLiteral("About Horalyn"));
    EXPECT_EQ(caption, QStringLiteral("Horalyn Time Tracker"));
    // The build label must be "Build No. " followed by four dot-separated numbers and nothing
    // else.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Build No\\. \\d+\\.\\d+\\.\\d+\\.\\d+$")).match(build).hasMatch())
        << build.toStdString();
}

// F1 in a window or page opens that window's topic.
TEST_F(ShellTest, F1OpensTheTopicOfTheWindowOrPageItWasPressedIn) {
    // The window is shown so that the F1 key clicks reach its widgets.
    window.show();
    // Sends F1 to the widget, then reads the help window's current page, or an empty string if no
    // help window has been made yet.
    const auto topicAfterF1 = [this](QWidget* widget) {
        QTest::keyClick(widget, Qt::Key_F1);
        THelpWindow* help = window.Shell->Help->Window();
        return help ? help->currentPage() : QString();
    };
    // Topic 5 maps to topic5.html; the project tree takes the main window's topic.
    EXPECT_EQ(topicAfterF1(window.ProjectTree), QStringLiteral("topic5.html"));
    EXPECT_EQ(topicAfterF1(window.TimerPage()->Notes), QStringLiteral("topic50.html"));
    TGlobalOptions& options = *window.GlobalOptions();
    // The options dialog is only built here, not run, and its checkbox still answers F1 with the
    // dialog's topic.
    TOptionsForm form(options, &window);
    EXPECT_EQ(topicAfterF1(form.DBCheckBox1), QStringLiteral("topic22.html"));
    EXPECT_TRUE(window.Shell->Help->Window()->isVisible());
}

TEST(HelpTopics, EveryWindowsTopicHasItsOwnPageAndTheContentsLinkToThem) {
    THelpWindow help;
    using namespace helptopic;
    for (int topic : {kMainWindow,       kClientEditor,          kProjectEditor,
                      kTimesheetEditor,  kAccountEditor,         kVehicleEditor,
                      kPauseDialog,      kInterruptDialog,       kClientList,
                      kProjectList,      kTimesheetList,         kAccountList,
                      kVehicleList,      kCustomTimesheetReport, kOptionsDialog,
                      kProjectSelection, kLookupListEditor,      kTimerPage,
                      kChartsPage,       kImportWindow}) {
        help.ShowTopic(topic);
        EXPECT_FALSE(help.Browser->toPlainText().contains(QStringLiteral("No help for this topic"))) << topic;
        EXPECT_FALSE(help.Browser->documentTitle().isEmpty()) << topic;
    }
    // index.html in the default help folder is the contents page.
    const QByteArray contents = readFile(THelpWindow::defaultFolder() + QStringLiteral("/index.html"));
    ASSERT_FALSE(contents.isEmpty());
    // The capture stops at a quote or a #, so a link's anchor is dropped and only the file is
    // checked.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    int links = 0;
    for (const auto& match : link.globalMatch(QString::fromUtf8(contents))) {
        ++links;
        EXPECT_TRUE(QFileInfo::exists(THelpWindow::defaultFolder() + QLatin1Char('/') + match.captured(1)))
            << match.captured(1).toStdString();
    }
    // At least 18 links must be found, so a contents page that had lost its links would fail here.
    EXPECT_GE(links, 18);
}

TEST(HelpTopics, MissingPageSaysSoAndBackAndForwardWork) {
    TempFolder folder;
    writeFile(
        folder.file(QStringLiteral("index.html")),
        "<html><head><title>Contents</title></head><body><a href=\"topic5.html\">Main</a></body></html>");
    writeFile(folder.file(QStringLiteral("topic5.html")),
              "<html><head><title>Main</title></head><body>Main window</body></html>");
    THelpWindow help(folder.path());
    help.ShowContents();
    help.ShowTopic(5);
    help.ShowTopic(77);
    EXPECT_TRUE(help.Browser->toPlainText().contains(QStringLiteral("No help for this topic")));
    // History now runs index, topic5, then the missing page; Back steps from the missing page to
    // topic5.
    ASSERT_TRUE(help.BackAction->isEnabled());
    help.BackAction->trigger();
    EXPECT_EQ(help.currentPage(), QStringLiteral("topic5.html"));
    EXPECT_TRUE(help.Browser->toPlainText().contains(QStringLiteral("Main window")));
    help.BackAction->trigger();
    EXPECT_EQ(help.currentPage(), QStringLiteral("index.html"));
    // At the start of the history Back is disabled, while Forward still leads to topic5.
    EXPECT_FALSE(help.BackAction->isEnabled());
    help.ForwardAction->trigger();
    EXPECT_EQ(help.currentPage(), QStringLiteral("topic5.html"));
    help.ContentsAction->trigger();
    EXPECT_EQ(help.currentPage(), QStringLiteral("index.html"));
}

TEST(HelpTopics, TopicIsTheNearestWindowsOrPagesOwn) {
    QWidget top;
    top.setProperty("helpContext", 5);
    QWidget page(&top);
    page.setProperty("helpContext", 50);
    QWidget inPage(&page);
    QWidget beside(&top);
    QWidget loose;
    // TopicOf takes the helpContext of the nearest widget, counting the widget itself and its
    // parents: inPage gets page's 50, beside gets top's 5, and loose, which has none, gets 0.
    EXPECT_EQ(THelpRouter::TopicOf(&inPage), 50);
    EXPECT_EQ(THelpRouter::TopicOf(&beside), 5);
    EXPECT_EQ(THelpRouter::TopicOf(&loose), 0);
}

TEST(ShellTimerStatus, NamesTheRunningProjectAndTheTimeWorkedSoFar) {
    ManualClock clock(datetime::encode(2024, 3, 5, 9, 0));
    const ScopedClock installedClock(clock);
    TempFolder program;
    ScriptedPrompter prompter;
    QDir().mkpath(program.file(QStringLiteral("Data")));
    QString project;
    {
        TdmData seed;
        seed.DataModuleCreate(program.file(QStringLiteral("Data")));
        const QString client = rows::addClient(seed, QStringLiteral("Acme"));
        project = rows::addProject(seed, client, QStringLiteral("Website"));
    }
    TdmData data;
    TMainForm window(program.path(), data);
    // Selecting the project in the tree and triggering Select gives the timer page a project to
    // start on.
    ASSERT_TRUE(window.ProjectTree->selectKey(project));
    window.ProjectTree->SelectAction->trigger();
    window.TimerPage()->StartAction->trigger();
    ASSERT_TRUE(window.TimerPage()->isRunning());

    // Between two refresh ticks: the hint counts to the minute of now, not of the last tick.
    clock.advanceMinutes(65.5);
    // 65.5 minutes shows as 1:05, whole minutes only.
    EXPECT_EQ(window.Shell->TimerStatus(), QStringLiteral("Website, 1:05 worked"));
    window.Shell->Tray->UpdateHint();
    EXPECT_EQ(window.Shell->Tray->JvTrayIcon1->toolTip(),
              QStringLiteral("Horalyn Time Tracker\nWebsite, 1:05 worked"));

    window.TimerPage()->StopAction->trigger();
    // Once stopped, the timer status is empty again, so the hint falls back to the name alone.
    EXPECT_TRUE(window.Shell->TimerStatus().isEmpty());
}
