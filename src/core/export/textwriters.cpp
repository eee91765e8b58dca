/*
 * Writes rows as delimited text or as blank-aligned columns. Both writers build each row in a
 * reused line buffer and hand it to the Utf8Sink with a CR LF end. The delimited writer keeps only
 * each column's type from begin() and quotes a cell only when its text needs quoting. The aligned
 * writer fixes every column's width in begin(), from the column's type and title, before any row
 * is seen, so begin() must come before row() and each row is padded against those widths alone.
 */
#include "textwriters.h"

#include "core/types/userformats.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

class DelimitedWriter final : public TableWriter {
public:
    DelimitedWriter(Utf8Sink& sink, const ExportOptions& options, QChar separator, bool byteOrderMark)
        : sink_(sink), options_(options), separator_(separator), byteOrderMark_(byteOrderMark) {}

    void begin(const QList<ListColumn>& columns, qint64) override {
        types_.clear();
        for (const ListColumn& column : columns)
            types_.push_back(column.type);
        // The mark goes through writeLatin1 so its three bytes land as they are; write() would
        // encode each of them as UTF-8 and produce six bytes.
        if (byteOrderMark_)
            sink_.writeLatin1(QLatin1StringView("\xEF\xBB\xBF"));
        if (!options_.columnHeaders)
            return;
        line_.clear();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                line_ += separator_;
            appendCell(columns.at(i).title);
        }
        finishLine();
    }

    void row(const QList<FieldValue>& values) override {
        line_.clear();
        // Unlike the other writers, this one writes every value it is given. A value beyond the
        // known columns is formatted as a string.
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                line_ += separator_;
            cell_.clear();
            formatter_.append(cell_, values.at(i), i < std::ssize(types_) ? types_[i] : FieldType::String);
            appendCell(cell_);
        }
        finishLine();
    }

    void end(qint64) override {}

private:
    void appendCell(const QString& text) {
        // A cell is quoted only when it needs it. With a comma separator, 1,5 becomes "1,5", and
        // say "hi" becomes "say ""hi""".
        const bool quote = std::any_of(text.cbegin(), text.cend(), [this](QChar c) {
            return c == separator_ || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
                   c == QLatin1Char('\n');
        });
        if (!quote) {
            line_ += text;
            return;
        }
        line_ += QLatin1Char('"');
        for (QChar c : text) {
            if (c == QLatin1Char('"'))
                line_ += QLatin1Char('"');
            line_ += c;
        }
        line_ += QLatin1Char('"');
    }

    void finishLine() {
        line_ += QLatin1StringView("\r\n");
        sink_.write(line_);
    }

    Utf8Sink& sink_;
    const ExportOptions& options_;
    QChar separator_;
    bool byteOrderMark_;
    ValueText formatter_{options_.formats, valuetext::kExportData};
    std::vector<FieldType> types_;
    QString line_, cell_;
};

// The width a column's values usually need, from its type; titles may widen it.
qsizetype naturalWidth(const ListColumn& column, const ValueText& formatter) {
    switch (column.type) {
    case FieldType::String: {
        const FieldDef* field = schema::findAnyField(column.fieldName);
        // The field's declared size is capped at 40. An unknown field, or a size of 0 or less,
        // takes 20.
        return field && field->size > 0 ? std::min(field->size, 40) : 20;
    }
    case FieldType::Memo:
        return 40;
    case FieldType::Integer:
        return 11;
    case FieldType::Boolean:
        return std::max(formatter.yesText().size(), formatter.noText().size());
    case FieldType::Currency:
        return 14;
    case FieldType::Date:
        // The sample date has a two-digit day and month, so the width follows the user's date
        // layout at its widest.
        return formatter.text(FieldValue::dateTime(datetime::encode(2000, 12, 31)), FieldType::Date).size();
    case FieldType::Time:
        return 5;
    case FieldType::DateTime:
        return 6;
    }
    // This covers a type the switch does not list.
    return 20;
}

// Characters a cell takes on screen: one per code point.
qsizetype visibleLength(const QString& text) {
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text.at(i).isLowSurrogate())
            ++length;
    return length;
}

class AlignedTextWriter final : public TableWriter {
public:
    AlignedTextWriter(Utf8Sink& sink, const ExportOptions& options) : sink_(sink), options_(options) {}

    void begin(const QList<ListColumn>& columns, qint64) override {
        // This must be set first, because appendCell reads each column's alignment, including for
        // the title and dash lines below.
        columns_ = columns;
        widths_.clear();
        for (const ListColumn& column : columns)
            widths_.push_back(std::max(naturalWidth(column, formatter_), visibleLength(column.title)));
        if (options_.headerLine && !options_.title.isEmpty())
            sink_.write(QString(options_.title + QLatin1StringView("\r\n")));
        if (options_.exportDate)
            sink_.write(QCoreApplication::translate("Export", "Created:") + QLatin1Char(' ') +
                        options_.formats.formatDate(options_.created) + QLatin1StringView("\r\n"));
        // One blank line separates the title and date lines from the table whenever either of them
        // was written.
        if (options_.headerLine || options_.exportDate)
            sink_.writeLatin1(QLatin1StringView("\r\n"));
        if (!options_.columnHeaders)
            return;
        line_.clear();
        for (qsizetype i = 0; i < columns.size(); ++i)
            appendCell(i, columns.at(i).title);
        finishLine();
        line_.clear();
        for (qsizetype i = 0; i < columns.size(); ++i)
            appendCell(i, QString(widths_[i], QLatin1Char('-')));
        finishLine();
    }

    void row(const QList<FieldValue>& values) override {
        line_.clear();
        for (qsizetype i = 0; i < values.size() && i < columns_.size(); ++i) {
            cell_.clear();
            formatter_.append(cell_, values.at(i), columns_.at(i).type);
            for (QChar& c : cell_)
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
                    c = QLatin1Char(' ');
            appendCell(i, cell_);
        }
        finishLine();
    }

    void end(qint64) override {}

private:
    void appendCell(qsizetype column, const QString& text) {
        if (column > 0)
            line_ += QLatin1StringView("  ");
        // For example, "42" in a column 11 wide gets 9 blanks. A text longer than the width gets
        // none, so only that line runs over.
        const qsizetype pad = std::max<qsizetype>(0, widths_[column] - visibleLength(text));
        const bool right = columns_.at(column).alignment.testFlag(Qt::AlignRight);
        if (right)
            line_.resize(line_.size() + pad, QLatin1Char(' '));
        line_ += text;
        // The last cell of a line gets no trailing blanks when it is left-aligned. A right-aligned
        // cell is padded before its text.
        if (!right && column + 1 < columns_.size())
            line_.resize(line_.size() + pad, QLatin1Char(' '));
    }

    void finishLine() {
        line_ += QLatin1StringView("\r\n");
        sink_.write(line_);
    }

    Utf8Sink& sink_;
    const ExportOptions& options_;
    ValueText formatter_{options_.formats, valuetext::kExportDocument};
    QList<ListColumn> columns_;
    std::vector<qsizetype> widths_;
    QString line_, cell_;
};

} // namespace

std::unique_ptr<TableWriter> makeDelimitedWriter(Utf8Sink& sink, const ExportOptions& options,
                                                 QChar separator, bool byteOrderMark) {
    return std::make_unique<DelimitedWriter>(sink, options, separator, byteOrderMark);
}

std::unique_ptr<TableWriter> makeAlignedTextWriter(Utf8Sink& sink, const ExportOptions& options) {
    return std::make_unique<AlignedTextWriter>(sink, options);
}
