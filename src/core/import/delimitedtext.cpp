/*
 * Splits decoded text into a header row and data rows of cells. detectSeparator picks the
 * separator from the first line. parseDelimited then walks the text with a single index, building
 * each cell and row and counting lines so that messages and refused rows can name where a row
 * began. SharedTexts hands out one shared string for cell texts that repeat. The first non-blank
 * row becomes the header. Later rows whose cell count differs from it are refused with their line,
 * and the rest are kept.
 */
#include "core/import/delimitedtext.h"

#include "core/types/error.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Counts only up to the first line break outside quotes. Tabs win when they are at least as many
// as each of the others and there is at least one. Otherwise a semicolon is chosen only when
// semicolons strictly outnumber commas, so "a;b,c" (one of each) and a line with none of the three
// both give a comma.
QChar detectSeparator(const QString& text) {
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
    }
    if (tabs >= commas && tabs >= semicolons && tabs > 0)
        return QLatin1Char('\t');
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

// Cells repeat down a column (names, dates, flags): each distinct text is made once and shared,
// which saves most of the reading's allocations and memory. The texts are views into the file's
// text, which outlives the table; bounded for columns whose every cell differs.
class SharedTexts {
public:
    // The lookup uses a view, so a repeated cell costs no allocation. On reaching kBound entries
    // the whole table is emptied and refilled, which caps it at 65,536 texts.
    QString take(QStringView text) {
        if (text.isEmpty())
            return text.toString();
        if (const auto found = known_.constFind(text); found != known_.cend())
            return *found;
        if (known_.size() >= kBound)
            known_.clear();
        return *known_.insert(text, text.toString());
    }

private:
    static constexpr qsizetype kBound = 1 << 16;
    QHash<QStringView, QString> known_;
};

// An empty line parses as a single empty cell, so it counts as blank here, as does a row of only
// separators and spaces.
bool isBlank(const QStringList& cells) {
    return std::all_of(cells.cbegin(), cells.cend(),
                       [](const QString& cell) { return QStringView(cell).trimmed().isEmpty(); });
}

} // namespace

DelimitedText parseDelimited(const QString& text) {
    DelimitedText result;
    const QChar separator = detectSeparator(text);
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    qsizetype i = 0;
    int line = 1;
    bool haveHeader = false;
    QStringList cells;
    QString cell;
    SharedTexts texts;
    while (i < size) {
        const int rowLine = line;
        cells.clear();
        // One row: cells up to an unquoted line break or the end of the text.
        for (;;) {
            cell.clear();
            // Opening quote: line is advanced for each break inside, so openedOn and rowLine keep
            // the line where the cell and row began.
            if (i < size && data[i] == QLatin1Char('"')) {
                const int openedOn = line;
                ++i;
                // Runs between quotes are taken whole, and a cell of one run is shared.
                for (bool first = true;; first = false) {
                    const qsizetype from = i;
                    while (i < size && data[i] != QLatin1Char('"')) {
                        if (data[i] == QLatin1Char('\n'))
                            ++line;
                        ++i;
                    }
                    // Reaching the end without a closing quote throws, naming the line where the
                    // quote opened.
                    if (i >= size)
                        throw HoralynError(
                            QCoreApplication::translate("Import", "Line %1: a quoted cell is never closed.")
                                .arg(openedOn));
                    // Fast path: a first run that is non-empty and whose closing quote is not
                    // doubled is the whole quoted part, taken shared. For "abc", the cell is abc.
                    // For "a""b", the run a is appended, the doubled quote adds one quote, and the
                    // loop reads b as a second run.
                    if (first && i > from && (i + 1 >= size || data[i + 1] != QLatin1Char('"'))) {
                        cell = texts.take(QStringView(data + from, i - from));
                        ++i;
                        break;
                    }
                    cell.append(data + from, i - from);
                    ++i;
                    if (i < size && data[i] == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    break;
                }
                // Text after the closing quote belongs to the same cell, as spreadsheets read it.
                while (i < size && data[i] != separator && data[i] != QLatin1Char('\n') &&
                       data[i] != QLatin1Char('\r'))
                    cell += data[i++];
            } else {
                // Unquoted cell up to the separator or a line break; quote characters inside it
                // are kept as they are.
                const qsizetype from = i;
                while (i < size && data[i] != separator && data[i] != QLatin1Char('\n') &&
                       data[i] != QLatin1Char('\r'))
                    ++i;
                cell = texts.take(QStringView(data + from, i - from));
            }
            cells << cell;
            if (i < size && data[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        // Accepts "\r\n", "\n" or a lone "\r" as the end of a row.
        if (i < size && data[i] == QLatin1Char('\r'))
            ++i;
        if (i < size && data[i] == QLatin1Char('\n'))
            ++i;
        ++line;
        if (isBlank(cells))
            continue;
        // Header titles are trimmed; data cells keep their surrounding blanks.
        if (!haveHeader) {
            for (QString& title : cells)
                title = title.trimmed();
            result.header = cells;
            haveHeader = true;
            continue;
        }
        if (cells.size() != result.header.size()) {
            result.refused.emplace_back(
                rowLine,
                QCoreApplication::translate("Import", "The row has %1 cells where the header has %2.")
                    .arg(cells.size())
                    .arg(result.header.size()));
            continue;
        }
        // The cells are moved into the row, so a fresh list is made and sized for the next row.
        result.rows.push_back(SourceRow{rowLine, std::move(cells)});
        cells = QStringList();
        cells.reserve(result.header.size());
    }
    // Reached when the text is empty or every line is blank.
    if (!haveHeader)
        throw HoralynError(QCoreApplication::translate("Import", "The file is empty."));
    return result;
}
