/*
 * Runs a list's exports. writeRows drives any TableWriter through begin, one row() per row read,
 * and end. exportToFile chooses a writer from the format, writes into a PartialFolder beside the
 * target and renames the finished file over the target. exportToClipboard sends the same rows to a
 * tab-separated writer and an HTML fragment writer, both writing to memory. Errors raised while
 * writing a file are rethrown with its path, and each progress report also counts as a file
 * operation step.
 */
#include "exporter.h"

#include "core/export/docxexport.h"
#include "core/export/exportfiles.h"
#include "core/export/markupwriters.h"
#include "core/export/sheetwriters.h"
#include "core/export/textwriters.h"
#include "core/export/xlsxexport.h"
#include "core/maintenance/fileoperations.h"
#include "core/types/error.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// For example, 1300 rows report 512 and 1024 along the way, then 1300 at the end.
constexpr qint64 kProgressEvery = 512;

QString cannotWrite(const QString& path, const QString& reason) {
    return QCoreApplication::translate("Export", "Cannot export to %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Only the formats written as a stream of text get a writer here. Word, Excel and the clipboard
// give nullptr, and exportToFile never sends those three formats here.
std::unique_ptr<TableWriter> makeStreamWriter(Utf8Sink& sink, const ExportOptions& options) {
    switch (options.format) {
    case ExportFormat::Html:
        return makeHtmlWriter(sink, options);
    case ExportFormat::Text:
        return makeAlignedTextWriter(sink, options);
    case ExportFormat::RichText:
        return makeRtfWriter(sink, options);
    case ExportFormat::Csv:
        return makeDelimitedWriter(sink, options, QLatin1Char(','));
    case ExportFormat::Tsv:
        return makeDelimitedWriter(sink, options, QLatin1Char('\t'));
    case ExportFormat::Dif:
        return makeDifWriter(sink, options);
    case ExportFormat::Sylk:
        return makeSylkWriter(sink, options);
    case ExportFormat::Word:
    case ExportFormat::Excel:
    case ExportFormat::Clipboard:
        break;
    }
    return nullptr;
}

// Rethrows a writer's error with the file it concerns.
template <typename Work> ExportOutcome naming(const QString& path, Work&& work) {
    try {
        return work();
    } catch (const HoralynError& error) {
        throw HoralynError(cannotWrite(path, error.message()));
    }
}

// Every report of progress is a moment the file is being written: a crash test ends the process
// there as at any other file operation.
ExportProgress steppingProgress(const ExportProgress& progress) {
    // With no progress callback the export goes on, but the step still happens at every report.
    return [progress](qint64 written) {
        fileops::step();
        return !progress || progress(written);
    };
}

ExportOutcome writeStream(RowSource& rows, const ExportOptions& options, const QString& file,
                          const ExportProgress& progress) {
    QFile out(file);
    fileops::step();
    if (!out.open(QIODevice::WriteOnly))
        throw HoralynError(out.errorString());
    Utf8Sink sink(out);
    auto writer = makeStreamWriter(sink, options);
    const ExportOutcome written = writeRows(rows, *writer, progress);
    // A cancelled export skips both flushes, because its file stays in the partial folder and is
    // never renamed over the target.
    if (written == ExportOutcome::Written) {
        // The sink's pending text goes into the QFile first and then the QFile's buffer goes to
        // the system. In the other order the last rows could be missing.
        sink.flush();
        if (!out.flush())
            throw HoralynError(out.errorString());
    }
    return written;
}

} // namespace

ExportOutcome writeRows(RowSource& rows, TableWriter& writer, const ExportProgress& progress) {
    writer.begin(rows.columns(), rows.rowCount());
    QList<FieldValue> values;
    qint64 written = 0;
    while (rows.next(values)) {
        writer.row(values);
        ++written;
        if (progress && written % kProgressEvery == 0 && !progress(written))
            return ExportOutcome::Cancelled;
    }
    // The last report comes even when the count is a multiple of 512. For example, 1024 rows
    // report 512, 1024 and 1024 again. A false here still cancels before end().
    if (progress && !progress(written))
        return ExportOutcome::Cancelled;
    writer.end(written);
    return ExportOutcome::Written;
}

ExportOutcome exportToFile(RowSource& rows, const ExportOptions& options, const QString& path,
                           const ExportProgress& progress) {
    // The clipboard is refused before anything on disk is touched.
    if (options.format == ExportFormat::Clipboard)
        throw HoralynError(cannotWrite(path, QCoreApplication::translate("Export", "not a file format")));

    const QFileInfo target(path);
    // Leftovers are cleared before this export makes its own folder. That folder would survive
    // anyway, since it is newer than the process start.
    exportfiles::removeStaleLeftovers(target.absolutePath());
    // Everything is written in a private folder beside the target (the Excel library's temporary
    // files too), flushed to disk and renamed over the target once complete; the folder goes with
    // its object, so a cancel or an error leaves the folder as it was and a kill leaves only the
    // hidden folder, which the next export into this folder removes.
    const ExportOutcome outcome = naming(path, [&] {
        // It is created inside naming, so a failure to make the folder is also reported with the
        // target's path.
        const exportfiles::PartialFolder partial(path);
        const ExportProgress stepping = steppingProgress(progress);
        ExportOutcome written = ExportOutcome::Cancelled;
        if (options.format == ExportFormat::Excel) {
            // The Excel writer also gets the folder's path, where its library keeps temporary
            // files.
            written = writeRows(rows, *makeXlsxWriter(partial.file(), options, 0, partial.path()), stepping);
        } else if (options.format == ExportFormat::Word) {
            written = writeRows(rows, *makeDocxWriter(partial.file(), options), stepping);
        } else {
            written = writeStream(rows, options, partial.file(), stepping);
        }
        // A cancel returns here, leaving the target untouched. The folder is removed when partial
        // goes out of scope.
        if (written == ExportOutcome::Cancelled)
            return written;
        // The data is synced to disk before the rename makes it the target, and the folder is
        // synced after the rename, so the rename itself also reaches the disk.
        fileops::syncPath(partial.file());
        fileops::renameFile(partial.file(), path);
        fileops::syncFolder(target.absolutePath());
        return written;
    });
    return outcome;
}

namespace {

// Hands each row to several writers, so the rows are read once.
class FanOutWriter final : public TableWriter {
public:
    // It holds the writers without owning them, so they must outlive this object.
    explicit FanOutWriter(std::vector<TableWriter*> writers) : writers_(std::move(writers)) {}
    void begin(const QList<ListColumn>& columns, qint64 rowCount) override {
        for (TableWriter* writer : writers_)
            writer->begin(columns, rowCount);
    }
    void row(const QList<FieldValue>& values) override {
        for (TableWriter* writer : writers_)
            writer->row(values);
    }
    void end(qint64 rowsWritten) override {
        for (TableWriter* writer : writers_)
            writer->end(rowsWritten);
    }

private:
    std::vector<TableWriter*> writers_;
};

} // namespace

ExportOutcome exportToClipboard(RowSource& rows, const ExportOptions& options, ClipboardContent& content,
                                const ExportProgress& progress) {
    QBuffer text, html;
    text.open(QIODevice::WriteOnly);
    html.open(QIODevice::WriteOnly);
    Utf8Sink textSink(text), htmlSink(html);
    auto textWriter = makeDelimitedWriter(textSink, options, QLatin1Char('\t'), false);
    auto htmlWriter = makeHtmlFragmentWriter(htmlSink, options);
    // Each row goes first to the text writer, then to the HTML writer.
    FanOutWriter both({textWriter.get(), htmlWriter.get()});
    const ExportOutcome outcome = writeRows(rows, both, progress);
    // content changes only after a complete copy; a cancel leaves what it already held.
    if (outcome == ExportOutcome::Written) {
        textSink.flush();
        htmlSink.flush();
        content.text = QString::fromUtf8(text.data());
        content.html = QString::fromUtf8(html.data());
    }
    return outcome;
}
