/*
 * Tests the writing, copying and printing of charts from the page that ChartsFixture opens. Saved
 * files are read back by outside tools: python3 for the SVG's bars and texts, and ImageMagick's
 * identify for a PNG's size. Failures must name the path and leave no file behind. Copy is checked
 * through the clipboard image, and print through the preview dialog, which a modal hook catches.
 */
#include "gui/charts/chartoutput.h"

#include "chartsfixture.h"
#include "core/types/error.h"
#include "gui/reports/reportpages.h"
#include "gui/reports/reportpreview.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// What a reader outside the program finds in a file: Python's XML parser for an SVG (the shapes
// drawn in the billable colour, and the texts as shown, runs of blanks as one), ImageMagick for a PNG (its
// size).
QString run(const QString& program, const QStringList& arguments) {
    // Waits up to 60 seconds. A nonzero exit fails the test and shows the program's error output,
    // and the trimmed standard output is returned.
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// walk passes each node's fill down to its children, so shapes inside a filled group count too.
// The script prints the bar count on the first line and the texts, joined by |, on the second.
const char* const kSvgReader = R"(
import sys, xml.etree.ElementTree as ET
ns = '{http://www.w3.org/2000/svg}'
root = ET.parse(sys.argv[1]).getroot()
bars = 0
def walk(node, fill):
    global bars
    fill = node.get('fill', fill)
    if node.tag in (ns + 'path', ns + 'rect', ns + 'polygon') and fill == '#4e9a06':
        bars += 1
    for child in node:
        walk(child, fill)
walk(root, None)
texts = [' '.join(''.join(t.itertext()).split()) for t in root.iter(ns + 'text')]
print(bars)
print('|'.join(texts))
)";

TEST(ChartOutput, ASavedSvgHoldsTheBarsAndTheirNames) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    TempFolder out;
    const QString path = QDir(out.path()).filePath(QStringLiteral("clients.svg"));
    chartoutput::write(*page.ClientView, path, chartoutput::formatOf(path),
                       QStringLiteral("Hours by client"));
    const QStringList read =
        run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(kSvgReader), path})
            .split(QLatin1Char('\n'));
    // Exactly two lines: the bar count and the texts.
    ASSERT_EQ(read.size(), 2);
    // A billable bar for each client.
    EXPECT_GE(read[0].toInt(), 2);
    // The client's name and amount come out as one text, with runs of blanks already collapsed to
    // one.
    EXPECT_TRUE(read[1].contains(QStringLiteral("Acme $300.00"))) << read[1].toStdString();
    EXPECT_TRUE(read[1].contains(QStringLiteral("Hours by client")));
}

TEST(ChartOutput, ASavedPngHasTheSizeOfWhatItShows) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    TempFolder out;
    // Both a single chart view and the whole chart panel are written, each to a file named after
    // its object.
    for (QWidget* target : {static_cast<QWidget*>(page.PeriodView), page.ChartPanel}) {
        const QString path = QDir(out.path()).filePath(target->objectName() + QStringLiteral(".png"));
        chartoutput::write(*target, path, chartoutput::formatOf(path), QString());
        EXPECT_EQ(
            run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path}),
            QStringLiteral("PNG %1 %2").arg(target->width()).arg(target->height()));
    }
}

TEST(ChartOutput, ATargetThatCannotBeWrittenFailsClearlyAndLeavesNoFile) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    TempFolder out;
    // One path has a missing parent folder; the other names an existing folder, so neither can be
    // written as a file.
    const QString missing = QDir(out.path()).filePath(QStringLiteral("gone/chart.png"));
    const QString folder = QDir(out.path()).filePath(QStringLiteral("taken.svg"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {missing, folder}) {
        try {
            chartoutput::write(*page.ClientView, path, chartoutput::formatOf(path), QString());
            ADD_FAILURE() << "written: " << path.toStdString();
        } catch (const HoralynError& error) {
            // The error message must name the failed path in native separators.
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path)))
                << error.message().toStdString();
        }
    }
    // After both failures, only the folder made above is left in the output folder.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"taken.svg"});
    // The folder itself is still empty, so nothing was written into it either.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

} // namespace

namespace {

TEST(ChartOutput, CopyPutsTheChartOnTheClipboardAndPrintShowsItInThePreview) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    // The clipboard image has the view's size.
    chartoutput::copy(*page.PeriodView);
    EXPECT_EQ(QApplication::clipboard()->image().size(), page.PeriodView->size());

    int previews = 0;
    ModalScope hook([&previews](QDialog& dialog) {
        auto* preview = qobject_cast<ReportPreviewDialog*>(&dialog);
        EXPECT_NE(preview, nullptr);
        if (preview) {
            ++previews;
            // finishLayout must succeed before the page count is read, and the chart must fit on
            // one page.
            EXPECT_TRUE(preview->finishLayout());
            EXPECT_EQ(preview->pages().pageCount(), 1);
        }
        return int(QDialog::Rejected);
    });
    chartoutput::print(*page.ChartPanel, QStringLiteral("Charts"), &page);
    EXPECT_EQ(previews, 1);
    // The fixture's prompter has no error messages, so neither copy nor print reported a failure.
    EXPECT_TRUE(f.prompter.errors.isEmpty()) << f.prompter.errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
