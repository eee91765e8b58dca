// The word-processing exports as a person sees them on paper: LibreOffice lays each out and prints
// it to PDF, and pdftotext reads what is on the pages. Every column's title and cells lie within the
// page, and awkward notes read as written.
#include "core/data/valuetext.h"
#include "core/export/exporter.h"
#include "core/lists/listpages.h"
#include "core/types/userformats.h"
#include "exportreader.h"
#include "support/testsupport.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The notes hold a line break, a tab, accents, Japanese and an emoji. They are padded with 300
// repeats of a phrase, and endofnotes marks the end, so a cut-off note is caught.
const QString kNotes = QStringLiteral("first line\nsecond\taftertab Zoë naïve 日本語 😀 ") +
                       QStringLiteral("described at length. ").repeated(300) + QStringLiteral("endofnotes");

// A value of each column's kind that reads as one word and differs from the other columns' words.
FieldValue valueFor(const ListColumn& column, int index) {
    // index is the column's position, so no two columns print the same word. For example, column 2
    // gives Text-2, 1002, 3 March 2024, 10:02, 102 hours or 1,234,502 cents, depending on its
    // type.
    switch (column.type) {
    case FieldType::String:
        return FieldValue::text(QStringLiteral("Text-%1").arg(index));
    case FieldType::Memo:
        return FieldValue::text(kNotes);
    case FieldType::Integer:
        return FieldValue::integer(1000 + index);
    case FieldType::Boolean:
        return FieldValue::boolean(true);
    case FieldType::Currency:
        return FieldValue::currency(Currency::fromCents(1'234'500 + index));
    case FieldType::Date:
        return FieldValue::dateTime(datetime::encode(2024, 3, 1 + index));
    case FieldType::Time:
        return FieldValue::dateTime(datetime::encode(1899, 12, 30, 10, index));
    case FieldType::DateTime:
        return FieldValue::dateTime(datetime::hours(100 + index));
    }
    // Types outside the switch get a null value.
    return FieldValue::null();
}

struct Word {
    QString text;
    // Each word's horizontal bounds are stored with its own page's width, so words on different
    // pages are compared against the right edge.
    double xMin, xMax, pageWidth;
};

QList<Word> wordsOnPages(const QJsonObject& pdf) {
    QList<Word> words;
    for (const QJsonValue& page : pdf.value(QStringLiteral("pages")).toArray()) {
        const double width = page[QStringLiteral("width")].toDouble();
        for (const QJsonValue& word : page[QStringLiteral("words")].toArray())
            words << Word{word[QStringLiteral("text")].toString(), word[QStringLiteral("xMin")].toDouble(),
                          word[QStringLiteral("xMax")].toDouble(), width};
    }
    return words;
}

// Whether the word is printed somewhere whole within its page's width.
bool onPage(const QList<Word>& words, const QString& text) {
    return std::any_of(words.cbegin(), words.cend(), [&](const Word& word) {
        // One whole occurrence inside the page is enough; other occurrences may lie anywhere.
        return word.text == text && word.xMin >= 0 && word.xMax <= word.pageWidth;
    });
}

struct PageCase {
    ExportFormat format;
    // The page is a function that returns its definition, so the definition is looked up only when
    // a case runs.
    const ListPageDef& (*page)();
};

// Googletest prints each parameter with this in failure messages: the format's suffix and the
// page's table name.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << formatInfo(c.format).suffix << ' ' << c.page().tableName;
}

class ExportOnPaper : public ::testing::TestWithParam<PageCase> {
protected:
    ScopedUserFormats formats{UserFormats::fixed()};
    TempFolder folder;
};

