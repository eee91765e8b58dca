// The editor framework, driven through the client editor: the add / edit / view / delete sequence,
// the save question, the rules and their indicators, and the window position.
#include "core/editors/recorddelete.h"
#include "core/settings/inifile.h"
#include "editorfixture.h"
#include "gui/common/amountedit.h"
#include "gui/editors/clientform.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

namespace {

// Sends a focus-out so the field's rule is checked as if the user tabbed away.
void leave(QWidget* control) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(control, &out);
}

// Types the text as real key clicks, so the control's length limits and change tracking apply.
void type(QWidget* control, const QString& text) {
    QTest::keyClicks(control, text);
}

// Holds the kind name passed to `editor()`, plus the caption, object name and help context that
// the Add window must show.
struct CaptionCase {
    const char* kind;
    const char* addCaption;
    const char* formName;
    int helpTopic;
};

class EditorCaptionTest : public EditorTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(EditorCaptionTest, EachEditorIsCaptionedByModeAndNoun) {
    const CaptionCase& c = GetParam();
    auto form = editor(c.kind);
    QString caption;
    ModalScope modal(onEditor([&](TEditForm& shownForm) {
        caption = shownForm.windowTitle();
        EXPECT_TRUE(shownForm.SaveButton->isVisible());
        EXPECT_TRUE(shownForm.SaveButton->isEnabled()); // a new record counts as changed
        EXPECT_EQ(shownForm.CancelButton->text(), QStringLiteral("&Cancel"));
        // This answer is queued for the save question asked after the window closes, so it must be
        // set before returning.
        prompter.answer(Prompter::Answer::No);
        return QDialog::Rejected;
    }));
    EXPECT_FALSE(form->AddRecord());
    EXPECT_EQ(caption, QString::fromLatin1(c.addCaption));
    EXPECT_EQ(form->objectName(), QString::fromLatin1(c.formName));
    EXPECT_EQ(form->property("helpContext").toInt(), c.helpTopic);
    EXPECT_EQ(prompter.questions,
              QStringList{"Changes have been made to the record. Do you wish to save them?"});
    // Answering No to the save question leaves the table empty.
    EXPECT_EQ(rows::count(data, form->record().table().qsqlName()), 0);
}

// Each test instance is named after its form name, so a failure shows which editor it was.
INSTANTIATE_TEST_SUITE_P(Kinds, EditorCaptionTest,
                         ::testing::Values(CaptionCase{"Client", "Add Client", "EditClient", 6},
                                           CaptionCase{"Project", "Add Project", "EditProject", 7},
                                           CaptionCase{"Timesheet", "Add Timesheet", "EditTimesheet", 8},
                                           CaptionCase{"Account", "Add Account", "EditGenLedger", 9},
                                           CaptionCase{"Vehicle", "Add Vehicle", "EditVehicle", 10}),
                         [](const auto& tested) { return std::string(tested.param.formName); });

TEST_F(EditorTest, OnlyTheFiveRecordKindsHaveAnEditor) {
    // The kind lookup is case-sensitive, and kinds with no editor give null rather than a default
    // form.
    EXPECT_EQ(CreateEditForm(QStringLiteral("client"), data, options, nullptr), nullptr);
    EXPECT_EQ(CreateEditForm(QStringLiteral("Invoice"), data, options, nullptr), nullptr);
}

// Holds the answers, queued in order for the save questions, the number of rows expected
// afterwards, and whether the editor should still be open after the first close.
struct AnswerCase {
    std::vector<Prompter::Answer> answers;
    int rowsStored;
    bool stayedOpen;
};

