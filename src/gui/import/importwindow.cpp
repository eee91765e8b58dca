/*
 * Runs the import window as a chain of steps: openFile reads a file into a SourceTable, showTable
 * turns each source column into a mapping row with a field combo, settings gathers the controls
 * into ImportSettings, preview plans the import against a database reader, and importPlan writes
 * the held plan. Each heavy step goes through runJob, which runs the work behind an
 * ExportProgressDialog whose Cancel sets a flag the work can read. Any change to a setting drops
 * the plan in settingsChanged, so Import is only enabled after a Preview made with the current
 * settings. The table and plan are shared pointers so the job lambdas can capture them by value.
 */
#include "gui/import/importwindow.h"

#include "core/data/datamodule.h"
#include "core/data/projecthierarchy.h"
#include "core/import/importformats.h"
#include "core/import/importwrite.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "gui/common/helptopics.h"
#include "gui/common/job.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/export/exportprogress.h"
#include "gui/import/importpreview.h"
#include "gui/tree/projecttreeform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <SQLiteCpp/Database.h>

namespace {

// The choices every mapping combo offers, in this order; a suggested field that is not in this
// list is not found by findData, and its box is left with no current item.
constexpr ImportField kFields[] = {ImportField::Ignore,     ImportField::Client,    ImportField::Project,
                                   ImportField::SubProject, ImportField::Date,      ImportField::Start,
                                   ImportField::EndDate,    ImportField::End,       ImportField::Duration,
                                   ImportField::Pause,      ImportField::Interrupt, ImportField::Rate,
                                   ImportField::Billable,   ImportField::Notes};

} // namespace

