// Exports that stop, fail or are killed leave the folder as it was; the Excel sheet's settings and
// its row limit; the Text layout; the clipboard's two flavours.
#include "core/export/exporter.h"
#include "core/export/textwriters.h"
#include "core/export/xlsxexport.h"
#include "core/types/error.h"
#include "core/types/userformats.h"
#include "exportfixture.h"
#include "exportreader.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every format that writes a file. The clipboard is left out because it is exported through
// exportToClipboard and has its own test.
const ExportFormat kFileFormats[] = {ExportFormat::Html, ExportFormat::Word,     ExportFormat::Excel,
                                     ExportFormat::Text, ExportFormat::RichText, ExportFormat::Csv,
                                     ExportFormat::Tsv,  ExportFormat::Dif,      ExportFormat::Sylk};

QString suffix(ExportFormat format) {
    return QString::fromLatin1(formatInfo(format).suffix);
}

// Hidden entries are included so that dot-named leftovers of an export are seen. Sorting makes the
// list comparable with an expected QStringList.
QStringList entries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

ExportOptions optionsFor(ExportFormat format) {
    ExportOptions options;
    options.format = format;
    options.title = QStringLiteral("List Clients");
    options.created = datetime::encode(2026, 12, 13);
    return options;
}

// Each test runs with the fixed user formats and gets a temporary folder of its own.
class Export : public ::testing::Test {
protected:
    ScopedUserFormats formats{UserFormats::fixed()};
    TempFolder folder;
};

// Each format is exported twice: to a path with no file yet and over an existing file. Both
// exports are cancelled partway.
TEST_F(Export, CancelledExportLeavesNoFileAndKeepsTheOldOne) {
    for (const ExportFormat format : kFileFormats) {
        SCOPED_TRACE(suffix(format).toStdString());
        const QString fresh = folder.file(QStringLiteral("fresh.") + suffix(format));
        const QString old = folder.file(QStringLiteral("old.") + suffix(format));
        writeFile(old, "the previous export");
        for (const QString& path : {fresh, old}) {
            auto rows = exportfixture::plainRows(2000);
            int calls = 0;
            // The first report gets true and the second gets false: ++calls is 1 and then 2, and 2
            // < 2 fails. With 2000 rows the second report comes after 1024 rows, before the end.
            const auto stopAtSecond = [&](qint64) { return ++calls < 2; };
            EXPECT_EQ(exportToFile(*rows, optionsFor(format), path, stopAtSecond), ExportOutcome::Cancelled);
        }
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(readFile(old), QByteArray("the previous export"));
        // Only the old file may remain. A partial file, even a hidden one, would show up in this
        // list.
        EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("old.") + suffix(format)});
        // Removing the old file lets the next format start from an empty folder.
        QFile::remove(old);
    }
}

