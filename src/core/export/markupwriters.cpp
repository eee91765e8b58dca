/*
 * Writes lists as an HTML page, as an HTML fragment for the clipboard, and as Rich Text. Each
 * writer builds text in a QString and hands it to the Utf8Sink once in begin(), once per row and
 * once in end(). Values are turned into text by ValueText with the options' user formats. A row
 * counter starting at zero alternates the row colours, so the first data row is white.
 * appendXmlEscaped is shared by both HTML forms.
 */
#include "markupwriters.h"

#include "core/data/valuetext.h"
#include "core/export/pagefit.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString createdLine(const ExportOptions& options) {
    return QCoreApplication::translate("Export", "Created:") + QLatin1Char(' ') +
           options.formats.formatDate(options.created);
}

bool looksLikeWebAddress(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(https?://|www\\.)[^\\s<>\"]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

bool looksLikeMailAddress(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s<>\"]+@[^@\\s<>\"]+\\.[^@\\s<>\"]+$"));
    return pattern.match(text).hasMatch();
}

class HtmlWriter final : public TableWriter {
public:
    HtmlWriter(Utf8Sink& sink, const ExportOptions& options, bool fragment)
        : sink_(sink), options_(options), fragment_(fragment) {}

    void begin(const QList<ListColumn>& columns, qint64) override {
        columns_ = columns;
        QString head;
        // The fragment drops the title and the "Created:" line and gives its colours as bgcolor
        // and font attributes instead of a style sheet. A pasted table keeps its colours that way.
        if (fragment_) {
            head = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\r\n"
                                  "<table border=\"1\" cellspacing=\"0\" bgcolor=\"#CFFFFF\">\r\n");
        } else {
            head =
                QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>");
            appendXmlEscaped(head, options_.title);
            head += QStringLiteral(
                "</title>\r\n<style>\r\n"
                "body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; }\r\n"
                "table { border-collapse: collapse; background-color: #CFFFFF; }\r\n"
                "th, td { border: 1px solid #808080; padding: 2px 4px; white-space: pre-wrap; "
                "vertical-align: top; }\r\n"
                "th { background-color: #996633; color: #FFFFFF; font-weight: bold; text-align: left; }\r\n"
                "tr.odd td { background-color: #FFFFFF; }\r\n"
                "td.right, th.right { text-align: right; }\r\n"
                "</style>\r\n</head>\r\n<body>\r\n");
            // The title is shown only when there is one; an empty title adds no empty heading.
            if (options_.headerLine && !options_.title.isEmpty()) {
                head += QStringLiteral("<h2>");
                appendXmlEscaped(head, options_.title);
                head += QStringLiteral("</h2>\r\n");
            }
            if (options_.exportDate) {
                head += QStringLiteral("<p>");
                appendXmlEscaped(head, createdLine(options_));
                head += QStringLiteral("</p>\r\n");
            }
            head += QStringLiteral("<table>\r\n");
        }
        if (options_.columnHeaders) {
            head += QStringLiteral("<thead><tr>");
            for (const ListColumn& column : columns) {
                // In the fragment the header cells are all left-aligned; only the page gives
                // right-aligned columns a class.
                head += fragment_ ? QStringLiteral("<th bgcolor=\"#996633\"><font color=\"#FFFFFF\"><b>")
                        : right(column) ? QStringLiteral("<th class=\"right\">")
                                        : QStringLiteral("<th>");
                appendXmlEscaped(head, column.title);
                head += fragment_ ? QStringLiteral("</b></font></th>") : QStringLiteral("</th>");
            }
            head += QStringLiteral("</tr></thead>\r\n");
        }
        head += QStringLiteral("<tbody>\r\n");
        sink_.write(head);
    }

    void row(const QList<FieldValue>& values) override {
        // The counter runs from zero, so rows 1, 3, 5 get white and rows 2, 4, 6 show the table's
        // cyan background.
        const bool odd = (rows_++ % 2) == 0;
        line_ = odd ? (fragment_ ? QStringLiteral("<tr bgcolor=\"#FFFFFF\">")
                                 : QStringLiteral("<tr class=\"odd\">"))
                    : QStringLiteral("<tr>");
        // A row stops at the shorter of its values and the columns, so extra values are dropped.
        for (qsizetype i = 0; i < values.size() && i < columns_.size(); ++i) {
            const ListColumn& column = columns_.at(i);
            line_ += right(column) ? (fragment_ ? QStringLiteral("<td align=\"right\">")
                                                : QStringLiteral("<td class=\"right\">"))
                                   : QStringLiteral("<td>");
            cell_.clear();
            formatter_.append(cell_, values.at(i), column.type);
            appendCellText(column);
            line_ += QStringLiteral("</td>");
        }
        line_ += QStringLiteral("</tr>\r\n");
        sink_.write(line_);
    }

    void end(qint64) override {
        sink_.writeLatin1(QLatin1StringView("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n"));
    }

