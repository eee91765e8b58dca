/*
 * Writes an exported table as a Word .docx file: a zip package holding fixed content-type and
 * relationship parts, a styles part sized to the table, and word/document.xml streamed row by row.
 * DocxWriter follows TableWriter's order. begin fits the columns to a page, creates the zip,
 * writes the small parts and the document up to the header row. Each row call appends one table
 * row through a Utf8Sink over a ZipEntryDevice. end writes the section properties and closes the
 * entry and the zip. If end is never reached, the destructor closes the zip handles.
 */
#include "docxexport.h"

#include "core/data/valuetext.h"
#include "core/export/markupwriters.h"
#include "core/export/pagefit.h"
#include "core/types/error.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <cstring>
#include <zip.h>

namespace {

// In twips, 1440 to the inch: the page margin is half an inch on every side, and each cell has 60
// twips of padding left and right.
constexpr int kPageMargin = 720, kCellMargin = 60; // twips

// Declares the content types of the two parts that begin writes besides the relationships; a new
// part needs its own override here.
const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

// Points the package at word/document.xml as its main document.
const char kPackageRelations[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Gives the document its relationship to the styles part.
const char kDocumentRelations[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// The document's type size (half-points) is the table's.
QByteArray styles(int halfPoints) {
    // QString::arg replaces every occurrence of the lowest marker, so %1 fills both w:sz and
    // w:szCs; in half-points, 20 means 10 pt.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
               "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
               "<w:docDefaults><w:rPrDefault><w:rPr>"
               // No East Asian font: Arial has no such characters, and a reader given it shows none.
               "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>"
               "<w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/></w:rPr></w:rPrDefault>"
               "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
               "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
               "</w:docDefaults>"
               "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
               "</w:style>"
               "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal "
               "Table\"/><w:tblPr><w:tblCellMar><w:left w:w=\"%2\" w:type=\"dxa\"/><w:right w:w=\"%2\" "
               "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
               "</w:styles>")
        .arg(halfPoints)
        .arg(kCellMargin)
        .toUtf8();
}

// The runs of one paragraph: text pieces with breaks and tabs between them.
void appendRuns(QString& out, QStringView text, QStringView runProperties) {
    // All pieces go into one run. Text between control characters becomes w:t with
    // xml:space="preserve", so leading and trailing spaces survive. For example, "a\r\nb\tc" gives
    // the text "a", a break, "b", a tab and "c".
    qsizetype start = 0;
    // Writes nothing for an empty stretch, such as between two adjacent breaks.
    auto flushText = [&](qsizetype until) {
        if (until > start) {
            out += QLatin1StringView("<w:t xml:space=\"preserve\">");
            appendXmlEscaped(out, text.mid(start, until - start));
            out += QLatin1StringView("</w:t>");
        }
    };
    out += QLatin1StringView("<w:r>");
    out += runProperties;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            continue;
        flushText(i);
        if (c == QLatin1Char('\t')) {
            out += QLatin1StringView("<w:tab/>");
        } else {
            // A CR followed by LF counts as one break; a lone CR or LF is a break of its own.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1StringView("<w:br/>");
        }
        start = i + 1;
    }
    flushText(text.size());
    out += QLatin1StringView("</w:r>");
}

// Wraps the reason in the one message used for every failure while writing the document.
[[noreturn]] void fail(const QString& reason) {
    throw HoralynError(
        QCoreApplication::translate("Export", "The Word document could not be written: %1").arg(reason));
}

// One entry of the zip container being written, as a device the UTF-8 sink can write to.
class ZipEntryDevice final : public QIODevice {
public:
    // Opens itself write-only at once, so the Utf8Sink can write to it straight away; it writes
    // into whichever entry of the zip is open and never closes it.
    explicit ZipEntryDevice(zipFile zip) : zip_(zip) { open(QIODevice::WriteOnly); }

protected:
    // The device cannot be read.
    qint64 readData(char*, qint64) override { return -1; }
    // zipWriteInFileInZip takes an unsigned length, so large writes go in chunks of at most 2^30
    // bytes. Any failed chunk fails the whole write with -1.
    qint64 writeData(const char* data, qint64 size) override {
        for (qint64 done = 0; done < size;) {
            const unsigned part = static_cast<unsigned>(std::min<qint64>(size - done, 1 << 30));
            if (zipWriteInFileInZip(zip_, data + done, part) != ZIP_OK) {
                setErrorString(QCoreApplication::translate("Export", "the disk may be full"));
                return -1;
            }
            done += part;
        }
        return size;
    }

private:
    zipFile zip_;
};

// Expects begin, then any number of row calls, then end; row and end write through the sink that
// begin creates.
class DocxWriter final : public TableWriter {
public:
    // The options are held by reference and must outlive the writer; the path is encoded for the C
    // zip API.
    DocxWriter(const QString& path, const ExportOptions& options)
        : path_(QFile::encodeName(path)), options_(options) {}

