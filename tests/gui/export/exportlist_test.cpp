// The export window and the export command, headless: the window's choices, the save dialog, the
// progress window's Cancel, the clipboard, "View only" and the errors a page must survive.
#include "../../core/export/exportfixture.h"
#include "core/export/exporter.h"
#include "core/types/userformats.h"
#include "gui/export/exportdialog.h"
#include "gui/export/exportlist.h"
#include "gui/export/exportprogress.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Lets a progress window run until its export is over.
int waitForEnd(QDialog& dialog) {
    // The loop ends on the dialog's finished signal. It runs only while the dialog is visible,
    // because a dialog that already finished will not signal again and exec would never return.
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    if (dialog.isVisible())
        loop.exec();
    return dialog.result();
}

// Rows that take their time, so a Cancel comes while they are written.
class SlowRows : public RowSource {
public:
    // Delegates columns and rows to an in-memory source and only adds a delay to each row.
    explicit SlowRows(int count) : rows_(exportfixture::plainRows(count)) {}
    QList<ListColumn> columns() const override { return rows_->columns(); }
    qint64 rowCount() const override { return rows_->rowCount(); }
    bool next(QList<FieldValue>& values) override {
        // 200 microseconds per row: 5000 rows take at least a second, so a Cancel arrives while
        // rows are still being written.
        QThread::usleep(200);
        return rows_->next(values);
    }

private:
    std::unique_ptr<MemoryRowSource> rows_;
};

// Answers each window of an export by script: the export window's choice, the save dialog's file.
struct ExportScript {
    ExportScript(ExportChoice choice_, QStringList files_) : choice(choice_), files(std::move(files_)) {}

    ExportChoice choice;
    QStringList files; // one per showing of the save dialog; none left: cancelled
    bool cancelProgress = false;
    // The objectName of each window in the order shown, compared with the expected sequence of
    // windows.
    QStringList shown;
    QString saveTitle, saveFolder, saveFilter;
    QStringList saveFilters;

    // Picks the answer by the dialog's type through qobject_cast. The export window and the save
    // dialog are answered without being executed; the progress window is left to run or cancelled.
    int operator()(QDialog& dialog) {
        shown << dialog.objectName();
        if (auto* window = qobject_cast<ExportDialog*>(&dialog)) {
            // Only the scripted format and "view only" choice reach ExportList, whatever the
            // window preselected.
            window->setChoice(choice);
            return QDialog::Accepted;
        }
        // The save dialog's title, start folder and filters are recorded before it is answered, so
        // tests can check what it offered.
        if (auto* save = qobject_cast<QFileDialog*>(&dialog)) {
            saveTitle = save->windowTitle();
            saveFolder = save->directory().absolutePath();
            saveFilter = save->selectedNameFilter();
            saveFilters = save->nameFilters();
            // An empty list answers Rejected. For example, the replace test gives one file, so a
            // second showing of the save dialog is treated as cancelled.
            if (files.isEmpty())
                return QDialog::Rejected;
            save->selectFile(files.takeFirst());
            return QDialog::Accepted;
        }
        // Clicking Cancel goes through the button's own handler, as a user's click would, before
        // the window is reported Rejected.
        if (auto* progress = qobject_cast<ExportProgressDialog*>(&dialog)) {
            if (cancelProgress) {
                progress->cancelButton()->click();
                return QDialog::Rejected;
            }
            return waitForEnd(dialog);
        }
        // Any window the script does not know fails the test instead of hanging it.
        ADD_FAILURE() << "unexpected window " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }
};

// Members are built in declaration order, so folder exists before settings reads folder.path() for
// its start folder.
class ExportListTest : public ::testing::Test {
protected:
    ScopedUserFormats formats{UserFormats::fixed()};
    ScriptedPrompter prompter;
    TempFolder folder;
    QList<QUrl> opened;
    // Files the export asks to open are recorded instead of opened, and each request reports
    // success.
    ScopedFileOpener opener{[this](const QUrl& url) {
        opened << url;
        return true;
    }};
    ExportListSettings settings{QStringLiteral("List Clients"), folder.path(),
                                datetime::encode(2026, 12, 13)};

    // The hook is installed only for this one export. ExportList runs with no parent window and
    // shows each dialog through the hook.
    void run(ExportScript& script, RowSource& rows) {
        ScopedModalHook hook([&script](QDialog& dialog) { return script(dialog); });
        ExportList(nullptr, rows, settings);
    }
};

TEST(ExportDialog, OffersTheTenFormatsWithExcelAndViewOnlyPreselected) {
    ExportDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Exporting Data..."));
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), QStringLiteral(" E&xport Formats: "));
    QStringList names;
    for (int i = 0; i < dialog.formatList()->count(); ++i)
        names << dialog.formatList()->item(i)->text();
    EXPECT_EQ(names, (QStringList{"HTML", "Microsoft Word", "Microsoft Excel", "Text", "Rich Text",
                                  "Comma-Separated Text", "Tab-Separated Text", "Data Interchange Format",
                                  "SYLK Format", "Clipboard"}));
    EXPECT_EQ(dialog.formatList()->currentItem()->text(), QStringLiteral("Microsoft Excel"));
    EXPECT_EQ(dialog.viewOnlyButton()->text(), QStringLiteral("&View only"));
    EXPECT_TRUE(dialog.viewOnlyButton()->isChecked());
    EXPECT_EQ(dialog.toFileButton()->text(), QStringLiteral("Export to File"));
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text();
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Cancel", "&Export"}));

    // The list's rows follow ExportFormat's order, so an enum value cast to int is the row of that
    // format.
    dialog.formatList()->setCurrentRow(static_cast<int>(ExportFormat::Clipboard));
    EXPECT_FALSE(dialog.viewOnlyButton()->isEnabled());
    dialog.formatList()->setCurrentRow(static_cast<int>(ExportFormat::Csv));
    EXPECT_TRUE(dialog.toFileButton()->isEnabled());
}