class SaveQuestionTest : public EditorTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SaveQuestionTest, ClosingWithChangesAsksAndFollowsTheAnswer) {
    const AnswerCase& c = GetParam();
    for (Prompter::Answer answer : c.answers)
        prompter.answer(answer);
    auto form = editor("Client");
    auto& client = static_cast<TEditClient&>(*form);
    bool stayedOpen = false;
    ModalScope modal(onEditor([&](TEditForm&) {
        type(client.CL_Name, QStringLiteral("Acme"));
        type(client.CL_Contact, QStringLiteral("Jo"));
        // The reject asks the save question inside the modal loop, so the first queued answer
        // decides whether the window stays open.
        client.reject(); // the close box or Cancel
        stayedOpen = client.isVisible();
        if (stayedOpen) {
            EXPECT_EQ(client.CL_Name->text(), QStringLiteral("Acme"));
        }
        return QDialog::Rejected;
    }));
    // Even a record saved on the way out reports false: the window closed with Cancel.
    EXPECT_FALSE(form->AddRecord());
    EXPECT_EQ(stayedOpen, c.stayedOpen);
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), c.rowsStored);
    // Each answer is used by exactly one question. In the cases that begin with Closed, the
    // question is asked a second time when the callback's Rejected closes the window.
    EXPECT_EQ(prompter.questions.size(), static_cast<qsizetype>(c.answers.size()));
}

// Closed, Yes: dismissing the first question keeps the editor open with "Acme". The second close
// asks again, and Yes stores the one row.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestionTest,
    ::testing::Values(AnswerCase{{Prompter::Answer::Yes}, 1, false},
                      AnswerCase{{Prompter::Answer::No}, 0, false},
                      AnswerCase{{Prompter::Answer::Closed, Prompter::Answer::No}, 0, true},
                      AnswerCase{{Prompter::Answer::Closed, Prompter::Answer::Yes}, 1, true}));

TEST_F(EditorTest, EveryFailingRuleShowsItsIndicatorAndOneMessageAndTheEditorStaysOpen) {
    auto form = editor("Client");
    auto& client = static_cast<TEditClient&>(*form);
    ModalScope modal(onEditor([&](TEditForm&) {
        // Saving with both required fields empty shows one error message and marks every failing
        // field. CL_Code has no rule, so it shows no marker.
        client.SaveButton->click();
        EXPECT_TRUE(client.isVisible());
        EXPECT_TRUE(client.ValidationFailed);
        EXPECT_EQ(prompter.errors, QStringList{"Save operation not allowed as errors exist."});
        EXPECT_EQ(client.errorShown(QStringLiteral("CL_Name")), QStringLiteral("Client must be specified."));
        EXPECT_EQ(client.errorShown(QStringLiteral("CL_Contact")),
                  QStringLiteral("Client Contact must be specified."));
        EXPECT_EQ(client.errorShown(QStringLiteral("CL_Code")), std::nullopt);

        type(client.CL_Name, QStringLiteral("Acme"));
        // Leaving the field checks its rule again, so the marker clears or returns without a Save.
        leave(client.CL_Name);
        EXPECT_EQ(client.errorShown(QStringLiteral("CL_Name")), std::nullopt);
        client.CL_Name->selectAll();
        QTest::keyClick(client.CL_Name, Qt::Key_Delete);
        leave(client.CL_Name);
        EXPECT_EQ(client.errorShown(QStringLiteral("CL_Name")), QStringLiteral("Client must be specified."));
        type(client.CL_Name, QStringLiteral("Acme"));
        // Two spaces pass the contact rule: the save succeeds without a second error.
        type(client.CL_Contact, QStringLiteral("  "));
        return QDialog::Accepted;
    }));
    EXPECT_TRUE(form->AddRecord());
    EXPECT_EQ(prompter.errors.size(), 1);
    ASSERT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    // An empty rate is stored as a zero amount, not left unset.
    EXPECT_EQ(stored(QStringLiteral("Client"), form->record().key(), QStringLiteral("CL_DefaultRate")),
              FieldValue::currency(Currency()));
}

