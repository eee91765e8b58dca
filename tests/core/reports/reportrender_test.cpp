/*
 * Tests how report templates are checked, rendered and loaded. checkTemplateSyntax is driven by a
 * table of small templates, each naming the line and a message fragment of its first fault, or
 * none. renderReport is shown to refuse the same faults with the file name and line, to escape
 * every value, to stop on a cancel flag and to enforce a limit on section depth.
 * openReportTemplate is tested for case-insensitive file names, its error on a missing file, and
 * its refusal of anything but a regular file of bounded size. The seven built templates and the
 * notes template are loaded from beside the executable.
 */
#include "core/reports/listreport.h"
#include "core/reports/reportcatalog.h"
#include "core/reports/reportrender.h"
#include "core/types/error.h"
#include "support/htmlparse.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The templates the build lays beside the executables.
QString builtReportsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
}

// One template text with the line its first fault is reported on and a fragment the message must
// contain; a fault line of zero means the text must pass.
struct SyntaxCase {
    const char* name;
    const char* text;
    int faultLine; // 0: sound
    const char* messagePart;
};

class TemplateSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(TemplateSyntax, FindsTheFirstFaultAndItsLine) {
    const SyntaxCase& c = GetParam();
    const auto fault = checkTemplateSyntax(QString::fromUtf8(c.text));
    // The streamed message is built only when the expectation fails, which is when fault holds a
    // value, so the dereference only runs when a fault is present.
    if (c.faultLine == 0) {
        EXPECT_FALSE(fault) << fault->message.toStdString();
        return;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, c.faultLine);
    EXPECT_TRUE(fault->message.contains(QLatin1String(c.messagePart))) << fault->message.toStdString();
}

// An open section left unclosed is reported at the line where it was opened, as in SectionLeftOpen
// and UnclosedSectionAtTheEnd, while a mismatched or stray close is reported at the close. Triple
// braces and the ampersand form are refused because values are always escaped. A partial tag
// passes the check. A set-delimiter tag switches the markers for the rest of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateSyntax,
    ::testing::Values(
        SyntaxCase{"Sound", "<p>{{A}}</p>\n{{#Rows}}{{B}}{{^C}}none{{/C}}{{/Rows}}{{! note }}", 0, ""},
        SyntaxCase{"DelimiterChange", "{{=<% %>=}}\n<%#Rows%><%A%><%/Rows%>", 0, ""},
        SyntaxCase{"TagLeftOpen", "line one\n<p>{{Name</p>", 2, "never closed"},
        SyntaxCase{"SectionLeftOpen", "{{#Rows}}\n{{A}}\n", 1, "\"Rows\" is not closed"},
        SyntaxCase{"WrongSectionClosed", "{{#Rows}}\n{{#Inner}}\n{{/Rows}}", 3, "still open"},
        SyntaxCase{"StrayClose", "a\nb\n{{/Rows}}", 3, "never opened"},
        SyntaxCase{"TripleBraces", "{{{CL_Notes}}}", 1, "always escaped"},
        SyntaxCase{"Ampersand", "x\n{{& CL_Notes}}", 2, "always escaped"},
        SyntaxCase{"EmptyName", "{{#}}{{/}}", 1, "no name"},
        SyntaxCase{"BadDelimiters", "{{=<%=}}", 1, "delimiter"},
        SyntaxCase{"UnclosedSectionAtTheEnd", "<p>\n{{#Rows}}{{A}}{{/Rows}}\n{{#Rows}}", 3, "not closed"},
        SyntaxCase{"OnlyAPartialTag", "{{> header}}", 0, ""},
        SyntaxCase{"OnlyHalfATag", "{{Na", 1, "never closed"},
        SyntaxCase{"SectionInsideItself", "{{#Rows}}\n{{#Rows}}{{/Rows}}{{/Rows}}", 2, "inside itself"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Sections nested past the limit are refused with the line of the first one too deep, before any
// rendering; at the limit they render.
TEST(TemplateSyntax, SectionsNestedDeeperThanTheLimitAreRefusedWithTheirLine) {
    // Builds depth opening tags, each on its own line, so the opener for section i sits on line i
    // + 1; the closers follow on the last line in reverse order.
    const auto nested = [](int depth) {
        QString text;
        for (int i = 0; i < depth; ++i)
            text += QStringLiteral("{{#S%1}}\n").arg(i);
        for (int i = depth - 1; i >= 0; --i)
            text += QStringLiteral("{{/S%1}}").arg(i);
        return text;
    };
    EXPECT_FALSE(checkTemplateSyntax(nested(kMaxSectionDepth)));
    for (const int depth : {kMaxSectionDepth + 1, 10000}) {
        const auto fault = checkTemplateSyntax(nested(depth));
        ASSERT_TRUE(fault) << depth;
        EXPECT_EQ(fault->line, kMaxSectionDepth + 1);
        EXPECT_TRUE(fault->message.contains(QStringLiteral("64 deep"))) << fault->message.toStdString();
        // renderReport runs the same check first and throws a HoralynError naming the line, rather
        // than returning output.
        try {
            renderReport(nested(depth), ReportInput{}, QStringLiteral("deep.mustache"));
            ADD_FAILURE() << "rendered";
        } catch (const HoralynError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("line 65"))) << error.what();
        }
    }
    // A partial tag passes the check and renders as nothing, leaving only the brackets around it.
    EXPECT_EQ(renderReport(QStringLiteral("[{{> header}}]"), ReportInput{}, QStringLiteral("t")),
              QStringLiteral("[]"));
}

