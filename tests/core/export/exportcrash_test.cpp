// A file export killed at every one of its file operations, into a folder that holds an older
// export: afterwards the target is the old file or the whole new one, and the next export leaves
// nothing else behind, in the folder or in the temporary folder.
#include "core/export/exporter.h"
#include "core/export/exportfiles.h"
#include "core/maintenance/fileoperations.h"
#include "core/types/userformats.h"
#include "exportfixture.h"
#include "exportreader.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Three progress reports: after 512 and 1024 rows and at the end.
constexpr int kRows = 1100;
const QByteArray kOldExport("the previous export");

QStringList entries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

ExportOptions optionsFor(ExportFormat format) {
    ExportOptions options;
    options.format = format;
    options.title = QStringLiteral("List Timesheets");
    options.created = datetime::encode(2026, 12, 13);
    return options;
}

// Exports in a child process, which ends just before the given file operation (0: never).
// Returns whether the child ended as expected: killed there, or done.
bool exportInChild(ExportFormat format, const QString& path, int killAt, const QString& temporaryFolder) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Where the Excel library would put its temporary files if told nothing.
        qputenv("TMPDIR", QFile::encodeName(temporaryFolder));
        auto rows = exportfixture::plainRows(kRows);
        const fileops::ScopedStepCounter counter(killAt);
        try {
            exportToFile(*rows, optionsFor(format), path);
        } catch (const std::exception&) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return killAt == 0 ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                       : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Whether the file is the whole export, as a real reader sees it.
bool isWholeExport(ExportFormat format, const QString& path, const QString& workFolder) {
    switch (format) {
    case ExportFormat::Word:
        return exportreader::read(QStringLiteral("docx-count"), path, workFolder)
                   .value(QStringLiteral("count"))
                   .toInt() == kRows + 1;
    case ExportFormat::Excel:
        return exportreader::read(QStringLiteral("xlsx"), path, workFolder)
                   .value(QStringLiteral("rows"))
                   .toArray()
                   .size() == kRows + 1;
    case ExportFormat::Csv:
        return exportreader::read(QStringLiteral("csv"), path, workFolder)
                   .value(QStringLiteral("rows"))
                   .toArray()
                   .size() == kRows + 1;
    default:
        return exportreader::read(QStringLiteral("html"), path, workFolder)
                   .value(QStringLiteral("rows"))
                   .toArray()
                   .size() == kRows + 1;
    }
}

} // namespace

TEST(ExportCrash, KilledAtEveryFileOperationLeavesTheOldFileOrTheNewAndNoLitter) {
    const ScopedUserFormats formats(UserFormats::fixed());
    TempFolder temporary, reader;
    const ExportFormat kFormats[] = {ExportFormat::Excel, ExportFormat::Word, ExportFormat::Csv,
                                     ExportFormat::Html};
    for (const ExportFormat format : kFormats) {
        const QString name = QStringLiteral("list.") + QLatin1String(formatInfo(format).suffix);
        int steps = 0;
        {
            TempFolder counting;
            writeFile(counting.file(name), kOldExport);
            auto rows = exportfixture::plainRows(kRows);
            const fileops::ScopedStepCounter counter;
            ASSERT_EQ(exportToFile(*rows, optionsFor(format), counting.file(name)), ExportOutcome::Written);
            steps = counter.steps();
        }
        ASSERT_GE(steps, 8) << name.toStdString();
        for (int killAt = 1; killAt <= steps; ++killAt) {
            SCOPED_TRACE(name.toStdString() + " killed before file operation " + std::to_string(killAt));
            TempFolder folder;
            const QString path = folder.file(name);
            writeFile(path, kOldExport);
            ASSERT_TRUE(exportInChild(format, path, killAt, temporary.path()));
            const QByteArray left = readFile(path);
            if (left != kOldExport) {
                EXPECT_TRUE(isWholeExport(format, path, reader.path()));
            }
            for (const QString& entry : entries(folder.path()))
                EXPECT_TRUE(entry == name || exportfiles::isPartialName(entry)) << entry.toStdString();

            // The next export is a later process: what the killed one left is older than it.
            QThread::msleep(30);
            ASSERT_TRUE(exportInChild(format, path, 0, temporary.path()));
            EXPECT_EQ(entries(folder.path()), QStringList{name});
            EXPECT_NE(readFile(path), kOldExport);
        }
        EXPECT_TRUE(entries(temporary.path()).isEmpty()) << entries(temporary.path()).join(' ').toStdString();
    }
}

// Only partial files of an export's own pattern that are older than the running program go; the
// user's files, names that merely look alike and a partial file of an export running now stay.
TEST(ExportCrash, TheNextExportRemovesOnlyStaleLeftoversOfItsOwnPattern) {
    const ScopedUserFormats formats(UserFormats::fixed());
    struct Case {
        const char* name;
        bool folder;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {".list.xlsx.AbC123.part", false, true, true},   // an Excel export killed by an earlier version
        {".list.csv.XyZabc.part", true, true, true},     // a private folder, with what it holds
        {".list.docx.QwErTy.part", false, false, false}, // made after this program started
        {"list.csv.AbCdEf", false, true, false},         // not distinct enough to be known as ours
        {".notes.part", false, true, false},
        {"list.part", false, true, false},
        {"report.xlsx", false, true, false},
        {".list.xlsx.AbC12.part", false, true, false},
    };
    TempFolder folder;
    const timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const Case& c : cases) {
        const QString path = folder.file(QLatin1String(c.name));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(path));
            writeFile(path + QStringLiteral("/tmp.XXXX"), "library scratch");
        } else {
            writeFile(path, "bytes");
        }
        if (c.old) {
            ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), hourAgo), 0);
        }
    }
    auto rows = exportfixture::plainRows(3);
    ASSERT_EQ(exportToFile(*rows, optionsFor(ExportFormat::Csv), folder.file(QStringLiteral("new.csv"))),
              ExportOutcome::Written);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(folder.file(QLatin1String(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("new.csv"))));
}