// Builds the widgets top to bottom; the signal connections come after every widget exists because
// settingsChanged touches most of them, and fillClients runs after them, so adding its first item
// already calls settingsChanged once before the explicit call at the end.
ImportWindow::ImportWindow(TdmData& dataModule, QWidget* parent) : QDialog(parent), data_(dataModule) {
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(tr("Import Timesheets"));
    setProperty("helpContext", helptopic::kImportWindow);
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(tr("&File:"), this);
    fileRow->addWidget(fileLabel);
    fileEdit_ = new QLineEdit(this);
    fileEdit_->setReadOnly(true);
    fileRow->addWidget(fileEdit_, 1);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    // The label's shortcut moves focus to Browse, since the path box is read-only and only Browse
    // can change it.
    fileLabel->setBuddy(browse);
    connect(browse, &QPushButton::clicked, this, &ImportWindow::browse);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    formatLabel_ =
        new QLabel(tr("Choose a file written by another tracker or exported from the timesheet list."), this);
    formatLabel_->setWordWrap(true);
    layout->addWidget(formatLabel_);

    auto* middle = new QHBoxLayout;
    auto* mappingBox = new QGroupBox(tr("Columns"), this);
    auto* mappingLayout = new QVBoxLayout(mappingBox);
    // Column 0 holds the file's column name, column 1 its first value, and column 2 a combo box
    // that settings() reads back by row.
    mapping_ = new QTableWidget(0, 3, mappingBox);
    mapping_->setHorizontalHeaderLabels({tr("Column in the file"), tr("First value"), tr("Import as")});
    mapping_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mapping_->verticalHeader()->hide();
    mapping_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mappingLayout->addWidget(mapping_);
    middle->addWidget(mappingBox, 3);

    auto* optionsBox = new QGroupBox(tr("Options"), this);
    auto* form = new QFormLayout(optionsBox);
    auto* clientRow = new QHBoxLayout;
    clientBox_ = new QComboBox(optionsBox);
    clientRow->addWidget(clientBox_, 1);
    auto* pick = new QPushButton(tr("&Tree..."), optionsBox);
    pick->setToolTip(tr("Choose the client in the project tree."));
    connect(pick, &QPushButton::clicked, this, &ImportWindow::pickClient);
    clientRow->addWidget(pick);
    form->addRow(tr("Client of rows without one:"), clientRow);
    newClient_ = new QLineEdit(optionsBox);
    newClient_->setPlaceholderText(tr("or the name of a new client"));
    form->addRow(tr("New client:"), newClient_);
    dateOrder_ = new QComboBox(optionsBox);
    // The item data is the enum as an int; settings() casts it back, and showTable selects an item
    // by it with findData.
    dateOrder_->addItem(tr("Day first (31/12/2024)"), static_cast<int>(DateOrder::DayFirst));
    dateOrder_->addItem(tr("Month first (12/31/2024)"), static_cast<int>(DateOrder::MonthFirst));
    form->addRow(tr("Dates such as 03/04/2024:"), dateOrder_);
    durations_ = new QComboBox(optionsBox);
    durations_->addItem(tr("Hours (1.5)"), static_cast<int>(DurationNumbers::Hours));
    durations_->addItem(tr("Minutes (90)"), static_cast<int>(DurationNumbers::Minutes));
    form->addRow(tr("Durations without a colon:"), durations_);
    fileRate_ = new QCheckBox(tr("Take the file's rate where a row has one"), optionsBox);
    fileRate_->setChecked(true);
    form->addRow(fileRate_);
    auto* rateNote =
        new QLabel(tr("Other rows take the project's rate, else the client's default rate, as the "
                      "timer does. The amount is the rate times the worked hours."),
                   optionsBox);
    rateNote->setWordWrap(true);
    form->addRow(rateNote);
    middle->addWidget(optionsBox, 2);
    layout->addLayout(middle);

    missing_ = new QLabel(this);
    missing_->setObjectName(QStringLiteral("MissingFields"));
    missing_->setStyleSheet(QStringLiteral("color: #b00020;"));
    missing_->setWordWrap(true);
    layout->addWidget(missing_);

    previewButton_ = new QPushButton(tr("&Preview"), this);
    connect(previewButton_, &QPushButton::clicked, this, &ImportWindow::preview);
    summary_ = new QLabel(this);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->addWidget(previewButton_);
    summaryRow->addWidget(summary_, 1);
    layout->addLayout(summaryRow);

    auto* split = new QSplitter(Qt::Vertical, this);
    previewModel_ = new ImportPreviewModel(this);
    previewView_ = new QTableView(split);
    previewView_->setModel(previewModel_);
    previewView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    previewView_->horizontalHeader()->setStretchLastSection(true);
    // Preview rows are the font height plus 6 pixels, so row height follows the font.
    previewView_->verticalHeader()->setDefaultSectionSize(previewView_->fontMetrics().height() + 6);
    details_ = new QPlainTextEdit(split);
    details_->setReadOnly(true);
    details_->setPlaceholderText(tr("New clients and projects, and the rows refused, are listed here."));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto* buttons = new QDialogButtonBox(this);
    // The box's accepted signal is not connected, so clicking Import only runs importPlan, and the
    // window is accepted there only after a write succeeds.
    importButton_ = buttons->addButton(tr("&Import"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Close);
    connect(importButton_, &QPushButton::clicked, this, &ImportWindow::importPlan);
    // The Close button gives the rejected role, which closes the window without importing.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Every option control clears the preview when it changes; the mapping combos are connected
    // one by one in showTable.
    for (QComboBox* box : {clientBox_, dateOrder_, durations_})
        connect(box, &QComboBox::currentIndexChanged, this, &ImportWindow::settingsChanged);
    connect(newClient_, &QLineEdit::textChanged, this, &ImportWindow::settingsChanged);
    connect(fileRate_, &QCheckBox::toggled, this, &ImportWindow::settingsChanged);
    fillClients();
    resize(1100, 720);
    settingsChanged();
}

ImportWindow::~ImportWindow() = default;

// The first item's empty key means no default client; each other item carries the key of one root
// of the project hierarchy. On a read error only that first item remains.
void ImportWindow::fillClients() {
    clientBox_->addItem(tr("(none: the file names the client)"), QString());
    try {
        const std::unique_ptr<ProjectHierarchy> tree = ReadProjectHierarchy(data_);
        for (const auto& root : tree->roots)
            clientBox_->addItem(root->caption, root->object->KeyValue);
    } catch (const HoralynError& error) {
        showError(error.message());
    }
}

void ImportWindow::pickClient() {
    TProjectTree dialog(data_, this);
    dialog.Context = QStringLiteral("Client");
    // Nothing changes when the tree dialog is cancelled or returns an empty pick.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.pick().isEmpty())
        return;
    // A client key that is not in the box leaves the current choice as it was.
    const int index = clientBox_->findData(dialog.pick().clientKey);
    if (index >= 0)
        clientBox_->setCurrentIndex(index);
}

void ImportWindow::browse() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Import Timesheets"), QString(),
        tr("Time tracker files (*.csv *.tsv *.txt *.json *.ics);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

// The read runs as a job with total -1, which openFile passes for a read whose size is not known
// ahead; table_ is replaced only when the read neither failed nor was cancelled, so a failed read
// keeps the previous file and mapping shown.
void ImportWindow::openFile(const QString& path) {
    auto table = std::make_shared<SourceTable>();
    if (!runJob(-1, [table, path](const ImportProgress&) { *table = readImportFile(path); }) || jobCancelled_)
        return;
    table_ = std::move(table);
    fileEdit_->setText(path);
    showTable();
}

// The QSignalBlocker silences only the mapping table's own signals while its rows are rebuilt;
// each new combo is connected after its suggestion is selected, so one settingsChanged call at the
// end replaces one call per row.
void ImportWindow::showTable() {
    const SourceTable& table = *table_;
    QString text = tr("Format: %1. Encoding: %2. Rows: %3.")
                       .arg(importFormatName(table.format), table.encoding,
                            QLocale().toString(qint64(table.rows.size())));
    if (table.readAsLatin1)
        text += QLatin1Char(' ') +
                tr("The file is not valid UTF-8; it was read as Latin-1. Check the accented letters below.");
    formatLabel_->setText(text);
    const QSignalBlocker blocking(mapping_);
    mapping_->setRowCount(static_cast<int>(table.columns.size()));
    for (int row = 0; row < table.columns.size(); ++row) {
        mapping_->setItem(row, 0, new QTableWidgetItem(table.columns.at(row)));
        const QString first = table.rows.empty() ? QString() : table.rows.front().cells.value(row);
        // Only the first line of a multi-line cell is shown: a cell "a\nb" shows "a".
        mapping_->setItem(row, 1, new QTableWidgetItem(first.section(QLatin1Char('\n'), 0, 0)));
        auto* box = new QComboBox(mapping_);
        for (const ImportField field : kFields)
            box->addItem(importFieldName(field), static_cast<int>(field));
        // Columns past the end of the file's suggested mapping start as Ignore.
        const ImportField suggested = static_cast<std::size_t>(row) < table.mapping.size()
                                          ? table.mapping[static_cast<std::size_t>(row)]
                                          : ImportField::Ignore;
        box->setCurrentIndex(box->findData(static_cast<int>(suggested)));
        connect(box, &QComboBox::currentIndexChanged, this, &ImportWindow::settingsChanged);
        mapping_->setCellWidget(row, 2, box);
    }
    durations_->setCurrentIndex(durations_->findData(static_cast<int>(table.durationNumbers)));
    // The file decides the date order where it can; the choice is offered only where it cannot.
    const std::optional<DateOrder> decided = decidedDateOrder(table, table.mapping);
    // Without a decision from the file, the order follows the user's own date format.
    dateOrder_->setCurrentIndex(
        dateOrder_->findData(static_cast<int>(decided.value_or(userDateOrder(UserFormats::current())))));
    // The box stays disabled when the file decides the order, and also when no mapped dates are
    // numeric, because the choice would change nothing then.
    dateOrder_->setEnabled(!decided && hasNumericDates(table, table.mapping));
    settingsChanged();
}

ImportSettings ImportWindow::settings() const {
    ImportSettings settings;
    // Fields are pushed in row order, so entry i of settings.mapping is the field chosen for file
    // column i.
    for (int row = 0; row < mapping_->rowCount(); ++row)
        if (auto* box = qobject_cast<QComboBox*>(mapping_->cellWidget(row, 2)))
            settings.mapping.push_back(static_cast<ImportField>(box->currentData().toInt()));
    settings.dateOrder = static_cast<DateOrder>(dateOrder_->currentData().toInt());
    settings.durationNumbers = static_cast<DurationNumbers>(durations_->currentData().toInt());
    settings.defaultClientKey = clientBox_->currentData().toString();
    // A new client name is only sent when no existing client is chosen, and surrounding spaces are
    // dropped.
    settings.newClientName = settings.defaultClientKey.isEmpty() ? newClient_->text().trimmed() : QString();
    settings.useFileRate = fileRate_->isChecked();
    return settings;
}

void ImportWindow::settingsChanged() {
    // A preview holds only for the settings it was made with.
    plan_.reset();
    previewModel_->setPlan(nullptr);
    summary_->clear();
    details_->clear();
    importButton_->setEnabled(false);
    // The new-client name can only be typed while the "(none)" client is chosen.
    newClient_->setEnabled(clientBox_->currentData().toString().isEmpty());
    // Before any file is read there is nothing to check, so Preview stays off and the
    // missing-fields line is blank.
    if (!table_) {
        previewButton_->setEnabled(false);
        missing_->clear();
        return;
    }
    const QStringList missing = missingImportFields(*table_, settings());
    missing_->setText(missing.isEmpty()
                          ? QString()
                          : tr("Map these before importing: %1.").arg(missing.join(QStringLiteral(", "))));
    // Preview is enabled only when no required field is left unmapped.
    previewButton_->setEnabled(missing.isEmpty());
}

// The missing-fields check is repeated because preview is public and can be called without the
// button. The settings and user formats are copied before the job starts, and the job opens its
// own reader from the main database.
bool ImportWindow::preview() {
    if (!table_ || !missingImportFields(*table_, settings()).isEmpty())
        return false;
    auto plan = std::make_shared<ImportPlan>();
    const std::shared_ptr<const SourceTable> table = table_;
    const ImportSettings chosen = settings();
    const UserFormats formats = UserFormats::current();
    TDatabase& database = data_.MainDB;
    if (!runJob(static_cast<qint64>(table->rows.size()),
                [plan, table, chosen, formats, &database](const ImportProgress& progress) {
                    const std::unique_ptr<SQLite::Database> reader = database.openReader();
                    *plan = planImport(*reader, *table, chosen, formats, progress);
                }) ||
        jobCancelled_ || plan->cancelled)
        return false;
    plan_ = plan;
    previewModel_->setPlan(plan_);
    previewView_->resizeColumnsToContents();
    summary_->setText(importSummary(*plan_));
    details_->setPlainText(importDetails(*plan_));
    // A plan with no timesheets to add cannot be imported, though its summary and refused rows are
    // still shown.
    importButton_->setEnabled(!plan_->timesheets.empty());
    return true;
}

bool ImportWindow::importPlan() {
    if (!plan_ || plan_->timesheets.empty())
        return false;
    const std::shared_ptr<ImportPlan> plan = plan_;
    // The time is taken once, before the job, and the same value is given to writeImport for the
    // whole import.
    const TDateTime now = Now();
    bool written = false;
    TdmData& dataModule = data_;
    // A Cancel that came after the commit does not undo it: what was written is reported.
    if (!runJob(static_cast<qint64>(plan->timesheets.size()),
                [plan, now, &dataModule, &written](const ImportProgress& progress) {
                    written = writeImport(dataModule, *plan, now, progress);
                }) ||
        !written)
        return false;
    // The counts come from the plan that was written; the duplicates figure adds the ones repeated
    // inside the file to the ones already stored.
    outcome_ =
        tr("Timesheets imported: %1; clients created: %2; projects created: %3; duplicates skipped: %4.")
            .arg(QLocale().toString(qint64(plan->timesheets.size())))
            .arg(plan->newClientNames().size())
            .arg(plan->newProjectNames().size())
            .arg(plan->duplicatesInFile + plan->duplicatesStored);
    accept();
    return true;
}

// work is captured by reference in the Job; that is only valid because job.exec runs and finishes
// inside this call.
bool ImportWindow::runJob(qint64 total, const std::function<void(const ImportProgress&)>& work) {
    ExportProgressDialog progressWindow(total, this);
    progressWindow.setWindowTitle(tr("Importing..."));
    Job job([&work](JobControl& control) {
        ImportProgress progress;
        // The work checks Cancel through the job's own cancel flag and reports its progress
        // through the job, which forwards each update to the dialog as rows written.
        progress.cancel = &control.cancelFlag();
        progress.report = [&control](qint64 done) { control.setProgress(done); };
        work(progress);
    });
    QObject::connect(&job, &Job::progressChanged, &progressWindow, &ExportProgressDialog::setRowsWritten);
    // Cancel in the progress window rejects it, and that asks the job to cancel.
    QObject::connect(&progressWindow, &QDialog::rejected, &job, &Job::cancel);
    try {
        job.exec(progressWindow);
    } catch (const HoralynError& error) {
        showError(error.message());
        return false;
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
        return false;
    }
    // jobCancelled_ is only updated on this path; when exec throws it keeps its earlier value, so
    // callers test the return value first.
    jobCancelled_ = job.wasCancelled();
    return true;
}

void ImportWindow::showError(const QString& text) {
    Prompter::current().error(text);
}

// Returns an empty text when the window is closed without a successful import.
QString ImportTimesheets(TdmData& data, QWidget* parent) {
    ImportWindow window(data, parent);
    if (ExecModal(window) != QDialog::Accepted)
        return {};
    return window.outcomeText();
}
