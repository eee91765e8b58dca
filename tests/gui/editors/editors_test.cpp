// The five editors' own behaviour: picks, lists, the timesheet arithmetic on screen, the filing of
// debits and credits and the vehicle readings.
#include "core/editors/editedkinds.h"
#include "editorfixture.h"
#include "gui/common/amountedit.h"
#include "gui/editors/glform.h"
#include "gui/editors/projectform.h"
#include "gui/editors/timesheetform.h"
#include "gui/editors/vehicleform.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using datetime::encode;

namespace {

// Sends the text as key clicks, one character at a time, so validators, input masks and
// text-changed handlers run as they would for a user. Setting the text directly would skip them.
void type(QWidget* control, const QString& text) {
    QTest::keyClicks(control, text);
}

// Returns the entries in the order the box shows them, so a test can check both the contents and
// the sorting.
QStringList items(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// The text must match an entry exactly. If it is missing, the assertion ends only this helper, and
// the calling test goes on with the failure recorded.
void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // Setting the index alone does not emit activated, which Qt sends only for a user's choice.
    // The explicit emit makes the editor's handlers for a picked entry run.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The project editor fills its defaults from the fixed clock and the status list. It refuses a
// save without a client. After a client is picked, the new project is filed at level 1 directly
// under that client.
TEST_F(EditorTest, ANewProjectNeedsAClientAndGoesDirectlyUnderIt) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    auto form = editor("Project");
    auto& project = static_cast<TEditProject&>(*form);
    // The status list was written with its defaults and is shown sorted.
    EXPECT_EQ(readFile(program.file(QStringLiteral("projectstatus.txt"))),
              QByteArray("PENDING\r\nIN PROGRESS\r\nCANCELLED\r\nSUSPENDED\r\nNOT YET STARTED\r\n"));
    // The box is sorted, so "IN PROGRESS" sits at index 1 here even though it is second in the
    // file by chance. The default-index check below depends on this order.
    EXPECT_EQ(items(project.PR_Status),
              QStringList({"CANCELLED", "IN PROGRESS", "NOT YET STARTED", "PENDING", "SUSPENDED"}));
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(project.PR_StartDate->date(), QDate(2026, 3, 1));
        EXPECT_EQ(project.PR_Status->currentText(), QStringLiteral("IN PROGRESS"));
        EXPECT_EQ(project.PR_Status->currentIndex(), 1);
        type(project.PR_Name, QStringLiteral("Roof"));
        // A Save with errors leaves the window open. Only the value the hook returns at the end
        // closes it.
        project.SaveButton->click();
        EXPECT_EQ(project.errorShown(QStringLiteral("CL_Name")), QStringLiteral("Client must be specified."));

        project.CL_NameClickBtn(); // cancelled: nothing changes
        EXPECT_EQ(project.CL_Name->text(), QString());
        // With a key set, the fixture's hook expands the project tree, selects this client and
        // confirms. The name then fills in and the error indicator clears.
        pickKey = acme;
        project.CL_NameClickBtn();
        EXPECT_EQ(project.CL_Name->text(), QStringLiteral("Acme"));
        EXPECT_EQ(project.errorShown(QStringLiteral("CL_Name")), std::nullopt);
        return QDialog::Accepted;
    }));
    // The editor returns true because the hook accepted once the client error was gone.
    EXPECT_TRUE(form->AddRecord());
    const QString key = form->record().key();
    // For a project directly under its client, the parent-project field holds the project's own
    // key and the level is 1.
    EXPECT_EQ(stored(QStringLiteral("Project"), key, QStringLiteral("PR_PR")).asText(), key);
    EXPECT_EQ(stored(QStringLiteral("Project"), key, QStringLiteral("PR_LevelNo")), FieldValue::integer(1));
    EXPECT_EQ(stored(QStringLiteral("Project"), key, QStringLiteral("PR_Status")).asText(),
              QStringLiteral("IN PROGRESS"));
}