TEST_F(ExportListTest, ExportToFileAsksWhereStartingInTheProgramFolder) {
    const QString path = folder.file(QStringLiteral("clients.csv"));
    ExportScript script{{ExportFormat::Csv, false}, {path}};
    auto rows = exportfixture::plainRows(5);
    run(script, *rows);
    EXPECT_EQ(script.shown, (QStringList{"ExportDialog", "SaveDataDialog", "ExportProgressDialog"}));
    EXPECT_EQ(script.saveTitle, QStringLiteral("Save Data to File"));
    // absolutePath() has no trailing slash while the temporary folder's path ends in one.
    EXPECT_EQ(script.saveFolder + QLatin1Char('/'), folder.path());
    EXPECT_EQ(script.saveFilter, QStringLiteral("CSV (Comma delimited) (*.csv)"));
    EXPECT_EQ(
        script.saveFilters,
        (QStringList{"HTML Documents (*.html)", "Excel Files (*.xlsx)", "Word Documents (*.docx)",
                     "Text Files (*.txt)", "CSV (Comma delimited) (*.csv)", "Text (Tab delimited) (*.tsv)",
                     "Rich Text Format (*.rtf)", "Data Interchange Format (*.dif)", "SYLK Files (*.slk)"}));
    // Five rows plus the header line, each ended by CRLF, give 6.
    EXPECT_EQ(QString::fromUtf8(readFile(path)).count(QStringLiteral("\r\n")), 6);
    // Exporting to a file opens nothing afterwards.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExportListTest, ReplacingAFileIsAskedAndNoKeepsIt) {
    const QString path = folder.file(QStringLiteral("clients.csv"));
    writeFile(path, "kept");
    ExportScript script{{ExportFormat::Csv, false}, {path}};
    // Answering No to the replace question shows the save dialog again; with no file left in the
    // script, that showing is rejected.
    prompter.answer(Prompter::Answer::No); // then the save dialog is cancelled
    auto rows = exportfixture::plainRows(5);
    run(script, *rows);
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(script.shown, (QStringList{"ExportDialog", "SaveDataDialog", "SaveDataDialog"}));
    EXPECT_EQ(readFile(path), QByteArray("kept"));
}

TEST_F(ExportListTest, ViewOnlyWritesATemporaryFileOpensItAndRemovesItWhenTheProgramEnds) {
    QStringList paths;
    {
        // ViewOnlyExports is held for the block as the program holds it for its run; leaving the
        // block is the program's end.
        const ViewOnlyExports program; // as the program holds it for its run
        for (const ExportFormat format : {ExportFormat::Html, ExportFormat::Csv}) {
            ExportScript script{{format, true}, {}};
            auto rows = exportfixture::plainRows(5);
            run(script, *rows);
        }
        // One view-only export per format gives two opened URLs.
        ASSERT_EQ(opened.size(), 2);
        for (const QUrl& url : std::as_const(opened))
            paths << url.toLocalFile();
        EXPECT_TRUE(paths.first().startsWith(viewOnlyFolder()));
        EXPECT_TRUE(paths.first().endsWith(QStringLiteral(".html")));
        EXPECT_TRUE(QString::fromUtf8(readFile(paths.first())).contains(QStringLiteral("Client 4")));
        EXPECT_TRUE(QFile::exists(paths.last()));
    }
    // Once the holder is destroyed, neither temporary file remains.
    for (const QString& path : std::as_const(paths))
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

// A clipboard export writes the text and HTML forms and reports success through an information
// prompt.
TEST_F(ExportListTest, ClipboardGetsTextAndHtmlAndSaysSo) {
    ExportScript script{{ExportFormat::Clipboard, true}, {}};
    auto rows = exportfixture::plainRows(3);
    run(script, *rows);
    EXPECT_EQ(prompter.informations,
              QStringList{QStringLiteral("Data successfully copied to the clipboard.")});
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The text form is tab-separated and starts with the header row.
    EXPECT_TRUE(mime->text().startsWith(QStringLiteral("Name\tStart Date\t")));
    EXPECT_TRUE(mime->html().contains(QStringLiteral("<td>Client 2</td>")));
}

TEST_F(ExportListTest, CancelInTheProgressWindowLeavesNoFile) {
    const QString path = folder.file(QStringLiteral("clients.xlsx"));
    ExportScript script{{ExportFormat::Excel, false}, {path}};
    script.cancelProgress = true;
    // Slow rows keep the export running long enough for the Cancel to interrupt it.
    SlowRows rows(5000);
    run(script, rows);
    EXPECT_FALSE(QFile::exists(path));
    // Hidden files are counted too, so a partial temporary file left behind would also fail the
    // check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ExportListTest, UnwritableTargetIsReportedAndLeavesNoFile) {
    const QString locked = folder.file(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // The folder is made read-only (0555) so creating the target inside it must fail.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    PermissionChecksEnforced enforced;
    // Where the process can still create files there, as a superuser can, the failure cannot
    // happen and the test is skipped.
    if (canCreateFileIn(locked))
        GTEST_SKIP() << "permission checks cannot be enforced here";
    const QString path = locked + QStringLiteral("/clients.docx");
    ExportScript script{{ExportFormat::Word, false}, {path}};
    auto rows = exportfixture::plainRows(5);
    run(script, *rows);
    // Exactly one error is reported, it names the target path, and the folder stays empty.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains(path)) << prompter.errors.first().toStdString();
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
