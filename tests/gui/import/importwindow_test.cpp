// The import window driven as a user would: a file read and recognised, its mapping shown and
// changed, the preview and the import. (A cancelled write is the core's test: here the job would
// race the click.)
#include "core/data/datamodule.h"
#include "gui/export/exportprogress.h"
#include "gui/import/importwindow.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The samples folder comes from the compile-time macro HORALYN_IMPORT_SAMPLES.
QString sample(const char* name) {
    return QStringLiteral(HORALYN_IMPORT_SAMPLES "/") + QLatin1String(name);
}

// Lets each progress window run its job to the end.
struct ProgressScript {
    // Waits for a progress window to finish on its own and returns its result; any other dialog
    // fails the test. The visibility check avoids an endless wait on a window that already
    // finished.
    int operator()(QDialog& dialog) {
        if (qobject_cast<ExportProgressDialog*>(&dialog)) {
            QEventLoop loop;
            QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
            if (dialog.isVisible())
                loop.exec();
            return dialog.result();
        }
        ADD_FAILURE() << "unexpected window " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }
};

// Column 2 of a mapping row holds the field combo box; qobject_cast gives null if the cell holds
// anything else.
QComboBox* fieldBox(const ImportWindow& window, int row) {
    return qobject_cast<QComboBox*>(window.mappingTable()->cellWidget(row, 2));
}

// modal is declared after script, so the lambda can refer to the script that is already built.
class ImportWindowTest : public ::testing::Test {
protected:
    TestDatabase db;
    ScriptedPrompter prompter;
    ProgressScript script;
    ModalScope modal{[this](QDialog& dialog) { return script(dialog); }};
};

TEST_F(ImportWindowTest, ReadsMapsPreviewsAndImports) {
    rows::addClient(db.data, QStringLiteral("Acme Corp"));
    ImportWindow window(db.data);
    // Nothing can be previewed before a file is read.
    EXPECT_FALSE(window.previewButton()->isEnabled());
    window.openFile(sample("toggl.csv"));
    EXPECT_TRUE(window.formatLabel()->text().startsWith(
        QStringLiteral("Format: Toggl Track detailed report (CSV). Encoding: UTF-8. Rows: 3.")));
    // Row 3's source name is Project and it is recognised as the Project field; row 0 is left
    // unmapped.
    ASSERT_EQ(window.mappingTable()->rowCount(), 14);
    EXPECT_EQ(window.mappingTable()->item(3, 0)->text(), QStringLiteral("Project"));
    EXPECT_EQ(fieldBox(window, 3)->currentText(), QStringLiteral("Project"));
    EXPECT_EQ(fieldBox(window, 0)->currentText(), QStringLiteral("(not imported)"));
    // ISO dates leave nothing to choose.
    EXPECT_FALSE(window.dateOrderBox()->isEnabled());

    // Without a project the import cannot go on, and the window says why.
    fieldBox(window, 3)->setCurrentIndex(0);
    // Index 0 is "(not imported)", so unmapping Project names it as missing and disables preview.
    EXPECT_EQ(window.missingLabel()->text(), QStringLiteral("Map these before importing: Project."));
    EXPECT_FALSE(window.previewButton()->isEnabled());
    // Choosing the field again by its text empties the missing list.
    fieldBox(window, 3)->setCurrentIndex(fieldBox(window, 3)->findText(QStringLiteral("Project")));
    EXPECT_TRUE(window.missingLabel()->text().isEmpty());

    // preview() reports success; the preview holds the file's three rows.
    ASSERT_TRUE(window.preview());
    EXPECT_EQ(window.previewView()->model()->rowCount(), 3);
    // The first preview row's vertical header is 2, not 1.
    EXPECT_EQ(window.previewView()->model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 2);
    EXPECT_TRUE(window.summaryLabel()->text().startsWith(
        QStringLiteral("Timesheets to add: 3    Clients to create: 0    Projects to create: 2")));
    EXPECT_TRUE(window.detailsText()->toPlainText().contains(
        QStringLiteral("New projects: Acme Corp / Website Redesign, Acme Corp / Website Redesign / Design")));
    EXPECT_TRUE(window.importButton()->isEnabled());
    // A changed setting asks for a new preview first.
    window.fileRateBox()->setChecked(false);
    // Unchecking the rate option disables import until another preview is made.
    EXPECT_FALSE(window.importButton()->isEnabled());
    ASSERT_TRUE(window.preview());

    // One client already existed and none is created; two projects and three timesheets are added.
    ASSERT_TRUE(window.importPlan());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 1);
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Project")), 2);
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Timesheet")), 3);
    EXPECT_EQ(window.outcomeText(),
              QStringLiteral(
                  "Timesheets imported: 3; clients created: 0; projects created: 2; duplicates skipped: 0."));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ImportWindowTest, AFileWithoutClientsNeedsOneChosen) {
    const QString acme = rows::addClient(db.data, QStringLiteral("Acme Corp"));
    ImportWindow window(db.data);
    window.openFile(sample("hamster.tsv"));
    // The file has no client column, so the client must be chosen in the window.
    EXPECT_EQ(window.missingLabel()->text(), QStringLiteral("Map these before importing: Client."));
    // Choosing an existing client by its key satisfies the mapping and disables the new-client
    // name box.
    window.clientBox()->setCurrentIndex(window.clientBox()->findData(acme));
    EXPECT_TRUE(window.missingLabel()->text().isEmpty());
    EXPECT_FALSE(window.newClientEdit()->isEnabled());
    ASSERT_TRUE(window.preview());
    // The summary counts one duplicate, found within the file itself.
    EXPECT_TRUE(
        window.summaryLabel()->text().contains(QStringLiteral("Duplicates skipped: 1 (1 within the file")));
}

TEST_F(ImportWindowTest, AmbiguousDatesOfferTheChoiceAndLatin1IsSaid) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("latin1.csv"));
    writeFile(
        path,
        QString::fromUtf8("Client,Project,Date,Start,End\r\nCafé,Büro,03/04/2024,9:00,10:00\r\n").toLatin1());
    ImportWindow window(db.data);
    window.openFile(path);
    EXPECT_TRUE(window.formatLabel()->text().contains(
        QStringLiteral("The file is not valid UTF-8; it was read as Latin-1.")));
    EXPECT_TRUE(window.dateOrderBox()->isEnabled());
    // The project value read from the file is shown decoded, with its ü intact.
    EXPECT_EQ(window.mappingTable()->item(1, 1)->text(), QStringLiteral("Büro"));
}

TEST_F(ImportWindowTest, ABrokenFileIsShownAsAnErrorAndKeepsTheWindowEmpty) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("broken.json"));
    // A JSON object where a list of entries is expected.
    writeFile(path, "{\"not\": \"a list\"}");
    ImportWindow window(db.data);
    window.openFile(path);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.front(),
              QStringLiteral(
                  "Cannot import \"broken.json\": The JSON file is not a list of time entries (an array)."));
    // After the error no table is kept and preview stays disabled.
    EXPECT_EQ(window.table(), nullptr);
    EXPECT_FALSE(window.previewButton()->isEnabled());
}

} // namespace