// Roof is top-level and Gutter sits under it at level 2. Picking Gutter as Roof's parent is
// refused with a warning. A status typed outside the list blocks the save with only a general
// message.
TEST_F(EditorTest, AProjectIsRefusedAsItsOwnParentAndAStatusOutsideTheListIsRefused) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    const QString gutter = rows::addProject(data, acme, QStringLiteral("Gutter"), roof, 2);
    auto form = editor("Project");
    auto& project = static_cast<TEditProject&>(*form);
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(project.DBText1->text(), QString()); // top-level: no parent name
        // Gutter is a sub-project of the Roof row being edited, so the pick would make a loop.
        pickKey = gutter;
        project.CL_NameClickBtn();
        EXPECT_EQ(prompter.warnings,
                  QStringList{"A project cannot be placed under itself or one of its sub-projects."});
        // After the refused pick, the test expects Save to stay disabled.
        EXPECT_FALSE(project.SaveButton->isEnabled());

        // A status typed in that is not in the list has no indicator, only the message.
        project.PR_Status->setEditText(QStringLiteral("WAITING"));
        // This attempt has two problems at once: a status not in the list and a stored row without
        // a start date. Only the start date gets a field indicator.
        project.SaveButton->click();
        EXPECT_EQ(prompter.errors, QStringList{"Save operation not allowed as errors exist."});
        EXPECT_EQ(project.errorShown(QStringLiteral("PR_Status")), std::nullopt);
        EXPECT_EQ(project.errorShown(QStringLiteral("PR_StartDate")),
                  QStringLiteral("Start Date must be specified."));
        // Lower case is accepted. The stored value below shows it is matched to the list entry
        // regardless of case.
        project.PR_Status->setEditText(QStringLiteral("pending"));
        project.PR_StartDate->setDate(QDate(2026, 3, 2));
        return QDialog::Accepted;
    }));
    EXPECT_TRUE(form->EditRecord(roof));
    // Stored as the list spells it.
    EXPECT_EQ(stored(QStringLiteral("Project"), roof, QStringLiteral("PR_Status")).asText(),
              QStringLiteral("PENDING"));
}

// Sorted boxes order their entries by the user's language. Case is ignored and "É" sorts with "E"
// after "End". A typed status is stored with the list's spelling. A picked entry longer than the
// status field is cut to 20 characters.
TEST_F(EditorTest, SortedBoxesSortByTheUsersLanguageAndAStatusIsTakenAsTheListHasIt) {
    const QString longStatus = QStringLiteral("Awaiting the client's written approval");
    writeFile(program.file(QStringLiteral("projectstatus.txt")),
              (QStringLiteral("waiting\r\nÉtude\r\nActive\r\nzebra\r\nEnd\r\n") + longStatus).toUtf8());
    writeFile(program.file(QStringLiteral("triptype.txt")), "private\r\nZone\r\nBusiness\r\ncommute\r\n");
    // A throwaway vehicle editor is built only to read its trip-type box. The temporary lives
    // until the whole statement, including the comparison, has run.
    EXPECT_EQ(items(editor("Vehicle")->findChild<QComboBox*>(QStringLiteral("VE_TripType"))),
              QStringList({"Business", "commute", "private", "Zone"}));

    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    // Both passes edit the same Roof row, each with a fresh editor and modal scope. The second
    // pass therefore overwrites what the first stored.
    for (const bool typed : {true, false}) {
        auto form = editor("Project");
        auto& project = static_cast<TEditProject&>(*form);
        // In this order the long status is at index 1, which is why the untyped pass picks index
        // 1.
        EXPECT_EQ(items(project.PR_Status),
                  QStringList({"Active", longStatus, "End", "Étude", "waiting", "zebra"}));
        ModalScope modal(onEditor([&](TEditForm&) {
            project.PR_StartDate->setDate(QDate(2026, 3, 2));
            if (typed)
                project.PR_Status->setEditText(QStringLiteral("active"));
            else // the box can hold only the field's size of the entry
                project.PR_Status->setCurrentIndex(1);
            return QDialog::Accepted;
        }));
        EXPECT_TRUE(form->EditRecord(roof)) << typed;
        // The prompter's errors accumulate across passes, so this checks that neither pass
        // reported anything.
        EXPECT_EQ(prompter.errors, QStringList{});
        EXPECT_EQ(stored(QStringLiteral("Project"), roof, QStringLiteral("PR_Status")).asText(),
                  typed ? QStringLiteral("Active") : longStatus.left(20));
    }
}

