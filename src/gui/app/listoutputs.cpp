// What a list hands to export, printing and the notes viewer. Each body is on its own, so that
// each of those features replaces just its own. They sit with the main window, which joins the
// features, so that the list pages include none of the windows they hand their rows to.
#include "gui/lists/listusercontrol.h"

#include "core/reports/reportrender.h"
#include "core/settings/globaloptions.h"
#include "core/types/clock.h"
#include "gui/export/exportlist.h"
#include "gui/reports/reportrunner.h"
#include "gui/reports/viewnotes.h"

#include <QDesktopServices>
#include <QUrl>

void TListUserControl::ExportList() {
    const std::unique_ptr<RowSource> rows = CurrentRows();
    ExportListSettings settings;
    settings.title = page_.report.translatedTitle();
    settings.startFolder = options_.ApplicationFolder;
    settings.now = Now();
    ::ExportList(this, *rows, settings);
}

void TListUserControl::PrintList() {
    ReportFile = reportTemplatePath(options_.ReportsFolder, QString::fromLatin1(page_.report.templateName));
    const std::unique_ptr<RowSource> rows = ReportRows();
    PrintListReport(this, options_.ReportsFolder, QString::fromLatin1(page_.tableName), *rows);
}

void TListUserControl::DesignList() {
    ReportFile = reportTemplatePath(options_.ReportsFolder, QString::fromLatin1(page_.report.templateName));
    // Templates are plain text files: the desktop's editor for them is the designer.
    QDesktopServices::openUrl(QUrl::fromLocalFile(ReportFile));
}

void TListUserControl::ViewNotes() {
    FillNotes();
    ShowNotes(NotesClientName, NotesProjectName, NotesText, options_.ReportsFolder, this);
}