    // A zip_ that is still set means end did not finish. The sink and device are released before
    // the entry and the zip are closed, and their results are ignored.
    ~DocxWriter() override {
        if (zip_) { // stopped early: the caller removes the half-made file
            sink_.reset();
            entry_.reset();
            zipCloseFileInZip(zip_);
            zipClose(zip_, nullptr);
        }
    }

    // The page fit comes first, because the styles part and the table grid both need it.
    void begin(const QList<ListColumn>& columns, qint64 rowCount) override {
        columns_ = columns;
        // Besides its text a cell takes its margins and its borders.
        fit_ = fitTableToPage(options_.formats, columns, 2 * kPageMargin, 2 * kCellMargin + 20);
        zip_ = zipOpen64(path_.constData(), APPEND_STATUS_CREATE);
        if (!zip_)
            fail(QCoreApplication::translate("Export", "the file cannot be created"));
        addSmallFile("[Content_Types].xml", kContentTypes);
        addSmallFile("_rels/.rels", kPackageRelations);
        addSmallFile("word/_rels/document.xml.rels", kDocumentRelations);
        addSmallFile("word/styles.xml", styles(fit_.halfPoints).constData());
        // Past a few million rows the document outgrows the plain zip sizes.
        openEntry("word/document.xml", rowCount < 0 || rowCount > 1'000'000);
        // The device and sink are created only after the entry is opened, since they write into
        // it.
        entry_ = std::make_unique<ZipEntryDevice>(zip_);
        sink_ = std::make_unique<Utf8Sink>(*entry_);
        QString head = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>");
        // The title is bold at 24 half-points, that is 12 pt, and is written only when a header
        // line is wanted and the title is not empty.
        if (options_.headerLine && !options_.title.isEmpty()) {
            head += QStringLiteral("<w:p><w:pPr><w:spacing w:after=\"120\"/></w:pPr>");
            appendRuns(head, options_.title, QStringLiteral("<w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr>"));
            head += QStringLiteral("</w:p>");
        }
        if (options_.exportDate) {
            head += QStringLiteral("<w:p><w:pPr><w:spacing w:after=\"120\"/></w:pPr>");
            appendRuns(head,
                       QCoreApplication::translate("Export", "Created:") + QLatin1Char(' ') +
                           options_.formats.formatDate(options_.created),
                       {});
            head += QStringLiteral("</w:p>");
        }
        // Border sizes count eighths of a point, so 4 is a half-point grey line, used on all six
        // sides.
        const QString border =
            QStringLiteral("w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"808080\"/>");
        head += QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"%1\" w:type=\"dxa\"/><w:tblBorders>")
                    .arg(fit_.tableWidth());
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            head += QStringLiteral("<w:%1 ").arg(QLatin1StringView(side)) + border;
        // The cell margins on the table too: LibreOffice takes them from there, not from the style.
        head +=
            QStringLiteral("</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"%1\" "
                           "w:type=\"dxa\"/><w:right w:w=\"%1\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>"
                           "<w:tblGrid>")
                .arg(kCellMargin);
        // The grid has one column per width from the fit; appendCellStart gives each cell the same
        // width by index.
        for (const int width : fit_.widths)
            head += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(width);
        head += QStringLiteral("</w:tblGrid>");
        // The header row is marked w:tblHeader, so a reader repeats it at the top of each page; it
        // uses white bold text on a coloured fill.
        if (options_.columnHeaders) {
            head += QStringLiteral("<w:tr><w:trPr><w:tblHeader/></w:trPr>");
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const ListColumn& column = columns.at(i);
                appendCellStart(head, i, QStringLiteral("996633"));
                appendRuns(head, column.title,
                           QStringLiteral("<w:rPr><w:b/><w:color w:val=\"FFFFFF\"/></w:rPr>"));
                head += QStringLiteral("</w:p></w:tc>");
            }
            head += QStringLiteral("</w:tr>");
        }
        // Everything before the first data row goes out in one write.
        sink_->write(head);
    }

    void row(const QList<FieldValue>& values) override {
        // rows_ starts at 0, so the first data row is unshaded and the second gets the light fill,
        // alternating from there.
        const bool odd = (rows_++ % 2) == 0;
        line_ = QStringLiteral("<w:tr>");
        // Values beyond the column list are dropped, and a short row gets fewer cells.
        for (qsizetype i = 0; i < values.size() && i < columns_.size(); ++i) {
            const ListColumn& column = columns_.at(i);
            appendCellStart(line_, i, odd ? QString() : QStringLiteral("CFFFFF"));
            // cell_ and line_ are members reused for every row and cell, so each row does not
            // build its strings from scratch.
            cell_.clear();
            formatter_.append(cell_, values.at(i), column.type);
            // An empty value adds no run, but the cell still keeps the paragraph that
            // appendCellStart opened.
            if (!cell_.isEmpty())
                appendRuns(line_, cell_, {});
            line_ += QLatin1StringView("</w:p></w:tc>");
        }
        line_ += QLatin1StringView("</w:tr>");
        sink_->write(line_);
    }

    // The section properties at the end of the body set the page size, orientation and margins
    // found by the fit; the row count is not needed here.
    void end(qint64) override {
        sink_->write(QStringLiteral("</w:tbl><w:p/><w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>"
                                    "<w:pgMar w:top=\"%4\" w:right=\"%4\" w:bottom=\"%4\" w:left=\"%4\" "
                                    "w:header=\"360\" w:footer=\"360\" w:gutter=\"0\"/></w:sectPr></w:body>"
                                    "</w:document>")
                         .arg(fit_.pageWidth)
                         .arg(fit_.pageHeight)
                         .arg(fit_.landscape ? QStringLiteral(" w:orient=\"landscape\"") : QString())
                         .arg(kPageMargin));
        // The sink is flushed and released before the entry is closed, so its buffered text
        // reaches the entry first.
        sink_->flush();
        sink_.reset();
        entry_.reset();
        // Both closes are attempted before either result is checked.
        const int closedEntry = zipCloseFileInZip(zip_);
        // zip_ is cleared before fail can throw, so the destructor does not close the zip a second
        // time.
        const int closedZip = zipClose(std::exchange(zip_, nullptr), nullptr);
        if (closedEntry != ZIP_OK || closedZip != ZIP_OK)
            fail(QCoreApplication::translate("Export", "the disk may be full"));
    }