// A folder with the list's file name makes the file unreadable. The editor reports one error
// naming the file and shows an empty trip-type box. Adding a row still works.
TEST_F(EditorTest, AListThatCannotBeReadIsReportedAndTheEditorStillWorks) {
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("triptype.txt")));
    auto form = editor("Vehicle");
    auto& vehicle = static_cast<TEditVehicle&>(*form);
    // The size is asserted first so front() is never called on an empty list.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.front().contains(QStringLiteral("triptype.txt")));
    EXPECT_EQ(vehicle.VE_TripType->count(), 0);
    ModalScope modal(onEditor([&](TEditForm&) { return QDialog::Accepted; }));
    EXPECT_TRUE(form->AddRecord());
    EXPECT_EQ(rows::count(data, QStringLiteral("Vehicle")), 1);
}

// The clock is set to 23:30:45, and the new timesheet's start time is shown without seconds as
// 23:30. Picking a project fills the client, the project and the project's own rate of $40. The
// end is derived as start plus duration plus pause: 23:30 + 1:00 + 0:15 gives 00:45 on the next
// day. The amount is the duration times the rate, with the pause not charged: 1 h × $40 = $40.
TEST_F(EditorTest, TheTimesheetEndAndAmountFollowTheDurationAndPause) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"), Currency::fromCents(9900));
    const QString roof =
        rows::addProject(data, acme, QStringLiteral("Roof"), {}, 1, Currency::fromCents(4000));
    clock.set(encode(2026, 3, 1, 23, 30, 45));
    auto form = editor("Timesheet");
    auto& timesheet = static_cast<TEditTimesheet&>(*form);
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(timesheet.TS_StartDate->date(), QDate(2026, 3, 1));
        EXPECT_EQ(timesheet.TS_StartTime->time(), QTime(23, 30));
        EXPECT_EQ(timesheet.TS_EndDateTime->text(), QString());
        EXPECT_EQ(timesheet.TS_Rate->text(), QStringLiteral("$0.00"));
        EXPECT_EQ(timesheet.DBText3->text(), QStringLiteral("$0.00"));
        EXPECT_TRUE(timesheet.DBText1->isHidden());

        pickKey = acme; // a client is refused here; the dialog stays until cancelled
        pickKey = roof;
        timesheet.CL_NameClickBtn();
        EXPECT_EQ(timesheet.CL_Name->text(), QStringLiteral("Acme"));
        EXPECT_EQ(timesheet.PR_Name->text(), QStringLiteral("Roof"));
        EXPECT_EQ(timesheet.TS_Rate->text(), QStringLiteral("$40.00"));
        EXPECT_TRUE(timesheet.DBCheckBox1->isChecked());

        timesheet.TS_TotalDuration->setTime(QTime(1, 0));
        timesheet.TS_TotalPause->setTime(QTime(0, 15));
        timesheet.TS_TotalDurationExit();
        // 23:30 plus 1:00 worked plus 0:15 pause crosses midnight, so the end shows 2 March at
        // 00:45, day first.
        EXPECT_EQ(timesheet.TS_EndDateTime->text(), QStringLiteral("02/03/2026 00:45:00"));
        EXPECT_EQ(timesheet.DBText3->text(), QStringLiteral("$40.00"));

        timesheet.TS_Rate->setFocus();
        timesheet.TS_Rate->selectAll();
        // The amount follows the rate while it is typed: 1 h × $50 = $50.00, without leaving the
        // field.
        type(timesheet.TS_Rate, QStringLiteral("50"));
        EXPECT_EQ(timesheet.DBText3->text(), QStringLiteral("$50.00"));
        return QDialog::Accepted;
    }));
    ASSERT_TRUE(form->AddRecord());
    const QString key = form->record().key();
    EXPECT_EQ(stored(QStringLiteral("Timesheet"), key, QStringLiteral("TS_EndDate")),
              FieldValue::dateTime(encode(2026, 3, 2)));
    EXPECT_EQ(stored(QStringLiteral("Timesheet"), key, QStringLiteral("TS_Rate")),
              FieldValue::currency(Currency::fromCents(5000)));
    EXPECT_EQ(stored(QStringLiteral("Timesheet"), key, QStringLiteral("TS_TotalAmount")),
              FieldValue::currency(Currency::fromCents(5000)));
    // The client field is filled from the picked project's client, even though only a project was
    // picked.
    EXPECT_EQ(stored(QStringLiteral("Timesheet"), key, QStringLiteral("TS_CL")).asText(), acme);

    // Passing through the pickers of the stored row keeps its end and amount.
    auto again = editor("Timesheet");
    auto& reopened = static_cast<TEditTimesheet&>(*again);
    ModalScope second(onEditor([&](TEditForm&) {
        EXPECT_EQ(reopened.TS_EndDateTime->text(), QStringLiteral("02/03/2026 00:45:00"));
        // Recomputing from the stored values gives the same end, so the record is unchanged and
        // Save stays disabled.
        reopened.TS_TotalDurationExit();
        EXPECT_FALSE(reopened.SaveButton->isEnabled());
        return QDialog::Rejected;
    }));
    // Rejected, so the editor returns false. Because nothing changed, no question about discarding
    // changes is asked on cancel.
    EXPECT_FALSE(again->EditRecord(key));
    EXPECT_TRUE(prompter.questions.isEmpty());
}

