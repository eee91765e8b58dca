/*
 * Writes exported rows as DIF or SYLK spreadsheet files through a Utf8Sink. Each writer copies the
 * columns in begin(), builds every row in a reused line buffer and hands the finished line to the
 * sink, so memory does not grow with the row count. Integers and amounts go out as numbers, and
 * every other value as the text the export formatter makes for its column's type. The DIF writer
 * passes its lines through windows1252 and leaves a fixed-width tuple count that end() patches in
 * place, so begin(), the rows and end() must reach the same sink in that order. The SYLK writer
 * hands its lines to the sink's UTF-8 write and numbers the rows itself.
 */
#include "sheetwriters.h"

#include "core/data/valuetext.h"
#include "core/types/userformats.h"

#include <algorithm>
#include <iterator>

namespace {

// Integers and amounts travel as numbers; everything else as its export text.
bool isNumber(const FieldValue& value) {
    return value.isInteger() || value.isCurrency();
}

// Amounts take ValueText's plain money text instead of the column's formatted text, and integers
// take QString::number's form, which has no digit grouping.
void appendNumber(QString& out, const FieldValue& value) {
    if (value.isCurrency())
        ValueText::appendPlainMoney(out, value.asCurrency());
    else
        out += QString::number(value.asInteger());
}

// LibreOffice and Excel read a DIF file in the Windows Western code page unless the user picks
// another, and the format has no way to name its encoding nor to escape a character: text goes in
// that code page, and a character it lacks (Greek, Japanese, emoji) becomes "?".
QByteArray windows1252(QStringView text) {
    // The code page's characters at 0x80 to 0x9F; the rest of its upper half is Latin-1.
    static constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Each UTF-16 unit yields at most one byte, and a surrogate pair yields one byte for two
    // units, so the output never outgrows this reserve.
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // ASCII and code points 0xA0 to 0xFF become the byte of the same value, so U+00E9 gives
        // 0xE9. Code points 0x80 to 0x9F fall through, and because they are below 0x100 they are
        // not searched and become '?'.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        // Only code points from 0x100 up are searched, so the table's zero entries never match. A
        // hit at index i gives byte 0x80 + i, so the entry at index 3 becomes 0x83.
        const char16_t* found =
            u >= 0x100 ? std::find(std::begin(kHigh), std::end(kHigh), u) : std::end(kHigh);
        out += found != std::end(kHigh) ? static_cast<char>(0x80 + (found - std::begin(kHigh))) : '?';
        // A surrogate pair is never in the table, so it writes one '?' and its low half is
        // skipped. A lone surrogate of either kind gets its own '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one mark for the one character
    }
    return out;
}

// A DIF file has header sections, then one tuple per row that opens with BOT, then EOD. Each cell
// is a type line followed by a value line: "0,<number>" with V for a number, or "1,0" with a
// quoted string.
class DifWriter final : public TableWriter {
public:
    DifWriter(Utf8Sink& sink, const ExportOptions& options) : sink_(sink), options_(options) {}

    void begin(const QList<ListColumn>& columns, qint64) override {
        columns_ = columns;
        QString head = QStringLiteral("TABLE\r\n0,1\r\n");
        appendString(head, options_.title);
        // The VECTORS count is the number of columns given to begin(). Rows are cut to that many
        // cells.
        head += QStringLiteral("VECTORS\r\n0,%1\r\n\"\"\r\nTUPLES\r\n").arg(columns.size());
        sink_.writeBytes(windows1252(head));
        // The number of rows is known only at the end: room for it now, filled in then.
        tuplesAt_ = sink_.position();
        // The ten digits are fixed so that end() can overwrite them with text of exactly the same
        // byte length at the position saved above.
        sink_.writeLatin1(QLatin1StringView("0,0000000000\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"));
        // The title row is a tuple like any other, which is why end() adds one to the count for
        // it.
        if (options_.columnHeaders) {
            line_ = QStringLiteral("-1,0\r\nBOT\r\n");
            for (const ListColumn& column : columns) {
                line_ += QLatin1StringView("1,0\r\n");
                appendString(line_, column.title);
            }
            sink_.writeBytes(windows1252(line_));
        }
    }

    void row(const QList<FieldValue>& values) override {
        line_ = QStringLiteral("-1,0\r\nBOT\r\n");
        // Values beyond the columns given to begin() are dropped. A short row ends its tuple with
        // fewer cells.
        for (qsizetype i = 0; i < values.size() && i < columns_.size(); ++i) {
            const FieldValue& value = values.at(i);
            if (isNumber(value)) {
                line_ += QLatin1StringView("0,");
                appendNumber(line_, value);
                line_ += QLatin1StringView("\r\nV\r\n");
                continue;
            }
            // Dates, times, durations, booleans and text all become the kExportData text for the
            // column's type, and then a quoted string.
            cell_.clear();
            formatter_.append(cell_, value, columns_.at(i).type);
            line_ += QLatin1StringView("1,0\r\n");
            appendString(line_, cell_);
        }
        sink_.writeBytes(windows1252(line_));
    }

