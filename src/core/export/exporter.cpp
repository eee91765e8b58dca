#include "exporter.h"

#include "core/export/docxexport.h"
#include "core/export/markupwriters.h"
#include "core/export/sheetwriters.h"
#include "core/export/textwriters.h"
#include "core/export/xlsxexport.h"
#include "core/types/error.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qint64 kProgressEvery = 512;

QString cannotWrite(const QString& path, const QString& reason) {
    return QCoreApplication::translate("Export", "Cannot export to %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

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

ExportOutcome exportThroughSaveFile(RowSource& rows, const ExportOptions& options, const QString& path,
                                    const ExportProgress& progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw HoralynError(cannotWrite(path, file.errorString()));
    const ExportOutcome outcome = naming(path, [&] {
        Utf8Sink sink(file);
        auto writer = makeStreamWriter(sink, options);
        const ExportOutcome written = writeRows(rows, *writer, progress);
        if (written == ExportOutcome::Written)
            sink.flush();
        return written;
    });
    if (outcome == ExportOutcome::Cancelled) {
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit())
        throw HoralynError(cannotWrite(path, file.errorString()));
    return outcome;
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
    if (progress && !progress(written))
        return ExportOutcome::Cancelled;
    writer.end(written);
    return ExportOutcome::Written;
}

ExportOutcome exportToFile(RowSource& rows, const ExportOptions& options, const QString& path,
                           const ExportProgress& progress) {
    if (options.format == ExportFormat::Clipboard)
        throw HoralynError(cannotWrite(path, QCoreApplication::translate("Export", "not a file format")));
    if (options.format != ExportFormat::Excel && options.format != ExportFormat::Word)
        return exportThroughSaveFile(rows, options, path, progress);

    // The zip libraries write to a file name of their own: a hidden temporary file beside the
    // target, flushed to disk and renamed over the target once complete.
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX.part"));
    if (!temporary.open())
        throw HoralynError(cannotWrite(path, temporary.errorString()));
    temporary.close();
    const QString temporaryPath = temporary.fileName();
    const ExportOutcome outcome = naming(path, [&] {
        auto writer = options.format == ExportFormat::Excel ? makeXlsxWriter(temporaryPath, options)
                                                            : makeDocxWriter(temporaryPath, options);
        return writeRows(rows, *writer, progress);
    });
    if (outcome == ExportOutcome::Cancelled)
        return outcome; // the temporary file goes with its object
    QFile written(temporaryPath);
    if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
        throw HoralynError(cannotWrite(path, written.errorString()));
    written.close();
    written.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(path).constData()) != 0)
        throw HoralynError(cannotWrite(path, QString::fromLocal8Bit(std::strerror(errno))));
    temporary.setAutoRemove(false); // it is the target now
    return outcome;
}

namespace {

// Hands each row to several writers, so the rows are read once.
class FanOutWriter final : public TableWriter {
public:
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
    FanOutWriter both({textWriter.get(), htmlWriter.get()});
    const ExportOutcome outcome = writeRows(rows, both, progress);
    if (outcome == ExportOutcome::Written) {
        textSink.flush();
        htmlSink.flush();
        content.text = QString::fromUtf8(text.data());
        content.html = QString::fromUtf8(html.data());
    }
    return outcome;
}
