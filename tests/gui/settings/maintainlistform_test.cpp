// The lookup-list editor: save, the question on an edited list, and its opening.
#include "core/settings/globaloptions.h"
#include "gui/settings/maintainlistform.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct CloseCase {
    bool edit;
    bool save;                              // Save, else Cancel
    std::optional<Prompter::Answer> answer; // the question, when one is asked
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
    writeFile(program.file(QStringLiteral("triptype.txt")), "SUPPORT\r\nSEMINAR\r\n");
    if (c.answer)
        prompter.answer(*c.answer);
    QString title;
    ModalScope modal([&](QDialog& dialog) {
        auto& form = static_cast<TMaintainListForm&>(dialog);
        title = form.windowTitle();
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("SUPPORT\nSEMINAR"));
        EXPECT_EQ(form.property("helpContext").toInt(), 24);
        if (c.edit) {
            form.Memo1->moveCursor(QTextCursor::End);
            QTest::keyClick(form.Memo1, Qt::Key_Return);
            QTest::keyClicks(form.Memo1, QStringLiteral("sales call"));
            QTest::keyClick(form.Memo1, Qt::Key_Return);
        }
        (c.save ? form.SaveButton : form.CancelButton)->click();
        return form.result();
    });
    MaintainList(options, LookupList::TripTypes, nullptr);
    EXPECT_EQ(title, QStringLiteral("Maintain Trip Types"));
    EXPECT_EQ(prompter.questions.size(), c.answer ? 1 : 0);
    EXPECT_EQ(readFile(program.file(QStringLiteral("triptype.txt"))), c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaintainListFormTest,
    ::testing::Values(CloseCase{true, true, std::nullopt, "SUPPORT\r\nSEMINAR\r\nsales call\r\n"},
                      CloseCase{false, true, std::nullopt, "SUPPORT\r\nSEMINAR"},
                      CloseCase{true, false, Prompter::Answer::Yes, "SUPPORT\r\nSEMINAR\r\nsales call\r\n"},
                      CloseCase{true, false, Prompter::Answer::No, "SUPPORT\r\nSEMINAR\r\n"},
                      CloseCase{false, false, std::nullopt, "SUPPORT\r\nSEMINAR\r\n"}));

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
        form.ListPath = program.file(QStringLiteral("no/such/folder/paymenttype.txt"));
        form.SaveButton->click();
        stayedOpen = form.isVisible();
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("CASH"));
        return static_cast<int>(QDialog::Rejected);
    });
    MaintainList(options, LookupList::PaymentTypes, nullptr);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.front().contains(QStringLiteral("paymenttype.txt")));
}

} // namespace