// A stored row as the timer writes it: the end holds the worked time, the pause and the interrupt.
QString storeTimesheet(TdmData& data, const QString& project, TDateTime start, TDateTime end) {
    // The end fields are written independently of the start. This lets a test store a row whose
    // end is before its start. The row has 60 minutes worked, a 15-minute pause and a 10-minute
    // interrupt, so a consistent end is the start plus 85 minutes.
    EditedTimesheet row(data);
    row.Add(start);
    row.setValue(QStringLiteral("TS_PR"), FieldValue::text(project));
    // The end is stored as two fields, the date part and the time-of-day part.
    row.setValue(QStringLiteral("TS_EndDate"), FieldValue::dateTime(datetime::dateOf(end)));
    row.setValue(QStringLiteral("TS_EndTime"), FieldValue::dateTime(datetime::timeOf(end)));
    row.setValue(QStringLiteral("TS_TotalDuration"), FieldValue::dateTime(datetime::minutes(60)));
    row.setValue(QStringLiteral("TS_TotalPause"), FieldValue::dateTime(datetime::minutes(15)));
    row.setValue(QStringLiteral("TS_TotalInterrupt"), FieldValue::dateTime(datetime::minutes(10)));
    row.Write();
    return row.key();
}

// The "timed" row is consistent: 9:00 plus 60 + 15 + 10 minutes gives 10:25. The "old" row ends on
// 27 February, before its 1 March start, and opens with the end field marked.
TEST_F(EditorTest, AStoredTimesheetsEndFollowsAMovedStartAndAnEndBeforeItsStartIsMarked) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"), Currency::fromCents(9900));
    const QString roof = rows::addProject(data, acme, QStringLiteral("Roof"));
    const QString timed = storeTimesheet(data, roof, encode(2026, 3, 1, 9, 0), encode(2026, 3, 1, 10, 25));
    const QString old = storeTimesheet(data, roof, encode(2026, 3, 1, 9, 0), encode(2026, 2, 27, 17, 0));
    const QString endField = QStringLiteral("TS_EndDateTime");

    auto form = editor("Timesheet");
    auto& timesheet = static_cast<TEditTimesheet&>(*form);
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(timesheet.errorShown(endField), std::nullopt);
        timesheet.TS_StartTime->setTime(QTime(10, 0));
        timesheet.TS_TotalDurationExit();
        // Moving the start to 10:00 and leaving the duration recomputes the end as 10:00 + 85
        // minutes = 11:25.
        EXPECT_EQ(timesheet.TS_EndDateTime->text(), QStringLiteral("01/03/2026 11:25:00"));
        // A project without a rate of its own is priced at its client's rate, as the timer does.
        pickKey = roof;
        timesheet.CL_NameClickBtn();
        // Roof was added without a rate, so the client's $99 is used. The amount becomes 1 h ×
        // $99.
        EXPECT_EQ(timesheet.TS_Rate->text(), QStringLiteral("$99.00"));
        EXPECT_TRUE(timesheet.DBCheckBox1->isChecked());
        EXPECT_EQ(timesheet.DBText3->text(), QStringLiteral("$99.00"));
        return QDialog::Accepted;
    }));
    ASSERT_TRUE(form->EditRecord(timed));
    EXPECT_EQ(stored(QStringLiteral("Timesheet"), timed, QStringLiteral("TS_EndTime")),
              FieldValue::dateTime(datetime::minutes(11 * 60 + 25)));
    EXPECT_EQ(stored(QStringLiteral("Timesheet"), timed, QStringLiteral("TS_TotalAmount")),
              FieldValue::currency(Currency::fromCents(9900)));

    auto second = editor("Timesheet");
    auto& damaged = static_cast<TEditTimesheet&>(*second);
    ModalScope secondModal(onEditor([&](TEditForm&) {
        // The mark is present as soon as the stored row is shown, before any edit.
        EXPECT_EQ(damaged.errorShown(endField), EditedTimesheet::endBeforeStartMessage());
        damaged.TS_TotalDurationExit();
        // Recomputing from the 9:00 start gives 10:25 on the start's day, which clears the mark.
        EXPECT_EQ(damaged.TS_EndDateTime->text(), QStringLiteral("01/03/2026 10:25:00"));
        EXPECT_EQ(damaged.errorShown(endField), std::nullopt);
        return QDialog::Accepted;
    }));
    ASSERT_TRUE(second->EditRecord(old));
    EXPECT_EQ(stored(QStringLiteral("Timesheet"), old, QStringLiteral("TS_EndDate")),
              FieldValue::dateTime(encode(2026, 3, 1)));
}