TEST_P(ExportOnPaper, EveryColumnIsOnThePageAndNotesReadAsWritten) {
    const PageCase c = GetParam();
    const QList<ListColumn> columns = listpages::exportColumns(c.page());
    QList<QList<FieldValue>> rows;
    // Three identical rows are built, so every cell word and the notes appear three times.
    for (int row = 0; row < 3; ++row) {
        QList<FieldValue> values;
        for (int i = 0; i < columns.size(); ++i)
            values << valueFor(columns.at(i), i);
        rows << values;
    }
    MemoryRowSource source(columns, rows);
    ExportOptions options;
    options.format = c.format;
    options.title = QStringLiteral("List");
    const QString path =
        folder.file(QStringLiteral("list.") + QLatin1StringView(formatInfo(c.format).suffix));
    ASSERT_EQ(exportToFile(source, options, path), ExportOutcome::Written);

    const QJsonObject pdf = exportreader::read(QStringLiteral("pdf"), path, folder.path());
    const QList<Word> words = wordsOnPages(pdf);
    ASSERT_FALSE(words.isEmpty());
    // The expected cell texts come from the same value formatter the export documents use, with
    // the current user formats.
    const ValueText formatter(UserFormats::current(), valuetext::kExportDocument);
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn& column = columns.at(i);
        SCOPED_TRACE(column.title.toStdString());
        // Titles are split at spaces because the PDF reader reports single words.
        for (const QString& word : column.title.split(QLatin1Char(' ')))
            EXPECT_TRUE(onPage(words, word)) << "title word " << word.toStdString();
        // Notes are not checked as one cell text. Their words are checked separately below.
        if (column.type != FieldType::Memo) {
            const QString cell = formatter.text(valueFor(column, i), column.type);
            EXPECT_TRUE(onPage(words, cell)) << "cell " << cell.toStdString();
        }
    }
    for (const char* word : {"first", "line", "second", "aftertab", "Zoë", "naïve", "😀", "endofnotes"})
        EXPECT_TRUE(onPage(words, QString::fromUtf8(word))) << "notes word " << word;
    // Japanese may break between any two characters.
    const QString text = pdf.value(QStringLiteral("text")).toString();
    // Whitespace is removed from the whole page text before searching, so a line break inside 日本語
    // does not hide it.
    EXPECT_TRUE(
        QString(text).remove(QRegularExpression(QStringLiteral("\\s"))).contains(QStringLiteral("日本語")));
    // 3 * 300: three rows, each holding notes with 300 repeats of "described".
    EXPECT_EQ(std::count_if(words.cbegin(), words.cend(),
                            [](const Word& word) { return word.text == QLatin1StringView("described"); }),
              3 * 300)
        << "the long notes whole, in every row";
}

INSTANTIATE_TEST_SUITE_P(Pages, ExportOnPaper,
                         ::testing::Values(PageCase{ExportFormat::RichText, &listpages::timesheets},
                                           PageCase{ExportFormat::Word, &listpages::timesheets},
                                           PageCase{ExportFormat::RichText, &listpages::clients},
                                           PageCase{ExportFormat::Word, &listpages::vehicles}),
                         [](const auto& testInfo) {
                             // Each test is named after its format's suffix and the page's table
                             // name.
                             return std::string(formatInfo(testInfo.param.format).suffix) +
                                    testInfo.param.page().tableName;
                         });

// LibreOffice opens a DIF file in its default import with the accents right; what the file's code
// page cannot hold reads as "?".
TEST(DifOnPaper, AccentsReadRightInLibreOfficesDefaultImport) {
    ScopedUserFormats formats{UserFormats::fixed()};
    TempFolder folder;
    const QList<ListColumn> columns{
        {QStringLiteral("CL_Name"), QStringLiteral("Café name"), FieldType::String}};
    // The one row mixes characters a single-byte code page can hold with some it cannot: Japanese
    // and an emoji.
    MemoryRowSource source(columns, {{FieldValue::text(QStringLiteral("Zoë – naïve € Œuvre 日本 😀 end"))}});
    ExportOptions options;
    options.format = ExportFormat::Dif;
    const QString path = folder.file(QStringLiteral("list.dif"));
    ASSERT_EQ(exportToFile(source, options, path), ExportOutcome::Written);

    const QList<QStringList> cells =
        exportreader::rows(exportreader::read(QStringLiteral("dif"), path, folder.path()));
    ASSERT_GE(cells.size(), 2);
    EXPECT_EQ(cells.at(0).value(0), QStringLiteral("Café name"));
    EXPECT_EQ(cells.at(1).value(0), QStringLiteral("Zoë – naïve € Œuvre ?? ? end"));
    // Besides the cell texts, the accented words must also print as themselves on the page.
    const QList<Word> words = wordsOnPages(exportreader::read(QStringLiteral("pdf"), path, folder.path()));
    for (const char* word : {"Café", "Zoë", "–", "naïve", "€", "Œuvre"})
        EXPECT_TRUE(onPage(words, QString::fromUtf8(word))) << word;
}

} // namespace
