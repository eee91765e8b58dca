/*
 * Runs a list export from start to end. ExportList asks for a format in ExportDialog, then either
 * copies to the clipboard or picks a file target: a generated name in the view-only temporary
 * folder, or one from a save dialog. The work itself runs through RunExport, and only a written
 * file is then remembered and opened. The opener is a replaceable static function that
 * ScopedFileOpener swaps for its lifetime. ViewOnlyExports holders form a stack through a static
 * pointer to the innermost one, and remember() adds files to that holder.
 */
#include "exportlist.h"

#include "core/export/exporter.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/export/exportdialog.h"
#include "gui/export/exportprogress.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>
#include <utility>

namespace {

// A function-local static, set to the desktop opener on first use; ScopedFileOpener exchanges it.
FileOpener& installedOpener() {
    static FileOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// Asks where to save; empty when the user cancelled.
QString askTarget(QWidget* parent, ExportFormat format, const QString& startFolder) {
    QFileDialog dialog(parent, QCoreApplication::translate("ExportList", "Save Data to File"), startFolder);
    dialog.setObjectName(QStringLiteral("SaveDataDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Our own dialog, so that tests can answer it and the overwrite question goes through the prompter.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The save dialog lists the file types in an order of its own, not the export window's.
    constexpr ExportFormat kFilterOrder[] = {ExportFormat::Html,     ExportFormat::Excel, ExportFormat::Word,
                                             ExportFormat::Text,     ExportFormat::Csv,   ExportFormat::Tsv,
                                             ExportFormat::RichText, ExportFormat::Dif,   ExportFormat::Sylk};
    QStringList filters;
    for (const ExportFormat each : kFilterOrder)
        filters << formatFilter(each);
    dialog.setNameFilters(filters);
    // formatFilter must give the same string here as in the list above for the selection to match.
    dialog.selectNameFilter(formatFilter(format));
    // Appended when the typed name has no suffix.
    dialog.setDefaultSuffix(QString::fromLatin1(formatInfo(format).suffix));
    // Answering No to the replace question shows the dialog again; cancelling, or accepting with
    // no file selected, returns an empty path.
    for (;;) {
        if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString path = dialog.selectedFiles().constFirst();
        // The prompter is asked only when the file already exists.
        if (!QFileInfo::exists(path) ||
            Prompter::current().ask(
                QCoreApplication::translate("ExportList", "%1 already exists.\nDo you want to replace it?")
                    .arg(QDir::toNativeSeparators(path))) == Prompter::Answer::Yes)
            return path;
    }
}

// A new file name in the view-only folder, after the list's title.
QString viewOnlyTarget(const QString& title, ExportFormat format) {
    QString base = title;
    // Every character that is not a word character, hyphen or space becomes an underscore, so
    // "Q1/Q2: Jobs" gives "Q1_Q2_ Jobs".
    base.replace(QRegularExpression(QStringLiteral("[^\\w\\- ]")), QStringLiteral("_"));
    // A title of only spaces or only removed characters still gives a name.
    if (base.trimmed().isEmpty())
        base = QStringLiteral("Export");
    // The stamp goes down to milliseconds, so repeated exports of the same list get different
    // names.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // viewOnlyFolder() already ends with a slash.
    return viewOnlyFolder() + base.trimmed() + QLatin1Char(' ') + stamp + QLatin1Char('.') +
           QString::fromLatin1(formatInfo(format).suffix);
}

void copyToClipboard(QWidget* parent, RowSource& rows, const ExportOptions& options) {
    ClipboardContent content;
    const ExportOutcome outcome = RunExport(parent, rows.rowCount(), [&](const ExportProgress& progress) {
        return exportToClipboard(rows, options, content, progress);
    });
    // Any outcome but Written leaves the clipboard as it was and shows no message.
    if (outcome != ExportOutcome::Written)
        return;
    auto* mime = new QMimeData;
    mime->setText(content.text);
    mime->setHtml(content.html);
    // The clipboard takes ownership of the mime data, which offers both plain text and HTML.
    QGuiApplication::clipboard()->setMimeData(mime);
    Prompter::current().inform(
        QCoreApplication::translate("ExportList", "Data successfully copied to the clipboard."));
}

} // namespace

void ExportList(QWidget* parent, RowSource& rows, const ExportListSettings& settings) {
    try {
        ExportDialog dialog(parent);
        if (ExecModal(dialog) != QDialog::Accepted)
            return;
        const ExportChoice choice = dialog.choice();
        ExportOptions options;
        options.format = choice.format;
        options.title = settings.title;
        options.created = settings.now;
        // The clipboard path ignores the View only setting.
        if (choice.format == ExportFormat::Clipboard) {
            copyToClipboard(parent, rows, options);
            return;
        }
        QString target;
        if (choice.viewOnly) {
            // mkpath also succeeds when the folder exists; failure ends the export with an error.
            if (!QDir().mkpath(viewOnlyFolder()))
                throw HoralynError(QCoreApplication::translate("ExportList", "Cannot create the folder %1.")
                                       .arg(QDir::toNativeSeparators(viewOnlyFolder())));
            target = viewOnlyTarget(settings.title, choice.format);
        } else {
            target = askTarget(parent, choice.format, settings.startFolder);
            if (target.isEmpty())
                return;
        }
        // RunExport throws the export's error again on this thread, where the handler below
        // reports it.
        const ExportOutcome outcome = RunExport(parent, rows.rowCount(), [&](const ExportProgress& progress) {
            return exportToFile(rows, options, target, progress);
        });
        // Only written view-only files are registered for removal; files saved where the user
        // chose are kept.
        if (outcome == ExportOutcome::Written && choice.viewOnly)
            ViewOnlyExports::remember(target);
        // The opener is called only after a successful write; when it fails the file stays
        // registered and the user is warned.
        if (outcome == ExportOutcome::Written && choice.viewOnly &&
            !installedOpener()(QUrl::fromLocalFile(target)))
            Prompter::current().warn(
                QCoreApplication::translate("ExportList", "No program is set up to open %1.")
                    .arg(QDir::toNativeSeparators(target)));
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

QString viewOnlyFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
               .filePath(QStringLiteral("horalyn-export")) +
           QLatin1Char('/');
}

namespace {
// Points to the innermost living holder, or null when there is none.
ViewOnlyExports*& currentViewOnlyExports() {
    static ViewOnlyExports* current = nullptr;
    return current;
}
} // namespace

// Pushes this holder: the previous innermost is saved and this becomes current, so holders must be
// destroyed in reverse order of creation.
ViewOnlyExports::ViewOnlyExports() : previous_(std::exchange(currentViewOnlyExports(), this)) {}

// Pops first, then deletes the files; a failed removal is logged rather than thrown from the
// destructor.
ViewOnlyExports::~ViewOnlyExports() {
    currentViewOnlyExports() = previous_;
    for (const QString& path : std::as_const(files_))
        if (QFileInfo::exists(path) && !QFile::remove(path))
            qCWarning(lcExport) << "Cannot remove the viewed export" << path;
}

// Without a living holder the path is dropped and the file stays on disk.
void ViewOnlyExports::remember(const QString& path) {
    if (ViewOnlyExports* holder = currentViewOnlyExports())
        holder->files_ << path;
}

// Same swap pattern as ViewOnlyExports: the previous opener is kept and put back in the
// destructor.
ScopedFileOpener::ScopedFileOpener(FileOpener opener)
    : previous_(std::exchange(installedOpener(), std::move(opener))) {}

ScopedFileOpener::~ScopedFileOpener() {
    installedOpener() = std::move(previous_);
}