// The payment types keep their list order rather than being sorted. The type decides which
// category list is offered and which maintain dialog opens. It also decides whether the amount is
// filed as a credit or a debit, and changing the type on a stored entry moves the amount to the
// other column.
TEST_F(EditorTest, TheDebitCreditEditorFilesTheAmountByTypeAndListsTheTypesCategories) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    auto form = editor("Account");
    auto& entry = static_cast<TEditGenLedger&>(*form);
    EXPECT_EQ(items(entry.GL_PaymentType), QStringList({"CHEQUE", "CASH", "COMPANY CHEQUE", "CREDIT CARD",
                                                        "COMPANY ACCOUNT", "DIRECT DEBIT"}));
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(entry.GL_Type->currentIndex(), -1);
        EXPECT_EQ(entry.GL_Category->count(), 0);
        EXPECT_EQ(entry.GL_Amount->text(), QStringLiteral("$0.00"));
        entry.CategoryButton->click(); // no type yet: nothing to maintain
        EXPECT_TRUE(listsShown.isEmpty());

        choose(entry.GL_Type, QStringLiteral("DEBIT"));
        // The debit list has eight default categories. The credit list below has three.
        EXPECT_EQ(items(entry.GL_Category).size(), 8);
        choose(entry.GL_Type, QStringLiteral("CREDIT"));
        EXPECT_EQ(items(entry.GL_Category), QStringList({"REFUND", "SALARY", "CONSULTING FEE"}));
        choose(entry.GL_Category, QStringLiteral("SALARY"));
        // With a type chosen, the button opens the credit category list. The fixture records its
        // title and closes it without changes.
        entry.CategoryButton->click();
        EXPECT_EQ(listsShown, QStringList{"Maintain Credit Categories"});

        pickKey = acme;
        entry.CL_NameClickBtn();
        entry.GL_Amount->setFocus();
        entry.GL_Amount->selectAll();
        // 12.50 typed over the selected "$0.00" is stored as 1250 cents in the credit column,
        // because the type is CREDIT.
        type(entry.GL_Amount, QStringLiteral("12.50"));
        return QDialog::Accepted;
    }));
    ASSERT_TRUE(form->AddRecord());
    const QString key = form->record().key();
    EXPECT_EQ(stored(QStringLiteral("Account"), key, QStringLiteral("GL_CreditAmount")),
              FieldValue::currency(Currency::fromCents(1250)));
    EXPECT_EQ(stored(QStringLiteral("Account"), key, QStringLiteral("GL_DebitAmount")),
              FieldValue::currency(Currency()));
    EXPECT_EQ(stored(QStringLiteral("Account"), key, QStringLiteral("GL_CL")).asText(), acme);

    // Reopened: the amount, the credit list with its category; changed to a debit it is refiled.
    auto again = editor("Account");
    auto& reopened = static_cast<TEditGenLedger&>(*again);
    ModalScope second(onEditor([&](TEditForm&) {
        EXPECT_EQ(reopened.GL_Amount->text(), QStringLiteral("$12.50"));
        EXPECT_EQ(reopened.GL_Category->currentText(), QStringLiteral("SALARY"));
        EXPECT_EQ(reopened.CL_Name->text(), QStringLiteral("Acme"));
        EXPECT_TRUE(reopened.CL_Name->findChild<QAction*>(QStringLiteral("CL_NameButton"))->isEnabled());
        // A reopened entry with no changes cannot be saved until something is edited.
        EXPECT_FALSE(reopened.SaveButton->isEnabled());
        choose(reopened.GL_Type, QStringLiteral("DEBIT"));
        // Switching to the debit list clears the chosen category, since SALARY belongs to the
        // credit list.
        EXPECT_EQ(reopened.GL_Category->currentIndex(), -1);
        return QDialog::Accepted;
    }));
    EXPECT_TRUE(again->EditRecord(key));
    EXPECT_EQ(stored(QStringLiteral("Account"), key, QStringLiteral("GL_CreditAmount")),
              FieldValue::currency(Currency()));
    EXPECT_EQ(stored(QStringLiteral("Account"), key, QStringLiteral("GL_DebitAmount")),
              FieldValue::currency(Currency::fromCents(1250)));
}

