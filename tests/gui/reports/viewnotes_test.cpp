/*
 * Tests ShowNotes, which shows a client name, a project name and a notes text in a read-only
 * TViewNotesForm whose Print button opens a report preview of the notes. One modal hook serves
 * both dialogs: SeenPreviews takes the preview, and any other dialog is examined as the notes
 * form. A second test points at an empty folder, so printing finds no template and reports one
 * error.
 */
#include "gui/common/zullabel.h"
#include "gui/reports/viewnotes.h"
#include "reportsupport.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Mixes CRLF, a bare LF, a blank line, HTML-like markup, template braces and a 3000-character run.
// The form must show all of it with CRLF turned into LF, and the preview must show the markup and
// braces as plain text.
const QString kNotes =
    QStringLiteral("Line one\r\nLine two <b>bold?</b> & {{x}}\n\n") + QString(3000, QLatin1Char('w'));

TEST(ViewNotes, ShowsTheThreeTextsReadOnlyInAFixedPitchFontAndPrintsThem) {
    ScriptedPrompter prompter;
    SeenPreviews previews;
    bool shown = false;
    ScopedModalHook hook([&](QDialog& dialog) {
        if (previews.take(dialog))
            return int(QDialog::Accepted);
        auto* form = qobject_cast<TViewNotesForm*>(&dialog);
        EXPECT_TRUE(form);
        if (!form)
            return int(QDialog::Rejected);
        shown = true;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("View Notes"));
        EXPECT_EQ(form->minimumSize(), QSize(480, 420));
        EXPECT_EQ(form->CL_Name->text(), QStringLiteral("Acme"));
        EXPECT_EQ(form->PR_Name->text(), QString()); // the client page has no project
        EXPECT_TRUE(form->NotesView->isReadOnly());
        EXPECT_TRUE(QFontInfo(form->NotesView->font()).fixedPitch());
        EXPECT_EQ(form->NotesView->toPlainText(),
                  QString(kNotes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(form->PrintButton->text(), QStringLiteral("&Print"));
        EXPECT_TRUE(form->OKButton->isDefault());
        // The click opens the preview inside the hook's own run, so the hook is entered a second
        // time, and SeenPreviews takes that preview.
        form->PrintButton->click();
        EXPECT_TRUE(form->isVisible()); // the window stays open after the preview
        return int(QDialog::Accepted);
    });
    ShowNotes(QStringLiteral("Acme"), QString(), kNotes, builtReportsFolder());

    EXPECT_TRUE(shown);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(previews.titles, QStringList{QStringLiteral("View Notes Report")});
    EXPECT_TRUE(previews.texts[0].contains(QStringLiteral("Line two <b>bold?</b> & {{x}}")));
    EXPECT_TRUE(previews.texts[0].contains(QString(3000, QLatin1Char('w'))));
}

TEST(ViewNotes, MissingTemplateIsReportedAndNoPreviewShows) {
    ScriptedPrompter prompter;
    TempFolder empty;
    SeenPreviews previews;
    ScopedModalHook hook([&](QDialog& dialog) {
        if (previews.take(dialog))
            return int(QDialog::Accepted);
        // In this test any dialog that is not a preview is the notes form.
        qobject_cast<TViewNotesForm*>(&dialog)->PrintButton->click();
        return int(QDialog::Accepted);
    });
    ShowNotes(QStringLiteral("Acme"), QStringLiteral("Audit"), QStringLiteral("n"), empty.path());
    EXPECT_TRUE(previews.titles.isEmpty());
    ASSERT_EQ(prompter.errors.size(), 1);
    // The empty folder holds no notes template, so the print gives this error instead of a
    // preview.
    EXPECT_TRUE(prompter.errors[0].startsWith(QStringLiteral("Cannot open file")));
    EXPECT_TRUE(prompter.errors[0].contains(QStringLiteral("notesreportform.mustache")));
}

} // namespace