private:
    static bool right(const ListColumn& column) { return column.alignment.testFlag(Qt::AlignRight); }

    void appendCellText(const ListColumn& column) {
        const bool textColumn = column.type == FieldType::String || column.type == FieldType::Memo;
        // Only text columns become links. Text without "@" or "." skips both regular expressions.
        if (textColumn && !cell_.isEmpty() &&
            (cell_.contains(QLatin1Char('@')) || cell_.contains(QLatin1Char('.')))) {
            QString target;
            if (looksLikeMailAddress(cell_))
                target = QStringLiteral("mailto:") + cell_;
            else if (looksLikeWebAddress(cell_))
                target = cell_.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive)
                             ? QStringLiteral("http://") + cell_
                             : cell_;
            if (!target.isEmpty()) {
                line_ += QStringLiteral("<a href=\"");
                appendXmlEscaped(line_, target);
                line_ += QStringLiteral("\">");
                appendXmlEscaped(line_, cell_);
                line_ += QStringLiteral("</a>");
                return;
            }
        }
        appendXmlEscaped(line_, cell_);
    }

    Utf8Sink& sink_;
    const ExportOptions& options_;
    bool fragment_;
    ValueText formatter_{options_.formats, valuetext::kExportDocument};
    QList<ListColumn> columns_;
    qint64 rows_ = 0;
    QString line_, cell_;
};

// RTF colour table entries (1-based) of the table's colours.
constexpr int kCyan = 1, kWhite = 2, kBrown = 3;
// The gap is half the space between two cells' text. Each side of a cell also has a 10-twip
// border.
constexpr int kMarginLeft = 461, kMarginRight = 562, kCellGap = 30; // twips

void appendRtfText(QString& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\r' || u == '\n') {
            // A CR directly followed by LF is one line break, not two.
            if (u == '\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1StringView("\\line ");
        } else if (u == '\t') {
            out += QLatin1StringView("\\tab ");
        } else if (u < 0x20) {
            out += QLatin1StringView("\\u65533?");
        } else if (u < 0x80) {
            out += c;
        } else {
            // Signed 16-bit code units; a character beyond the basic plane is its two surrogates.
            out += QLatin1StringView("\\u");
            out += QString::number(static_cast<qint16>(u));
            out += QLatin1Char('?');
        }
    }
}

class RtfWriter final : public TableWriter {
public:
    RtfWriter(Utf8Sink& sink, const ExportOptions& options) : sink_(sink), options_(options) {}