private:
    // The entry is stamped with the local time, and the month is stored counting from zero, as the
    // tm_zip fields do. A large entry gets zip64 sizes.
    void openEntry(const char* name, bool large) {
        zip_fileinfo info{};
        const QDateTime now = QDateTime::currentDateTime();
        info.tmz_date.tm_year = static_cast<uInt>(now.date().year());
        info.tmz_date.tm_mon = static_cast<uInt>(now.date().month() - 1);
        info.tmz_date.tm_mday = static_cast<uInt>(now.date().day());
        info.tmz_date.tm_hour = static_cast<uInt>(now.time().hour());
        info.tmz_date.tm_min = static_cast<uInt>(now.time().minute());
        info.tmz_date.tm_sec = static_cast<uInt>(now.time().second());
        if (zipOpenNewFileInZip64(zip_, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, large ? 1 : 0) != ZIP_OK)
            fail(QCoreApplication::translate("Export", "the disk may be full"));
    }

    // Writes a whole NUL-terminated text as one entry and closes it, so the next openEntry starts
    // a fresh entry.
    void addSmallFile(const char* name, const char* text) {
        openEntry(name, false);
        const unsigned size = static_cast<unsigned>(std::strlen(text));
        if (zipWriteInFileInZip(zip_, text, size) != ZIP_OK || zipCloseFileInZip(zip_) != ZIP_OK)
            fail(QCoreApplication::translate("Export", "the disk may be full"));
    }

    // Opens the cell and its paragraph and leaves both open; the caller appends the runs and then
    // "</w:p></w:tc>". QList::value gives width 0 for an index past the fit's widths. Right
    // alignment follows the column's AlignRight flag.
    void appendCellStart(QString& out, qsizetype index, const QString& fill) const {
        const ListColumn& column = columns_.at(index);
        out +=
            QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(fit_.widths.value(index));
        if (!fill.isEmpty())
            out += QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>").arg(fill);
        out += QLatin1StringView("</w:tcPr><w:p>");
        if (column.alignment.testFlag(Qt::AlignRight))
            out += QLatin1StringView("<w:pPr><w:jc w:val=\"right\"/></w:pPr>");
    }

    QByteArray path_;
    const ExportOptions& options_;
    zipFile zip_ = nullptr;
    std::unique_ptr<ZipEntryDevice> entry_;
    std::unique_ptr<Utf8Sink> sink_;
    // Built from options_, which must therefore stay declared before this member, since members
    // are initialised in declaration order.
    ValueText formatter_{options_.formats, valuetext::kExportDocument};
    QList<ListColumn> columns_;
    PageFit fit_;
    qint64 rows_ = 0;
    QString line_, cell_;
};

} // namespace

// The writer does not touch the file until begin is called.
std::unique_ptr<TableWriter> makeDocxWriter(const QString& path, const ExportOptions& options) {
    return std::make_unique<DocxWriter>(path, options);
}
