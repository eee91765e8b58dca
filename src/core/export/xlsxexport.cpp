/*
 * Writes rows into an .xlsx workbook through libxlsxwriter, reached through xlsxLibrary(). The
 * library runs in its constant-memory mode, which streams rows to disk and needs them in row
 * order, as row() writes them. begin() opens the workbook, makes one set of cell formats that
 * every sheet shares, and adds the first sheet. row() starts a new sheet, with the titles
 * repeated, each time the current sheet holds rowsPerSheet_ rows, and end() closes the workbook,
 * which is when the file is completed. Every library error becomes a HoralynError through check()
 * and fail(), and excelDateFormat turns the user's Qt date layout into the date cells' number
 * format.
 */
#include "xlsxexport.h"

#include "core/data/valuetext.h"
#include "core/export/xlsxlibrary.h"
#include "core/types/error.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int kMaxTextLength = 32767;   // characters in one cell
constexpr qint64 kFirstSerialDate = 61; // 1900-03-01: before it Excel's day count differs from ours

[[noreturn]] void fail(lxw_error error) {
    throw HoralynError(QCoreApplication::translate("Export", "The Excel file could not be written: %1")
                           .arg(QString::fromUtf8(xlsxLibrary().lxw_strerror(error))));
}

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        fail(error);
}

class XlsxWriter final : public TableWriter {
public:
    XlsxWriter(const QString& path, const ExportOptions& options, qint64 rowsPerSheet,
               const QString& temporaryFolder)
        : xlsx_(xlsxLibrary()), path_(QFile::encodeName(path)),
          temporaryFolder_(QFile::encodeName(temporaryFolder)), options_(options),
          rowsPerSheet_(rowsPerSheet) {}

    ~XlsxWriter() override {
        // An export that stopped early still closes the workbook so its temporary files go away;
        // the caller removes the half-made file.
        if (workbook_)
            xlsx_.workbook_close(workbook_);
    }

    void begin(const QList<ListColumn>& columns, qint64) override {
        columns_ = columns;
        // use_zip64 lets the package grow past the classic zip size limits.
        lxw_workbook_options settings{};
        settings.constant_memory = LXW_TRUE;
        settings.use_zip64 = LXW_TRUE;
        // When no folder is given, tmpdir stays null and the library uses its own default folder.
        if (!temporaryFolder_.isEmpty())
            settings.tmpdir = temporaryFolder_.data();
        workbook_ = xlsx_.workbook_new_opt(path_.constData(), &settings);
        // workbook_new_opt returns no error code, so a null result is reported as an allocation
        // failure.
        if (!workbook_)
            fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        // title_ holds the UTF-8 bytes that properties.title points into, for as long as the
        // writer lives; dateLayout_ below does the same for the date format.
        title_ = options_.title.toUtf8();
        lxw_doc_properties properties{};
        properties.title = title_.data();
        check(xlsx_.workbook_set_properties(workbook_, &properties));

        header_ = newFormat();
        xlsx_.format_set_bold(header_);
        text_ = newFormat();
        right_ = newFormat();
        xlsx_.format_set_align(right_, LXW_ALIGN_RIGHT);
        dateLayout_ = excelDateFormat(options_.formats.shortDate).toUtf8();
        date_ = newFormat(dateLayout_.constData());
        time_ = newFormat("hh:mm");
        duration_ = newFormat("[h]:mm");
        money_ = newFormat("#,##0.00");
        integer_ = newFormat("0");
        // The limit leaves one row for the titles. For example, with headers the 1,048,576 rows of
        // a sheet leave 1,048,575 for data.
        const qint64 limit = xlsxRowsPerSheet(options_.columnHeaders);
        // A positive request is capped at the limit, and zero or less means as many rows as a
        // sheet holds.
        rowsPerSheet_ = rowsPerSheet_ > 0 ? std::min(rowsPerSheet_, limit) : limit;
        // The first sheet is made now, so an export with no rows still has a sheet with its
        // titles.
        newSheet();
    }