TEST_F(EditorTest, TextsAreStoppedAtTheFieldSizeInTheControl) {
    auto form = editor("Client");
    auto& client = static_cast<TEditClient&>(*form);
    const std::pair<QLineEdit*, int> limits[] = {
        {client.CL_Name, 50},    {client.CL_Code, 10},    {client.CL_Contact, 30},  {client.CL_Email, 30},
        {client.DBAdvEdit4, 20}, {client.DBAdvEdit8, 50}, {client.DBAdvEdit10, 10}, {client.DBAdvEdit11, 10}};
    for (const auto& [edit, size] : limits)
        EXPECT_EQ(edit->maxLength(), size) << edit->objectName().toStdString();
    ModalScope modal(onEditor([&](TEditForm&) {
        // Sixty characters are typed, but the 50-character limit stops the rest, so the stored
        // name has exactly 50.
        type(client.CL_Name, QString(60, QLatin1Char('x')));
        type(client.CL_Contact, QStringLiteral("Jo"));
        return QDialog::Accepted;
    }));
    ASSERT_TRUE(form->AddRecord());
    EXPECT_EQ(stored(QStringLiteral("Client"), form->record().key(), QStringLiteral("CL_Name")).asText(),
              QString(50, QLatin1Char('x')));
}

TEST_F(EditorTest, AnUnchangedRecordAsksNothingAndWritesNothing) {
    // 12000 cents is shown in the rate field as $120.00.
    const QString key = rows::addClient(data, QStringLiteral("Acme"), Currency::fromCents(12000));
    auto form = editor("Client");
    auto& client = static_cast<TEditClient&>(*form);
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(client.windowTitle(), QStringLiteral("Edit Client"));
        EXPECT_EQ(client.CL_Name->text(), QStringLiteral("Acme"));
        EXPECT_EQ(client.CL_Rate->text(), QStringLiteral("$120.00"));
        // A record opened for editing starts unchanged, so Save is disabled and closing asks
        // nothing.
        EXPECT_FALSE(client.SaveButton->isEnabled());
        return QDialog::Rejected;
    }));
    EXPECT_FALSE(form->EditRecord(key));
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(EditorTest, TheRateOfAStoredClientIsSavedWhenChanged) {
    const QString key = rows::addClient(data, QStringLiteral("Acme"), Currency::fromCents(12000));
    auto form = editor("Client");
    auto& client = static_cast<TEditClient&>(*form);
    ModalScope modal(onEditor([&](TEditForm&) {
        client.CL_Rate->setFocus();
        client.CL_Rate->selectAll();
        // 95.5 is stored as 9550 cents.
        type(client.CL_Rate, QStringLiteral("95.5"));
        EXPECT_TRUE(client.SaveButton->isEnabled());
        return QDialog::Accepted;
    }));
    EXPECT_TRUE(form->EditRecord(key));
    EXPECT_EQ(stored(QStringLiteral("Client"), key, QStringLiteral("CL_DefaultRate")),
              FieldValue::currency(Currency::fromCents(9550)));
}

