// The lookup-list editor: save, the question on an edited list, and its opening.
#include "core/settings/globaloptions.h"
#include "gui/settings/maintainlistform.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// TypedAndErased types a letter and deletes it, leaving the text as it was although it was edited.
enum class Edit { None, Line, TypedAndErased };

struct CloseCase {
    Edit edit;
    bool save;                              // Save, else Cancel
    std::optional<Prompter::Answer> answer; // the question, when one is asked
    // The bytes the list file must hold after the dialog closes.
    QByteArray file;
};

class MaintainListFormTest : public ::testing::TestWithParam<CloseCase> {
protected:
    TempFolder program;
    TGlobalOptions options{program.path()};
    ScriptedPrompter prompter;
};

TEST_P(MaintainListFormTest, TheListIsWrittenOnSaveOrWhenAnEditIsConfirmed) {
    const CloseCase& c = GetParam();
    const QString path = program.file(QStringLiteral("triptype.txt"));
    const QByteArray original = "SUPPORT\r\nSEMINAR\r\n";
    writeFile(path, original);
    // A fixed old modification time lets the test tell whether the file was rewritten, even within
    // the same second.
    const QDateTime written(QDate(2024, 1, 2), QTime(3, 4, 5));
    {
        // setFileTime needs an open file. The inner block closes the file before the form reads
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    if (c.answer)
        prompter.answer(*c.answer);
    QString title;
    ModalScope modal([&](QDialog& dialog) {
        auto& form = static_cast<TMaintainListForm&>(dialog);
        title = form.windowTitle();
        // The form shows the lines joined by LF with no trailing line break, while the file keeps
        // CRLF after every line.
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("SUPPORT\nSEMINAR"));
        EXPECT_EQ(form.property("helpContext").toInt(), 24);
        form.Memo1->moveCursor(QTextCursor::End);
        if (c.edit == Edit::Line) {
            QTest::keyClick(form.Memo1, Qt::Key_Return);
            QTest::keyClicks(form.Memo1, QStringLiteral("sales call"));
            QTest::keyClick(form.Memo1, Qt::Key_Return);
        } else if (c.edit == Edit::TypedAndErased) {
            QTest::keyClicks(form.Memo1, QStringLiteral("S"));
            QTest::keyClick(form.Memo1, Qt::Key_Backspace);
        }
        (c.save ? form.SaveButton : form.CancelButton)->click();
        return form.result();
    });
    MaintainList(options, LookupList::TripTypes, nullptr);
    EXPECT_EQ(title, QStringLiteral("Maintain Trip Types"));
    EXPECT_EQ(prompter.questions.size(), c.answer ? 1 : 0);
    EXPECT_EQ(readFile(path), c.file);
    // A list left as it was is not written at all.
    if (c.file == original) {
        EXPECT_EQ(QFileInfo(path).lastModified(), written);
    }
}

// Save writes any real change in CRLF form. Cancel after a real edit asks once: Yes writes and No
// keeps the file. An edit that was typed and erased is not asked about, so the form compares
// content rather than counting keystrokes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaintainListFormTest,
    ::testing::Values(CloseCase{Edit::Line, true, std::nullopt, "SUPPORT\r\nSEMINAR\r\nsales call\r\n"},
                      CloseCase{Edit::None, true, std::nullopt, "SUPPORT\r\nSEMINAR\r\n"},
                      CloseCase{Edit::TypedAndErased, true, std::nullopt, "SUPPORT\r\nSEMINAR\r\n"},
                      CloseCase{Edit::Line, false, Prompter::Answer::Yes,
                                "SUPPORT\r\nSEMINAR\r\nsales call\r\n"},
                      CloseCase{Edit::Line, false, Prompter::Answer::No, "SUPPORT\r\nSEMINAR\r\n"},
                      CloseCase{Edit::TypedAndErased, false, std::nullopt, "SUPPORT\r\nSEMINAR\r\n"},
                      CloseCase{Edit::None, false, std::nullopt, "SUPPORT\r\nSEMINAR\r\n"}));

// With no file yet, the credit-category list opens with its three default entries and reports no
// error.
TEST(MaintainListForm, AListNoEditorNeededYetOpensWithItsDefaults) {
    TempFolder program;
    TGlobalOptions options(program.path());
    ScriptedPrompter prompter;
    QString text;
    ModalScope modal([&](QDialog& dialog) {
        text = static_cast<TMaintainListForm&>(dialog).Memo1->toPlainText();
        return static_cast<int>(QDialog::Rejected);
    });
    MaintainList(options, LookupList::CreditCategories, nullptr);
    EXPECT_EQ(text, QStringLiteral("REFUND\nSALARY\nCONSULTING FEE"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST(MaintainListForm, AListThatCannotBeWrittenKeepsTheDialogOpenWithTheText) {
    TempFolder program;
    TGlobalOptions options(program.path());
    ScriptedPrompter prompter;
    writeFile(program.file(QStringLiteral("paymenttype.txt")), "CASH\r\n");
    bool stayedOpen = false;
    ModalScope modal([&](QDialog& dialog) {
        auto& form = static_cast<TMaintainListForm&>(dialog);
        // Points the form at a folder that does not exist, so the save fails after the edit.
        form.ListPath = program.file(QStringLiteral("no/such/folder/paymenttype.txt"));
        form.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(form.Memo1, QStringLiteral("!"));
        form.SaveButton->click();
        stayedOpen = form.isVisible();
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("CASH!"));
        return static_cast<int>(QDialog::Rejected);
    });
    prompter.answer(Prompter::Answer::No); // closing after the failed save drops the edit
    MaintainList(options, LookupList::PaymentTypes, nullptr);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.front().contains(QStringLiteral("paymenttype.txt")));
}

} // namespace
