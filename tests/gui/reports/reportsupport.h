#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QString>
#include <QStringList>
#include <QTextDocument>

// The templates the build lays beside the test executable.
inline QString builtReportsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
}

// What a test saw of the report previews opened while it ran.
struct SeenPreviews {
    QStringList titles;
    QStringList texts; // the plain text of each previewed document

    // Handles the dialog when it is a report preview: records it and closes it. False otherwise.
    bool take(QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        if (!preview)
            return false;
        titles << preview->windowTitle();
        const auto* document = preview->findChild<QTextDocument*>(QStringLiteral("ReportDocument"));
        texts << (document ? document->toPlainText() : QString());
        return true;
    }
};