// A cancelled rendering stops where it is and gives nothing, on the thread that renders.
TEST(ReportRender, ACancelledRenderingStopsAndGivesNothing) {
    // Twenty thousand records make the rendering long enough to stop part way. The title is left
    // empty, so ReportTitle prints nothing, and the ampersand written in the template text itself
    // passes through unescaped.
    ReportInput input;
    ReportDataset rows{QStringLiteral("ReporterDataset"), {}};
    for (int i = 0; i < 20000; ++i) {
        ReportRecord record;
        record.set(QStringLiteral("CL_Name"), QStringLiteral("Client %1").arg(i));
        rows.records.push_back(record);
    }
    input.datasets.push_back(rows);
    const QString text =
        QStringLiteral("{{#ReporterDataset}}<p>{{CL_Name}} & {{ReportTitle}}</p>{{/ReporterDataset}}");
    std::atomic<bool> cancelled{false};
    const auto whole = renderReport(text, input, QStringLiteral("t"), cancelled);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->contains(QStringLiteral("<p>Client 19999 & </p>")));
    // Values, unlike template text, are escaped in full: the ampersand, both quote marks, the
    // angle brackets and the slash each become an entity.
    EXPECT_EQ(renderReport(QStringLiteral("{{ReportTitle}}"), ReportInput{QStringLiteral("&'\"<>/x"), {}, {}},
                           QStringLiteral("t")),
              QStringLiteral("&amp;&#39;&quot;&lt;&gt;&#x2F;x"));
    // With the flag set before the call, the rendering gives an empty optional rather than a
    // partial page.
    cancelled = true;
    EXPECT_FALSE(renderReport(text, input, QStringLiteral("t"), cancelled));
    // The flag belongs to that rendering alone.
    EXPECT_EQ(renderReport(text, input, QStringLiteral("t")), *whole);
}

// Builds the list report input for one client with the given name and notes, the notes column
// typed Memo, through the same listReportInput the list reports use.
ReportInput oneClient(const QString& name, const QString& notes) {
    MemoryRowSource rows(
        {{QStringLiteral("CL_Name"), QStringLiteral("Name")},
         {QStringLiteral("CL_Code"), QStringLiteral("Code")},
         {QStringLiteral("CL_Notes"), QStringLiteral("Notes"), FieldType::Memo}},
        {{FieldValue::text(name), FieldValue::text(QStringLiteral("C1")), FieldValue::text(notes)}});
    return *listReportInput(rows, QStringLiteral("List Clients Report"), UserFormats::fixed());
}

// Each value carries markup, template tags or quotes. Parsed back, the cell holds exactly the
// original text and no script or b element appears, so values are neither read as HTML nor
// expanded as template tags.
TEST(ReportRender, ValuesAreTextNeverMarkupOrTemplate) {
    const QStringList hostile = {QStringLiteral("<script>alert(1)</script>"),
                                 QStringLiteral("{{CL_Code}} & {{#x}}"),
                                 QStringLiteral("Smith & \"Sons\" <b>Ltd</b>'")};
    for (const QString& value : hostile) {
        const QString html = renderReport(
            QStringLiteral(
                "<table><tr><td>{{#ReporterDataset}}{{CL_Name}}{{/ReporterDataset}}</td></tr></table>"),
            oneClient(value, {}), QStringLiteral("t"));
        const ParsedHtml parsed = parseHtml(html);
        ASSERT_EQ(parsed.tables.size(), 1);
        EXPECT_EQ(parsed.tables[0][0][0], value);
        EXPECT_FALSE(parsed.tags.contains(QStringLiteral("script")));
        EXPECT_FALSE(parsed.tags.contains(QStringLiteral("b")));
    }
}

// A section opened on the second line and never closed makes renderReport throw, and the message
// names the file passed in and that line.
TEST(ReportRender, FaultyTemplateIsAnErrorNamingFileAndLine) {
    try {
        renderReport(QStringLiteral("<p>\n{{#ReporterDataset}}"), ReportInput{},
                     QStringLiteral("mine.mustache"));
        FAIL() << "no error";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("mine.mustache")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("line 2")));
    }
}