    void end(qint64 rowsWritten) override {
        sink_.writeLatin1(QLatin1StringView("-1,0\r\nEOD\r\n"));
        // For example, 500 rows with column headers give 501 tuples, patched as 0,0000000501,
        // which is the same twelve bytes as the placeholder.
        const qint64 tuples = rowsWritten + (options_.columnHeaders ? 1 : 0);
        sink_.patch(tuplesAt_, QStringLiteral("0,%1").arg(tuples, 10, 10, QLatin1Char('0')).toLatin1());
    }

private:
    // Wraps the text in quotes with each quote doubled, and ends the value line with CR LF. A CR
    // LF pair and a lone CR each become one LF, so a\r\nb is written as a\nb.
    static void appendString(QString& out, const QString& text) {
        out += QLatin1Char('"');
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"'))
                out += QLatin1Char('"');
            if (c == QLatin1Char('\r')) { // readers of this line-based format know LF only
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                out += QLatin1Char('\n');
                continue;
            }
            out += c;
        }
        out += QLatin1StringView("\"\r\n");
    }

    Utf8Sink& sink_;
    const ExportOptions& options_;
    ValueText formatter_{options_.formats, valuetext::kExportData};
    QList<ListColumn> columns_;
    qint64 tuplesAt_ = 0;
    QString line_, cell_;
};

// A SYLK file has an ID record, one C record per non-empty cell addressed by row Y and 1-based
// column X, and a closing E record. y_ counts the rows begun so far, so with headers the titles
// are Y1 and the first data row is Y2, and without headers that row is Y1.
class SylkWriter final : public TableWriter {
public:
    SylkWriter(Utf8Sink& sink, const ExportOptions& options) : sink_(sink), options_(options) {}

    void begin(const QList<ListColumn>& columns, qint64) override {
        columns_ = columns;
        sink_.writeLatin1(QLatin1StringView("ID;PHoralyn\r\n"));
        if (options_.columnHeaders) {
            line_.clear();
            ++y_;
            for (qsizetype i = 0; i < columns.size(); ++i)
                appendText(i, columns.at(i).title);
            sink_.write(line_);
        }
    }

    void row(const QList<FieldValue>& values) override {
        line_.clear();
        // This is incremented even when every value is empty, so an empty row keeps its row number
        // and the rows after it keep their places.
        ++y_;
        for (qsizetype i = 0; i < values.size() && i < columns_.size(); ++i) {
            const FieldValue& value = values.at(i);
            // An empty value gets no record at all; the reader leaves that cell blank.
            if (value.isEmpty())
                continue;
            if (isNumber(value)) {
                appendCellStart(i);
                appendNumber(line_, value);
                line_ += QLatin1StringView("\r\n");
                continue;
            }
            cell_.clear();
            formatter_.append(cell_, value, columns_.at(i).type);
            appendText(i, cell_);
        }
        sink_.write(line_);
    }

    void end(qint64) override { sink_.writeLatin1(QLatin1StringView("E\r\n")); }

private:
    // Writes C;Y<row>;X<column + 1>;K, with the value following K directly. For example, the first
    // column of the third row gives C;Y3;X1;K.
    void appendCellStart(qsizetype column) {
        line_ += QLatin1StringView("C;Y");
        line_ += QString::number(y_);
        line_ += QLatin1StringView(";X");
        line_ += QString::number(column + 1);
        line_ += QLatin1StringView(";K");
    }

    // Inside the quotes each semicolon is doubled, so a;b is written as a;;b. A CR LF pair, a lone
    // CR or a lone LF each become a single escape sequence.
    void appendText(qsizetype column, const QString& text) {
        appendCellStart(column);
        line_ += QLatin1Char('"');
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char(';')) {
                line_ += QLatin1StringView(";;");
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                line_ += QLatin1StringView("\x1B :");
            } else {
                line_ += c;
            }
        }
        line_ += QLatin1StringView("\"\r\n");
    }

    Utf8Sink& sink_;
    const ExportOptions& options_;
    ValueText formatter_{options_.formats, valuetext::kExportData};
    QList<ListColumn> columns_;
    qint64 y_ = 0;
    QString line_, cell_;
};

} // namespace

std::unique_ptr<TableWriter> makeDifWriter(Utf8Sink& sink, const ExportOptions& options) {
    return std::make_unique<DifWriter>(sink, options);
}

std::unique_ptr<TableWriter> makeSylkWriter(Utf8Sink& sink, const ExportOptions& options) {
    return std::make_unique<SylkWriter>(sink, options);
}