// List files with plain line-feed endings are read like the CRLF ones. An entry longer than its
// field is shown in full in the box. The record holds it cut to the field size: 20 characters for
// the payment type and 50 for the category.
TEST_F(EditorTest, AListEntryLongerThanItsFieldIsCutToTheFieldSize) {
    const QString longPayment = QStringLiteral("DIRECT DEBIT FROM THE SAVINGS ACCOUNT");
    const QString longCategory = QString(60, QLatin1Char('C'));
    // The assertion inside this lambda ends only the lambda. The calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE so the test stops if a file cannot be opened.
    const auto writeList = [&](const char* name, const QStringList& lines) {
        QFile file(QDir(program.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    };
    ASSERT_NO_FATAL_FAILURE(writeList("paymenttype.txt", {QStringLiteral("CASH"), longPayment}));
    ASSERT_NO_FATAL_FAILURE(writeList("crcategories.txt", {QStringLiteral("SALARY"), longCategory}));
    auto form = editor("Account");
    auto& entry = static_cast<TEditGenLedger&>(*form);
    ModalScope modal(onEditor([&](TEditForm& shownForm) {
        choose(entry.GL_PaymentType, longPayment);
        choose(entry.GL_Type, QStringLiteral("CREDIT"));
        choose(entry.GL_Category, longCategory);
        EXPECT_EQ(shownForm.record().text(QStringLiteral("GL_PaymentType")), longPayment.left(20));
        EXPECT_EQ(shownForm.record().text(QStringLiteral("GL_Category")), longCategory.left(50));
        // The chosen entries stay shown.
        EXPECT_EQ(entry.GL_PaymentType->currentText(), longPayment);
        EXPECT_EQ(entry.GL_Category->currentText(), longCategory);
        return QDialog::Accepted;
    }));
    ASSERT_TRUE(form->AddRecord());
    const QString key = form->record().key();
    EXPECT_EQ(stored(QStringLiteral("Account"), key, QStringLiteral("GL_PaymentType")).asText(),
              longPayment.left(20));
    EXPECT_EQ(stored(QStringLiteral("Account"), key, QStringLiteral("GL_Category")).asText(),
              longCategory.left(50));
}

// Opening the calendar of an empty date shows the clock's month, March 2026. Closing it without
// picking a day leaves the date empty both in the record and in the saved row.
TEST_F(EditorTest, TheCalendarOfAnEmptyDateOpensOnTheCurrentMonthAndTheDateStaysEmpty) {
    auto form = editor("Account");
    auto& entry = static_cast<TEditGenLedger&>(*form);
    ModalScope modal(onEditor([&](TEditForm& shownForm) {
        // The form is shown so the date box has a size and position for the click and the pop-up.
        shownForm.show();
        QDateEdit* date = entry.GL_Date;
        // The pop-up opens from the box's arrow, found as the box itself finds it.
        QStyleOptionComboBox option;
        option.initFrom(date);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QRect arrow =
            date->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, date);
        QTest::mouseClick(date, Qt::LeftButton, {}, arrow.center());
        QCalendarWidget* calendar = date->calendarWidget();
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->yearShown(), 2026);
        EXPECT_EQ(calendar->monthShown(), 3);
        // Closing the pop-up's window without choosing a day must not set a date.
        calendar->window()->close();
        EXPECT_TRUE(shownForm.record().value(QStringLiteral("GL_Date")).isEmpty());
        return QDialog::Accepted;
    }));
    ASSERT_TRUE(form->AddRecord());
    EXPECT_TRUE(stored(QStringLiteral("Account"), form->record().key(), QStringLiteral("GL_Date")).isEmpty());
}