TEST_F(EditorTest, ViewShowsTheRecordReadOnlyWithOnlyAnOkButton) {
    const QString key = rows::addClient(data, QStringLiteral("Acme"));
    auto form = editor("Client");
    auto& client = static_cast<TEditClient&>(*form);
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(client.windowTitle(), QStringLiteral("View Client"));
        EXPECT_FALSE(client.SaveButton->isVisible());
        EXPECT_EQ(client.CancelButton->text(), QStringLiteral("&OK"));
        EXPECT_TRUE(client.CL_Name->isReadOnly());
        EXPECT_TRUE(client.CL_Rate->isReadOnly());
        EXPECT_TRUE(client.DBMemo1->isReadOnly());
        type(client.CL_Name, QStringLiteral("changed"));
        // In view mode, returning Accepted still writes nothing, and the typed text does not
        // change the stored name.
        return QDialog::Accepted; // even Enter saves nothing
    }));
    form->ViewRecord(key);
    EXPECT_EQ(stored(QStringLiteral("Client"), key, QStringLiteral("CL_Name")).asText(),
              QStringLiteral("Acme"));
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(EditorTest, AKeyThatVanishedIsReportedNotIgnored) {
    const QString key = rows::addClient(data, QStringLiteral("Acme"));
    auto form = editor("Client");
    ModalScope modal(onEditor([&](TEditForm&) { return QDialog::Rejected; }));
    // An unknown key is reported with a warning before the window is shown; `shown` stays 0.
    EXPECT_FALSE(form->EditRecord(QStringLiteral("{gone}")));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(prompter.warnings,
              QStringList{"This record no longer exists; it may have been deleted meanwhile."});

    // Deleted while it was open: the save error leaves the editor open with the input.
    auto again = editor("Client");
    auto& client = static_cast<TEditClient&>(*again);
    ModalScope second(onEditor([&](TEditForm&) {
        type(client.CL_Code, QStringLiteral("A1"));
        // The row is deleted while the editor is open, so the save fails with an error. The window
        // stays open and keeps "A1".
        DeleteRow(data, QStringLiteral("Client"), key);
        client.SaveButton->click();
        EXPECT_TRUE(client.isVisible());
        EXPECT_EQ(client.CL_Code->text(), QStringLiteral("A1"));
        // Queued for the save question asked when the window then closes.
        prompter.answer(Prompter::Answer::No);
        return QDialog::Rejected;
    }));
    EXPECT_FALSE(again->EditRecord(key));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.front().contains(QStringLiteral("no longer exists")));
}

TEST_F(EditorTest, DeleteAsksFirstAndRemovesOnlyTheOneRow) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    rows::addProject(data, acme, QStringLiteral("Roof"));
    auto form = editor("Client");
    // `DeleteRecord` works on `DeleteKey` and needs no editor window, as `shown` stays 0.
    form->DeleteKey = acme;
    prompter.answer(Prompter::Answer::No);
    EXPECT_FALSE(form->DeleteRecord());
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(form->DeleteRecord());
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 0);
    // Deleting the client leaves its project row in place, as the question text warns.
    EXPECT_EQ(rows::count(data, QStringLiteral("Project")), 1);
    EXPECT_EQ(
        prompter.questions,
        QStringList(
            2, QStringLiteral(
                   "This client has 1 project. The project leaves the project tree and the Projects page. "
                   "Delete this record?")));
    // The third attempt finds no row, so it warns and asks nothing more.
    EXPECT_FALSE(form->DeleteRecord());
    EXPECT_EQ(prompter.warnings,
              QStringList{"This record no longer exists; it may have been deleted meanwhile."});
    EXPECT_EQ(shown, 0);
}

TEST_F(EditorTest, TheWindowOpensWhereItWasLastClosed) {
    const QString key = rows::addClient(data, QStringLiteral("Acme"));
    {
        auto form = editor("Client");
        ModalScope modal(onEditor([&](TEditForm& shownForm) {
            // The position is saved when the editor closes, under the form name EditClient.
            shownForm.move(123, 77);
            return QDialog::Rejected;
        }));
        form->ViewRecord(key);
    }
    IniFile ini(options.IniFileName);
    EXPECT_EQ(ini.readInteger(QStringLiteral("EditClient"), QStringLiteral("Left"), -1), 123);
    auto form = editor("Client");
    // The next editor takes the stored position when it is made, before it is shown.
    EXPECT_EQ(form->pos(), QPoint(123, 77));
}

TEST_F(EditorTest, AStoredPlaceOffTheScreensBringsTheWindowBackOntoThem) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint stored : {QPoint(3000, 77), QPoint(-4000, 5000), QPoint(123, -100000)}) {
        // `FormBounds` takes y before x here; its last two values are 0.
        options.WriteFormPosition(QStringLiteral("EditClient"), FormBounds{stored.y(), stored.x(), 0, 0});
        auto form = editor("Client");
        // Each stored place off the screens must be brought back so the window lies fully on the
        // primary screen.
        EXPECT_TRUE(screen.contains(QRect(form->pos(), form->size())))
            << stored.x() << "," << stored.y() << " -> " << form->x() << "," << form->y();
    }
}

} // namespace