// The name is looked up with the .mustache extension added, and the error gives the full path in
// native separators together with the system's reason.
TEST(ReportTemplates, MissingFileIsTheFileOpenErrorNamingThePath) {
    TempFolder folder;
    try {
        openReportTemplate(folder.path(), QStringLiteral("listclientsreportform"));
        FAIL() << "no error";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot open file")));
        EXPECT_TRUE(error.message().contains(
            QDir::toNativeSeparators(folder.file(QStringLiteral("listclientsreportform.mustache")))));
        EXPECT_TRUE(error.message().contains(QStringLiteral("No such file")));
    }
}

// Lookup ignores letter case in both the name and the extension, and fileName reports the name as
// it is on disk.
TEST(ReportTemplates, FileNameLetterCaseDoesNotMatter) {
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("ListClientsReportForm.MUSTACHE")), "<p>{{ReportTitle}}</p>");
    const ReportTemplate found = openReportTemplate(folder.path(), QStringLiteral("listclientsreportform"));
    EXPECT_EQ(found.fileName, QStringLiteral("ListClientsReportForm.MUSTACHE"));
    EXPECT_EQ(found.text, QStringLiteral("<p>{{ReportTitle}}</p>"));
}

// The count pins the catalogue at seven templates, and each must open from the built folder
// without an error.
TEST(ReportTemplates, AllSevenAreLaidBesideTheExecutableAndSound) {
    const QStringList names = allReportTemplates();
    EXPECT_EQ(names.size(), 7);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NO_THROW(openReportTemplate(builtReportsFolder(), name));
    }
}

// Blank lines, markup characters and a 5000-character word must all come through. Because the
// parsed text holds the notes string whole, nothing was dropped, wrapped or left as markup. The
// empty project prints as an empty cell beside its label.
TEST(ReportTemplates, NotesKeepEveryLineAndCharacter) {
    QString notes = QStringLiteral("First line\nSecond <line> & more\n\n");
    notes += QString(5000, QLatin1Char('x')); // one very long word
    notes += QStringLiteral("\nlast");
    const ReportTemplate found =
        openReportTemplate(builtReportsFolder(), QString::fromLatin1(kNotesTemplate));
    const ParsedHtml parsed = parseHtml(
        renderReport(found.text, notesReportInput(QStringLiteral("Acme"), QString(), notes), found.fileName));
    EXPECT_EQ(parsed.headings.value(0), QStringLiteral("View Notes Report"));
    EXPECT_TRUE(parsed.text.contains(notes));
    ASSERT_FALSE(parsed.tables.isEmpty());
    EXPECT_EQ(parsed.tables[0][0], (QStringList{QStringLiteral("Client"), QStringLiteral("Acme")}));
    EXPECT_EQ(parsed.tables[0][1], (QStringList{QStringLiteral("Project"), QString()}));
}

} // namespace

// A template is read like the other files a user edits: only a regular file of a sane size, with
// an error naming it; a pipe is refused at once instead of waited on.
TEST(ReportTemplates, OnlyARegularFileOfASaneSizeIsRead) {
    // Each case turns the template path into something other than a plain readable file: a named
    // pipe, a link to a device, a folder, a sparse file over the size limit, or a regular file
    // with bytes that are not UTF-8. A null reason means the file must be read.
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        const char* reason; // nullptr: read
    };
    const Case cases[] = {
        {"a pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
         "not a regular file"},
        {"a link to /dev/zero", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); },
         "not a regular file"},
        {"a folder", [](const QString& p) { QDir().mkdir(p); }, "not a regular file"},
        {"100 MB",
         [](const QString& p) {
             QFile big(p);
             big.open(QIODevice::WriteOnly);
             big.resize(100LL * 1024 * 1024); // sparse, costs no disk
         },
         "larger than 4 MB"},
        {"invalid UTF-8",
         [](const QString& p) { writeFile(p, QByteArray("<p>\xff\xfe{{ReportTitle}}\xc3</p>")); }, nullptr},
    };
    // Each case gets a fresh folder, so one case's file cannot get in the way of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("listclientsreportform.mustache"));
        c.make(path);
        try {
            const ReportTemplate found =
                openReportTemplate(folder.path(), QStringLiteral("listclientsreportform"));
            // Invalid UTF-8 is read rather than refused, with the bad bytes turned into
            // replacement characters.
            EXPECT_EQ(c.reason, nullptr);
            EXPECT_TRUE(found.text.contains(QChar::ReplacementCharacter));
        } catch (const HoralynError& error) {
            // A refusal is only correct for a case that names a reason, and its message must carry
            // both the native path and that reason.
            ASSERT_NE(c.reason, nullptr) << error.what();
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path))) << error.what();
            EXPECT_TRUE(error.message().contains(QLatin1String(c.reason))) << error.what();
        }
    }
}