    void row(const QList<FieldValue>& values) override {
        // This is checked before the row is written, so a new sheet opens only when another row
        // arrives, and exactly rowsPerSheet_ rows never leave an empty last sheet.
        if (rowsInSheet_ == rowsPerSheet_)
            newSheet();
        // Rows are numbered from 0, one lower when titles take row 0. For example, the third row
        // of a sheet with headers goes to index 3.
        const lxw_row_t y = static_cast<lxw_row_t>(rowsInSheet_ + (options_.columnHeaders ? 1 : 0));
        ++rowsInSheet_;
        for (qsizetype i = 0; i < values.size() && i < columns_.size(); ++i)
            writeCell(y, static_cast<lxw_col_t>(i), values.at(i), columns_.at(i));
    }

    void end(qint64) override {
        // The pointer is cleared before closing, so the destructor does not close the workbook a
        // second time, even when close reports an error.
        lxw_workbook* workbook = std::exchange(workbook_, nullptr);
        check(xlsx_.workbook_close(workbook));
    }

private:
    // Every format starts as 8-point Arial with thin borders, so all cells share the same look.
    lxw_format* newFormat(const char* numberFormat = nullptr) {
        lxw_format* format = xlsx_.workbook_add_format(workbook_);
        xlsx_.format_set_font_name(format, "Arial");
        xlsx_.format_set_font_size(format, 8);
        xlsx_.format_set_border(format, LXW_BORDER_THIN);
        if (numberFormat)
            xlsx_.format_set_num_format(format, numberFormat);
        return format;
    }

    void newSheet() {
        sheet_ = xlsx_.workbook_add_worksheet(workbook_, nullptr);
        if (!sheet_)
            fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        rowsInSheet_ = 0;
        // Columns 0 to n-1 are set to width 20. With no columns, the max keeps the last index at
        // 0.
        check(xlsx_.worksheet_set_column(
            sheet_, 0, static_cast<lxw_col_t>(std::max<qsizetype>(columns_.size(), 1) - 1), 20, nullptr));
        xlsx_.worksheet_set_margins(sheet_, 0.3, 0.3, 0.3, 0.3);
        // The page number, centred: "&P" alone means the same to Excel, but other readers want the section.
        check(xlsx_.worksheet_set_footer(sheet_, "&C&P"));
        if (!options_.columnHeaders)
            return;
        // The titles go to row 0 of every sheet, which is the row that row() skips.
        for (qsizetype i = 0; i < columns_.size(); ++i)
            writeText(0, static_cast<lxw_col_t>(i), columns_.at(i).title, header_);
    }

    void writeText(lxw_row_t y, lxw_col_t x, const QString& text, lxw_format* format) {
        // An empty text is written as a blank cell that still carries the format and its borders.
        if (text.isEmpty()) {
            check(xlsx_.worksheet_write_blank(sheet_, y, x, format));
            return;
        }
        QString kept = text;
        if (kept.size() > kMaxTextLength) { // Excel's limit: the rest is cut, marked "..."
            // Three units are left for the dots, and one more is dropped rather than splitting a
            // surrogate pair. For example, 40,000 characters become 32,764 plus "...", which is
            // 32,767.
            qsizetype cut = kMaxTextLength - 3;
            if (kept.at(cut - 1).isHighSurrogate())
                --cut;
            kept = kept.left(cut) + QStringLiteral("...");
        }
        // The file format reads "_xHHHH_" as one character (that is how it holds a CR): a text
        // that holds such a sequence itself has its underscore escaped the same way.
        if (kept.contains(QLatin1StringView("_x"))) {
            static const QRegularExpression escapeLike(QStringLiteral("_x([0-9A-Fa-f]{4}_)"));
            // For example, _x0041_ is written as _x005F_x0041_, which the reader turns back into
            // the original text.
            kept.replace(escapeLike, QStringLiteral("_x005F_x\\1"));
        }
        const QByteArray utf8 = kept.toUtf8();
        check(xlsx_.worksheet_write_string(sheet_, y, x, utf8.constData(), format));
    }

