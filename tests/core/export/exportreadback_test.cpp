// Every file format written from the awkward fixture and read back by a real reader: Python's
// csv and html.parser, openpyxl, python-docx, and LibreOffice for Rich Text, DIF and SYLK, each
// opened as LibreOffice opens it by default.
#include "core/export/exporter.h"
#include "core/types/userformats.h"
#include "exportfixture.h"
#include "exportreader.h"
#include "support/testsupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

enum class Breaks {
    Exact,   // every character as written
    AsLines, // LF, CR LF and CR each read back as one LF: the format has one kind of line break
};

struct FormatCase {
    ExportFormat format;
    const char* reader;
    Breaks breaks;
    enum Values { Plain, Display, Typed } values;
    // Western: the file is in the Windows Western code page, which has no Japanese nor emoji.
    enum Characters { Unicode, Western } characters = Unicode;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << formatInfo(c.format).suffix;
}

QString expectedText(QString text, const FormatCase& c) {
    if (c.breaks == Breaks::AsLines)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (c.characters == FormatCase::Western) {
        QString western;
        for (const char32_t u : text.toUcs4()) // the fixture's only character past Latin-1 there: the dash
            western += u <= 0xFF || u == U'–' ? QString::fromUcs4(&u, 1) : QStringLiteral("?");
        text = western;
    }
    return text;
}

QStringList expectedRow(int i, const QString& text, const FormatCase& c) {
    const QString date = QStringLiteral("%1/03/2024").arg(5 + i % 20, 2, 10, QLatin1Char('0'));
    const QString level = QString::number(i);
    const QString billable = i % 2 == 0 ? QStringLiteral("True") : QStringLiteral("False");
    switch (c.values) {
    case FormatCase::Plain:
        return {expectedText(text, c),
                date,
                QStringLiteral("14:37"),
                QStringLiteral("25:30"),
                QStringLiteral("1234.50"),
                level,
                billable};
    case FormatCase::Display:
        return {expectedText(text, c),
                date,
                QStringLiteral("14:37"),
                QStringLiteral("25:30"),
                QStringLiteral("$1,234.50"),
                level,
                billable};
    case FormatCase::Typed:
        break;
    }
    if (c.format == ExportFormat::Excel) // openpyxl's Python values
        return {expectedText(text, c),
                QStringLiteral("2024-03-%1 00:00:00").arg(5 + i % 20, 2, 10, QLatin1Char('0')),
                QStringLiteral("14:37:59"),
                QStringLiteral("1 day, 1:30:00"),
                QStringLiteral("1234.5"),
                level,
                billable};
    // DIF and SYLK: numbers typed, the rest as text
    return {expectedText(text, c),
            date,
            QStringLiteral("14:37"),
            QStringLiteral("25:30"),
            QStringLiteral("1234.5"),
            level,
            billable};
}

class ExportReadBack : public ::testing::TestWithParam<FormatCase> {
protected:
    ScopedUserFormats formats{UserFormats::fixed()};
    TempFolder folder;
};

TEST_P(ExportReadBack, EveryCellReadsBackAsWritten) {
    const FormatCase c = GetParam();
    ExportOptions options;
    options.format = c.format;
    options.title = QStringLiteral("List Timesheets");
    options.created = datetime::encode(2026, 12, 13);
    const QString path =
        folder.file(QStringLiteral("list.") + QLatin1StringView(formatInfo(c.format).suffix));
    auto rows = exportfixture::awkwardRows();
    ASSERT_EQ(exportToFile(*rows, options, path), ExportOutcome::Written);

    const QJsonObject result = exportreader::read(QLatin1StringView(c.reader), path, folder.path());
    QList<QStringList> cells = exportreader::rows(result);
    // Readers see the title lines of some formats as rows of their own: the table starts at its headers.
    while (!cells.isEmpty() && cells.first().value(0) != QLatin1StringView("Name"))
        cells.removeFirst();
    ASSERT_FALSE(cells.isEmpty()) << "no header row";
    QStringList titles;
    for (const ListColumn& column : exportfixture::columns())
        titles << column.title;
    EXPECT_EQ(cells.first(), titles);

    const QStringList& texts = exportfixture::awkwardTexts();
    ASSERT_GE(cells.size(), texts.size() + 1);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(cells.at(i + 1), expectedRow(i, texts.at(i), c)) << "row " << i;
    // Spreadsheet readers leave out a last row without values.
    QStringList nulls = cells.value(texts.size() + 1);
    nulls.resize(titles.size());
    EXPECT_EQ(nulls, QStringList(titles.size(), QString())) << "the row of nulls";
    EXPECT_LE(cells.size(), texts.size() + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ExportReadBack,
    ::testing::Values(FormatCase{ExportFormat::Csv, "csv", Breaks::Exact, FormatCase::Plain},
                      FormatCase{ExportFormat::Tsv, "tsv", Breaks::Exact, FormatCase::Plain},
                      FormatCase{ExportFormat::Html, "html", Breaks::Exact, FormatCase::Display},
                      FormatCase{ExportFormat::Excel, "xlsx", Breaks::Exact, FormatCase::Typed},
                      FormatCase{ExportFormat::Word, "docx", Breaks::AsLines, FormatCase::Display},
                      FormatCase{ExportFormat::RichText, "rtf", Breaks::AsLines, FormatCase::Display},
                      FormatCase{ExportFormat::Dif, "dif", Breaks::AsLines, FormatCase::Typed,
                                 FormatCase::Western},
                      FormatCase{ExportFormat::Sylk, "slk", Breaks::AsLines, FormatCase::Typed}),
    [](const auto& testInfo) { return std::string(formatInfo(testInfo.param.format).suffix); });

} // namespace