    void begin(const QList<ListColumn>& columns, qint64) override {
        columns_ = columns;
        // Besides its text a cell takes its gap on both sides and its borders.
        const PageFit fit =
            fitTableToPage(options_.formats, columns, kMarginLeft + kMarginRight, 2 * kCellGap + 20);
        cellRights_.clear();
        int right = 0;
        // The widths become running right edges. For example, 1400, 900 and 1200 give cellx 1400,
        // 2300 and 3500.
        for (const int width : fit.widths)
            cellRights_ << (right += width);
        // The colour table starts with an empty entry, so cyan, white and brown are entries 1, 2
        // and 3, matching kCyan, kWhite and kBrown.
        QString head = QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
            "{\\colortbl;\\red207\\green255\\blue255;\\red255\\green255\\blue255;\\red153\\green102\\blue51;}"
            "\r\n");
        head += QStringLiteral("\\paperw%1\\paperh%2%3\\margt101\\margb101\\margl%4\\margr%5\r\n")
                    .arg(fit.pageWidth)
                    .arg(fit.pageHeight)
                    .arg(fit.landscape ? QStringLiteral("\\landscape") : QString())
                    .arg(kMarginLeft)
                    .arg(kMarginRight);
        // fs counts half points, so 16 means 8 pt.
        head += QStringLiteral("\\pard\\plain\\f0\\fs%1\r\n").arg(fit.halfPoints);
        if (options_.headerLine && !options_.title.isEmpty()) {
            head += QStringLiteral("{\\b ");
            appendRtfText(head, options_.title);
            head += QStringLiteral("}\\par\r\n");
        }
        if (options_.exportDate) {
            appendRtfText(head, createdLine(options_));
            head += QStringLiteral("\\par\r\n");
        }
        // A blank paragraph separates the table from the lines above. It follows the flags, even
        // when an empty title wrote no line.
        if (options_.headerLine || options_.exportDate)
            head += QStringLiteral("\\par\r\n");
        // This has to come after cellRights_ and columns_ are set, because rowStart reads both.
        // Every RTF row repeats its definition, so the three variants are built once here and
        // reused.
        headerRow_ = rowStart(kBrown);
        oddRow_ = rowStart(kWhite);
        evenRow_ = rowStart(kCyan);
        if (options_.columnHeaders) {
            head += headerRow_;
            for (const ListColumn& column : columns) {
                // cf2 is the white entry, so header text is bold white on the brown cell shading.
                head += cellStart(column) + QStringLiteral("{\\b\\cf2 ");
                appendRtfText(head, column.title);
                head += QStringLiteral("}\\cell ");
            }
            head += QStringLiteral("\\row\r\n");
        }
        sink_.write(head);
    }

    void row(const QList<FieldValue>& values) override {
        // The first data row takes the white definition, the second the cyan one, and so on.
        line_ = (rows_++ % 2) == 0 ? oddRow_ : evenRow_;
        for (qsizetype i = 0; i < values.size() && i < columns_.size(); ++i) {
            const ListColumn& column = columns_.at(i);
            line_ += column.alignment.testFlag(Qt::AlignRight) ? QLatin1StringView("\\pard\\intbl\\qr ")
                                                               : QLatin1StringView("\\pard\\intbl ");
            cell_.clear();
            formatter_.append(cell_, values.at(i), column.type);
            appendRtfText(line_, cell_);
            line_ += QLatin1StringView("\\cell ");
        }
        line_ += QLatin1StringView("\\row\r\n");
        sink_.write(line_);
    }

    void end(qint64) override { sink_.writeLatin1(QLatin1StringView("\\pard\\par\r\n}\r\n")); }

private:
    QString rowStart(int shade) const {
        QString text = QStringLiteral("\\trowd\\trgaph%1\\trleft0").arg(kCellGap);
        // trhdr marks the header row, which repeats at the top of every page.
        if (shade == kBrown)
            text += QStringLiteral("\\trhdr");
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            text += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                                   "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\clcbpat%1\\cellx%2")
                        .arg(shade)
                        .arg(cellRights_.value(i));
        }
        return text + QStringLiteral("\r\n");
    }

    static QString cellStart(const ListColumn& column) {
        return column.alignment.testFlag(Qt::AlignRight) ? QStringLiteral("\\pard\\intbl\\qr ")
                                                         : QStringLiteral("\\pard\\intbl ");
    }

    Utf8Sink& sink_;
    const ExportOptions& options_;
    ValueText formatter_{options_.formats, valuetext::kExportDocument};
    QList<ListColumn> columns_;
    QList<int> cellRights_; // twips from the left margin
    QString headerRow_, oddRow_, evenRow_;
    qint64 rows_ = 0;
    QString line_, cell_;
};

} // namespace

// For example, `a<b & "c"` becomes `a&lt;b &amp; &quot;c&quot;`. The apostrophe passes through
// because attribute values here are written in double quotes.
void appendXmlEscaped(QString& out, QStringView text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1StringView("&amp;");
            break;
        case '<':
            out += QLatin1StringView("&lt;");
            break;
        case '>':
            out += QLatin1StringView("&gt;");
            break;
        case '"':
            out += QLatin1StringView("&quot;");
            break;
        // A literal CR would be turned into a line feed when the XML is read. The character
        // reference keeps it as CR.
        case '\r':
            out += QLatin1StringView("&#13;");
            break;
        case '\t':
        case '\n':
            out += c;
            break;
        default:
            // This replaces the control characters other than tab, LF and CR, and the two
            // noncharacters U+FFFE and U+FFFF. Surrogate halves pass through, so a character
            // beyond the basic plane stays whole.
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                out += QChar(0xFFFD);
            else
                out += c;
        }
    }
}

std::unique_ptr<TableWriter> makeHtmlWriter(Utf8Sink& sink, const ExportOptions& options) {
    return std::make_unique<HtmlWriter>(sink, options, false);
}

std::unique_ptr<TableWriter> makeHtmlFragmentWriter(Utf8Sink& sink, const ExportOptions& options) {
    return std::make_unique<HtmlWriter>(sink, options, true);
}

std::unique_ptr<TableWriter> makeRtfWriter(Utf8Sink& sink, const ExportOptions& options) {
    return std::make_unique<RtfWriter>(sink, options);
}