    void writeCell(lxw_row_t y, lxw_col_t x, const FieldValue& value, const ListColumn& column) {
        const bool right = column.alignment.testFlag(Qt::AlignRight);
        if (value.isEmpty()) {
            check(xlsx_.worksheet_write_blank(sheet_, y, x, right ? right_ : text_));
        } else if (value.isText()) {
            writeText(y, x, value.asText(), right ? right_ : text_);
        } else if (value.isBoolean()) {
            // Booleans always take the left-aligned text format, whatever the column's alignment.
            check(xlsx_.worksheet_write_boolean(sheet_, y, x, value.asBoolean() ? 1 : 0, text_));
        } else if (value.isInteger()) {
            check(
                xlsx_.worksheet_write_number(sheet_, y, x, static_cast<double>(value.asInteger()), integer_));
        } else if (value.isCurrency()) {
            check(xlsx_.worksheet_write_number(sheet_, y, x, value.asCurrency().toDouble(), money_));
        } else {
            const TDateTime when = value.asDateTime();
            // Only the time of day is kept, as a fraction of a day, so 18:00 is written as 0.75.
            if (column.type == FieldType::Time)
                check(xlsx_.worksheet_write_number(sheet_, y, x,
                                                   datetime::timeOfDayMs(when) / datetime::kMsPerDay, time_));
            else if (column.type == FieldType::DateTime)
                check(xlsx_.worksheet_write_number(sheet_, y, x, when, duration_));
            else if (when >= kFirstSerialDate)
                check(xlsx_.worksheet_write_number(sheet_, y, x, std::floor(when), date_));
            else // a day Excel cannot number the same way: its text, so the day is not shifted
                writeText(y, x, formatter_.text(value, FieldType::Date), text_);
        }
    }

    const XlsxLibrary& xlsx_;
    QByteArray path_;
    QByteArray temporaryFolder_;
    const ExportOptions& options_;
    ValueText formatter_{options_.formats, valuetext::kExportData};
    QList<ListColumn> columns_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    QByteArray title_, dateLayout_;
    lxw_format *header_ = nullptr, *text_ = nullptr, *right_ = nullptr, *date_ = nullptr, *time_ = nullptr,
               *duration_ = nullptr, *money_ = nullptr, *integer_ = nullptr;
    qint64 rowsPerSheet_ = 0;
    qint64 rowsInSheet_ = 0;
};

} // namespace

qint64 xlsxRowsPerSheet(bool columnHeaders) {
    return LXW_ROW_MAX - (columnHeaders ? 1 : 0);
}

QString excelDateFormat(const QString& qtLayout) {
    QString out;
    for (qsizetype at = 0; at < qtLayout.size(); ++at) {
        const QChar c = qtLayout.at(at);
        if (c == QLatin1Char('\'')) { // quoted text, '' being one quote
            // A quote that is never closed takes the rest of the layout as its text.
            const qsizetype close = qtLayout.indexOf(QLatin1Char('\''), at + 1);
            const QString literal = close < 0 ? qtLayout.mid(at + 1) : qtLayout.mid(at + 1, close - at - 1);
            // An empty pair of quotes, '', becomes an escaped single quote.
            out += literal.isEmpty() ? QStringLiteral("\\'") : QStringLiteral("\"%1\"").arg(literal);
            at = close < 0 ? qtLayout.size() : close;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            out += c;
        } else if (c == QLatin1Char('M')) {
            out += QLatin1Char('m');
        } else if (c.isLetterOrNumber() || c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

std::unique_ptr<TableWriter> makeXlsxWriter(const QString& path, const ExportOptions& options,
                                            qint64 rowsPerSheet, const QString& temporaryFolder) {
    return std::make_unique<XlsxWriter>(path, options, rowsPerSheet, temporaryFolder);
}
