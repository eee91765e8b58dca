#pragma once

#include "gui/reports/reportpages.h"
#include "gui/reports/reportpreview.h"
#include <QCoreApplication>
#include <QDialog>

#include <QString>
#include <QStringList>

// The templates the build lays beside the test executable.
inline QString builtReportsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
}

// What a test saw of the report previews opened while it ran.
struct SeenPreviews {
    QStringList titles;
    QStringList texts; // the text of each preview's pages, page after page
    QList<int> pageCounts;

    // Handles the dialog when it is a report preview: lays out the rest of its pages, records it
    // and closes it. False otherwise.
    bool take(QDialog& dialog) {
        auto* preview = qobject_cast<ReportPreviewDialog*>(&dialog);
        if (!preview)
            return false;
        titles << preview->windowTitle();
        QString text;
        if (preview->finishLayout()) {
            for (int page = 0; page < preview->pages().pageCount(); ++page)
                text += preview->pages().pageText(page) + QLatin1Char('\n');
        }
        texts << text;
        pageCounts << preview->pages().pageCount();
        return true;
    }
};