// The trip types are sorted ignoring case. Both dates default to the clock's day. Odometer boxes
// accept only digits. A trip type typed in another case is stored as typed, yet matches its list
// entry when reopened.
TEST_F(EditorTest, TheVehicleReadingsAreShownAndSavedAndTheTripTypeIsSelected) {
    writeFile(program.file(QStringLiteral("triptype.txt")), "SUPPORT\r\nsales call\r\n");
    auto form = editor("Vehicle");
    auto& trip = static_cast<TEditVehicle&>(*form);
    EXPECT_EQ(items(trip.VE_TripType), QStringList({"sales call", "SUPPORT"}));
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(trip.VE_StartDate->date(), QDate(2026, 3, 1));
        EXPECT_EQ(trip.VE_EndDate->date(), QDate(2026, 3, 1));
        EXPECT_EQ(trip.VE_OdometerStart->text(), QStringLiteral("0"));
        trip.VE_OdometerStart->setFocus();
        trip.VE_OdometerStart->selectAll();
        type(trip.VE_OdometerStart, QStringLiteral("1200"));
        trip.VE_OdometerEnd->setFocus();
        trip.VE_OdometerEnd->selectAll();
        // The minus sign and the "x" are dropped, so "51100" gets in and is stored as 51100.
        type(trip.VE_OdometerEnd, QStringLiteral("-5x1100")); // only digits get in; below the start is kept
        // Unlike a project status, this typed value is stored as written, "SALES CALL", not as the
        // list spells it.
        trip.VE_TripType->setEditText(QStringLiteral("SALES CALL"));
        return QDialog::Accepted;
    }));
    ASSERT_TRUE(form->AddRecord());
    const QString key = form->record().key();
    EXPECT_EQ(stored(QStringLiteral("Vehicle"), key, QStringLiteral("VE_OdometreEnd")),
              FieldValue::integer(51100));

    auto again = editor("Vehicle");
    auto& reopened = static_cast<TEditVehicle&>(*again);
    ModalScope second(onEditor([&](TEditForm&) {
        EXPECT_EQ(reopened.VE_OdometerStart->text(), QStringLiteral("1200"));
        EXPECT_TRUE(reopened.CL_Name->findChild<QAction*>(QStringLiteral("CL_NameButton"))->isEnabled());
        // "SALES CALL" stored earlier selects "sales call" at index 0 on reopening.
        EXPECT_EQ(reopened.VE_TripType->currentIndex(), 0); // "sales call", ignoring case
        reopened.VE_OdometerEnd->setFocus();
        reopened.VE_OdometerEnd->selectAll();
        type(reopened.VE_OdometerEnd, QStringLiteral("1350"));
        return QDialog::Accepted;
    }));
    EXPECT_TRUE(again->EditRecord(key));
    EXPECT_EQ(stored(QStringLiteral("Vehicle"), key, QStringLiteral("VE_OdometreEnd")),
              FieldValue::integer(1350));
    EXPECT_EQ(stored(QStringLiteral("Vehicle"), key, QStringLiteral("VE_TripType")).asText(),
              QStringLiteral("SALES CALL"));
}

// A row opened for viewing shows its client and locks the client pick, the trip type, the odometer
// and the dates. The trip-type list button still opens its maintain dialog.
TEST_F(EditorTest, ViewLocksThePickButAllowsTheListButtons) {
    const QString acme = rows::addClient(data, QStringLiteral("Acme"));
    // Within this test, "stored" names this row, hiding the fixture's stored() helper.
    EditedVehicle stored(data);
    stored.Add(kNow);
    stored.setValue(QStringLiteral("VE_CL"), FieldValue::text(acme));
    stored.Write();
    auto form = editor("Vehicle");
    auto& trip = static_cast<TEditVehicle&>(*form);
    ModalScope modal(onEditor([&](TEditForm&) {
        EXPECT_EQ(trip.CL_Name->text(), QStringLiteral("Acme"));
        EXPECT_FALSE(trip.CL_Name->findChild<QAction*>(QStringLiteral("CL_NameButton"))->isEnabled());
        EXPECT_FALSE(trip.VE_TripType->isEnabled());
        EXPECT_TRUE(trip.VE_OdometerEnd->isReadOnly());
        EXPECT_TRUE(trip.VE_StartDate->isReadOnly());
        EXPECT_TRUE(trip.TripTypeButton->isEnabled());
        trip.TripTypeButton->click();
        EXPECT_EQ(listsShown, QStringList{"Maintain Trip Types"});
        return QDialog::Rejected;
    }));
    // The hook rejects, so ViewRecord returns false.
    EXPECT_FALSE(form->ViewRecord(stored.key()));
}

} // namespace