TEST_F(Export, UnwritableFolderGivesTheErrorAndNoFile) {
    const QString locked = folder.file(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // Mode 0555 leaves the folder readable and enterable but not writable.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    PermissionChecksEnforced enforced;
    // If a file can still be created here despite mode 0555, a missing file would prove nothing,
    // so the test skips.
    if (canCreateFileIn(locked))
        GTEST_SKIP() << "permission checks cannot be enforced here";
    for (const ExportFormat format : kFileFormats) {
        SCOPED_TRACE(suffix(format).toStdString());
        auto rows = exportfixture::plainRows(3);
        const QString path = locked + QStringLiteral("/list.") + suffix(format);
        try {
            exportToFile(*rows, optionsFor(format), path);
            ADD_FAILURE() << "no error";
        } catch (const HoralynError& error) {
            // The error must name the target path so the user can see which file failed.
            EXPECT_TRUE(error.message().contains(path)) << error.what();
        }
        EXPECT_TRUE(entries(locked).isEmpty());
    }
}

// A device that takes a few bytes and then fails, as a full disk does.
class FullDevice : public QIODevice {
public:
    // The device opens itself for writing at construction, so it can be handed to a sink at once.
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A write larger than the room left fails whole, and nothing is taken from the room. For
    // example, with room 1000, a write of 600 leaves 400, and a following write of 500 returns -1
    // with the error string set.
    qint64 writeData(const char*, qint64 size) override {
        if (size > room_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        room_ -= size;
        return size;
    }

private:
    qint64 room_;
};

TEST_F(Export, FullDiskIsAnErrorWithItsReason) {
    // 20000 rows are far more than 1000 bytes, so some write must fail.
    FullDevice device(1000);
    Utf8Sink sink(device);
    auto rows = exportfixture::plainRows(20000);
    ExportOptions options = optionsFor(ExportFormat::Csv);
    try {
        auto writer = makeDelimitedWriter(sink, options, QLatin1Char(','));
        writeRows(*rows, *writer);
        // The flush is inside the try as well, so a failure that appears only when the sink
        // flushes still reaches the catch.
        sink.flush();
        ADD_FAILURE() << "no error";
    } catch (const HoralynError& error) {
        // The device's own error text must reach the user, not only a generic failure.
        EXPECT_TRUE(error.message().contains(QStringLiteral("No space left on device"))) << error.what();
    }
}

// Rows that make three progress reports: after 512 and 1024 rows and at the end.
constexpr int kRows = 1100;

// Runs an export in a child process that is killed at its n-th progress report (0: after the
// export returned). Returns whether the child reached that point.
bool exportKilledAt(ExportFormat format, const QString& path, int killAt) {
    // The parent waits for the child and never shares its state, so a killed export cannot disturb
    // the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        auto rows = exportfixture::plainRows(kRows);
        int calls = 0;
        exportToFile(*rows, optionsFor(format), path, [&](qint64) {
            // calls is at least 1 when compared, so killAt 0 never matches here. The child then
            // runs the export to its end and is killed on the line after it.
            if (++calls == killAt)
                ::raise(SIGKILL);
            return true;
        });
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A true result means the child died by SIGKILL, at the chosen report or after the export
    // returned. A crash by another signal or a normal exit gives false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Csv, Excel and Word are the formats tested here, each killed at report 1, 2 and 3 and after
// finishing.
TEST_F(Export, KilledAtAnyStepTheTargetIsTheOldFileOrTheWholeNewOne) {
    const ExportFormat killedFormats[] = {ExportFormat::Csv, ExportFormat::Excel, ExportFormat::Word};
    for (const ExportFormat format : killedFormats) {
        const QString path = folder.file(QStringLiteral("list.") + suffix(format));
        // 0 kills the child after the export returned.
        for (const int killAt : {1, 2, 3, 0}) {
            SCOPED_TRACE(suffix(format).toStdString() + " killed at " + std::to_string(killAt));
            writeFile(path, "the previous export");
            ASSERT_TRUE(exportKilledAt(format, path, killAt));
            const QByteArray now = readFile(path);
            // Even at the third report, which comes at the end of the rows, the target must still
            // hold the old bytes. Only a finished export may replace it.
            if (killAt != 0) {
                EXPECT_EQ(now, QByteArray("the previous export"));
            } else if (format == ExportFormat::Word) {
                const QJsonObject result =
                    exportreader::read(QStringLiteral("docx-count"), path, folder.path());
                // kRows + 1 counts the header line with the data rows.
                EXPECT_EQ(result.value(QStringLiteral("count")).toInt(), kRows + 1);
            } else {
                const QString reader =
                    format == ExportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
                const QJsonObject result = exportreader::read(reader, path, folder.path());
                EXPECT_EQ(result.value(QStringLiteral("rows")).toArray().size(), kRows + 1);
            }
            // What a killed export may leave is hidden and never takes the target's name.
            for (const QString& name : entries(folder.path()))
                EXPECT_TRUE(name == QFileInfo(path).fileName() || name.startsWith(QLatin1Char('.')))
                    << name.toStdString();
        }
        // Emptying the folder makes each format start with only its own files.
        for (const QString& name : entries(folder.path()))
            QFile::remove(folder.file(name));
    }
}

TEST_F(Export, ExcelSheetSettingsAndTypedCells) {
    const QString path = folder.file(QStringLiteral("list.xlsx"));
    auto rows = exportfixture::awkwardRows();
    ASSERT_EQ(exportToFile(*rows, optionsFor(ExportFormat::Excel), path), ExportOutcome::Written);
    const QJsonObject result = exportreader::read(QStringLiteral("xlsx"), path, folder.path());
    const QJsonObject sheet = result.value(QStringLiteral("sheets")).toArray().at(0).toObject();
    // The column width is checked to within one unit; the margin must be exactly 0.3.
    EXPECT_NEAR(sheet.value(QStringLiteral("width")).toDouble(), 20.0, 1.0);
    EXPECT_DOUBLE_EQ(sheet.value(QStringLiteral("margin")).toDouble(), 0.3);
    // &P is the header and footer code that Excel replaces with the page number.
    EXPECT_TRUE(sheet.value(QStringLiteral("footer")).toString().contains(QStringLiteral("&P")))
        << sheet.value(QStringLiteral("footer")).toString().toStdString();
    EXPECT_EQ(result.value(QStringLiteral("font")).toArray(), (QJsonArray{QStringLiteral("Arial"), 8, true}));

    const QList<QStringList> types = exportreader::rows(result, QStringLiteral("types"));
    const QList<QStringList> numberFormats = exportreader::rows(result, QStringLiteral("formats"));
    // Row 10 holds "=1+1": text, like every name; then a date, a time, a duration, an amount, an integer, a
    // boolean.
    EXPECT_EQ(types.at(10), (QStringList{"s", "d", "d", "d", "n", "n", "b"}));
    // The date format is the fixed user's dd/MM/yyyy turned into Excel's form. [h]:mm lets the
    // 25.5-hour duration show hours past a day. The boolean column is left out of the number
    // formats.
    EXPECT_EQ(numberFormats.at(10).mid(1, 5),
              (QStringList{"dd/mm/yyyy", "hh:mm", "[h]:mm", "#,##0.00", "0"}));
    // Row 0 is the header, so rows 1 to the count of awkward texts hold the names. The row with
    // the empty text may give an empty type, but no name may become a formula or a number.
    for (int row = 1; row <= exportfixture::awkwardTexts().size(); ++row)
        EXPECT_TRUE(types.at(row).at(0) == QLatin1String("s") || types.at(row).at(0).isEmpty()) << row;
}

TEST_F(Export, ExcelRowsBeyondASheetContinueOnTheNextUnderTheSameHeaders) {
    const QString path = folder.file(QStringLiteral("long.xlsx"));
    auto rows = exportfixture::plainRows(7);
    const ExportOptions options = optionsFor(ExportFormat::Excel);
    {
        // The limit of 3 here counts data rows: 7 rows split 3, 3, 1. With its header, each sheet
        // holds 4, 4 and 2 rows.
        auto writer = makeXlsxWriter(path, options, 3);
        ASSERT_EQ(writeRows(*rows, *writer), ExportOutcome::Written);
    }
    const QJsonObject result = exportreader::read(QStringLiteral("xlsx"), path, folder.path());
    const QJsonArray sheets = result.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets.at(0).toObject().value(QStringLiteral("rows")).toInt(), 4);
    EXPECT_EQ(sheets.at(2).toObject().value(QStringLiteral("rows")).toInt(), 2);
    QStringList names;
    for (const QStringList& row : exportreader::rows(result))
        names << row.at(0);
    EXPECT_EQ(names, (QStringList{"Name", "Client 0", "Client 1", "Client 2", "Name", "Client 3", "Client 4",
                                  "Client 5", "Name", "Client 6"}));
}

TEST_F(Export, TextColumnsLineUp) {
    const QString path = folder.file(QStringLiteral("list.txt"));
    auto rows = exportfixture::awkwardRows();
    ASSERT_EQ(exportToFile(*rows, optionsFor(ExportFormat::Text), path), ExportOutcome::Written);
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.at(0), QStringLiteral("List Clients"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Created: 13/12/2026"));
    const QString& header = lines.at(3);
    const qsizetype dateColumn = header.indexOf(QStringLiteral("Start Date"));
    // The end of "Rate" is taken rather than its start because the Rate column is right-aligned.
    const qsizetype rateEnd = header.indexOf(QStringLiteral("Rate")) + 4;
    ASSERT_GT(dateColumn, 0);
    // The rows under the header: names of every kind, the date under its title, amounts ending under theirs.
    for (qsizetype i = 5; i < 5 + exportfixture::awkwardTexts().size(); ++i) {
        const QString& line = lines.at(i);
        if (exportfixture::awkwardTexts().at(i - 5).contains(QStringLiteral("😀")))
            continue; // one character in two code units: the line is one unit longer
        if (exportfixture::awkwardTexts().at(i - 5).size() > 100)
            continue; // longer than a name can be: it pushes the rest of its line along
        // Row r, which is i - 5, is dated 5 March plus r % 20 days, so row 3 must show "08/" under
        // the start of "Start Date".
        EXPECT_EQ(line.mid(dateColumn, 3),
                  QStringLiteral("%1/").arg(5 + (i - 5) % 20, 2, 10, QLatin1Char('0')))
            << line.toStdString();
        // The nine characters that end where "Rate" ends must be the amount in its display form.
        EXPECT_EQ(line.mid(rateEnd - 9, 9), QStringLiteral("$1,234.50")) << line.toStdString();
        // Tabs and line breaks inside a name must not reach the output, or the columns after them
        // would shift.
        EXPECT_FALSE(line.contains(QLatin1Char('\t')) || line.contains(QLatin1Char('\n')) ||
                     line.contains(QLatin1Char('\r')));
    }
}

TEST_F(Export, ClipboardOffersTabSeparatedTextAndAnHtmlTable) {
    auto rows = exportfixture::awkwardRows();
    ClipboardContent content;
    ASSERT_EQ(exportToClipboard(*rows, optionsFor(ExportFormat::Clipboard), content), ExportOutcome::Written);
    // The clipboard texts are written to files because the reader takes paths.
    writeFile(folder.file(QStringLiteral("clip.tsv")), content.text.toUtf8());
    writeFile(folder.file(QStringLiteral("clip.html")), content.html.toUtf8());
    // No byte order mark may open the plain text.
    EXPECT_FALSE(content.text.startsWith(QChar(0xFEFF)));
    for (const char* kind : {"tsv", "html"}) {
        SCOPED_TRACE(kind);
        const QList<QStringList> cells = exportreader::rows(
            exportreader::read(QString::fromLatin1(kind),
                               folder.file(QStringLiteral("clip.") + QLatin1String(kind)), folder.path()));
        // The count is the awkward texts plus the header row and the row of nulls.
        ASSERT_EQ(cells.size(), exportfixture::awkwardTexts().size() + 2);
        for (int i = 0; i < exportfixture::awkwardTexts().size(); ++i)
            EXPECT_EQ(cells.at(i + 1).at(0), exportfixture::awkwardTexts().at(i));
    }
}

} // namespace
