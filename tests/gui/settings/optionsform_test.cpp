// The options dialog: rereading the ini file, saving, the discard question and bad input.
#include "core/settings/globaloptions.h"
#include "core/settings/inifile.h"
#include "gui/settings/optionsform.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// program must come before options, because options is built from program.path() and members are
// initialized in declaration order.
class OptionsFormTest : public ::testing::Test {
protected:
    QString ini() const { return program.file(QStringLiteral("horalyn.ini")); }
    QByteArray iniBytes() const { return readFile(ini()); }

    TempFolder program;
    ScriptedPrompter prompter;
    TGlobalOptions options{program.path()};
};

} // namespace

TEST_F(OptionsFormTest, ShowsTheDocumentedPagesAndControls) {
    TOptionsForm form(options);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Horalyn Options"));
    EXPECT_EQ(form.property("helpContext").toInt(), 22);
    ASSERT_EQ(form.PageControl->count(), 3);
    EXPECT_EQ(form.PageControl->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(form.PageControl->tabText(1), QStringLiteral("Project Timer"));
    EXPECT_EQ(form.PageControl->tabText(2), QStringLiteral("Data"));
    EXPECT_EQ(form.PageControl->currentIndex(), 0);
    EXPECT_EQ(form.DBAdvSpinEdit1->minimum(), 1);
    EXPECT_EQ(form.DBAdvSpinEdit1->maximum(), 60);
    EXPECT_EQ(form.DBAdvSpinEdit2->minimum(), 1);
    EXPECT_EQ(form.DBAdvSpinEdit2->maximum(), 60);
    QStringList rounding;
    for (int i = 0; i < form.DBComboBox1->count(); ++i)
        rounding << form.DBComboBox1->itemText(i);
    EXPECT_EQ(rounding, (QStringList{"0", "5", "6", "10", "15"}));
    EXPECT_TRUE(form.DBComboBox1->isEditable());
    EXPECT_TRUE(form.ButtonSave->isDefault());
    EXPECT_EQ(form.ButtonSave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(form.ButtonCancel->text(), QStringLiteral("&Cancel"));
}

// The values read from the file go into the controls and into options as soon as the form is
// built. Cancel without a change then asks nothing, leaves the file untouched and keeps those
// values.
TEST_F(OptionsFormTest, HandEditedFileIsShownAndTakenOverEvenWhenCancelled) {
    writeFile(ini(), "[TIMER]\r\nRefresh Rate=7\r\nRounding=10\r\nConfirm Exit=1\r\nAuto Stop=0\r\n"
                     "Cutoff Time=30/12/1899 17:15:00\r\nPeriodic Backup=1\r\nBackup Interval=20\r\n");
    const QByteArray before = iniBytes();
    TOptionsForm form(options);
    form.show();
    EXPECT_EQ(form.DBAdvSpinEdit1->value(), 7);
    EXPECT_EQ(form.DBComboBox1->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(form.DBCheckBox1->isChecked());
    EXPECT_FALSE(form.DBCheckBox2->isChecked());
    EXPECT_EQ(form.ODDBTimePicker1->time(), QTime(17, 15));
    EXPECT_TRUE(form.DBCheckBox5->isChecked());
    EXPECT_EQ(form.DBAdvSpinEdit2->value(), 20);
    EXPECT_EQ(options.RefreshRate, 7);
    EXPECT_TRUE(options.ConfirmExit);

    form.ButtonCancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(options.RefreshRate, 7);
}

// Even with no change, Save writes all nine TIMER keys and both DATA keys, keeping the Rounding of
// 10 taken from the file.
TEST_F(OptionsFormTest, SaveWithoutAChangeRewritesEveryKey) {
    writeFile(ini(), "[TIMER]\r\nRounding=10\r\n");
    TOptionsForm form(options);
    form.show();
    form.ButtonSave->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const IniFile written(ini());
    for (const char* key : {"Refresh Rate", "Cutoff Time", "Confirm Exit", "Rounding", "Auto Stop On Exit",
                            "Auto Stop", "Auto Backup", "Periodic Backup", "Backup Interval"})
        EXPECT_TRUE(written.hasKey(QStringLiteral("TIMER"), QLatin1String(key))) << key;
    EXPECT_TRUE(written.hasKey(QStringLiteral("DATA"), QStringLiteral("Data Location")));
    EXPECT_TRUE(written.hasKey(QStringLiteral("DATA"), QStringLiteral("Backup Location")));
    EXPECT_EQ(written.readInteger(QStringLiteral("TIMER"), QStringLiteral("Rounding"), 0), 10);
}

// asked means the discard question is expected, saved means the ini file exists and ConfirmExit is
// set both in memory and on disk, and closed means the form is hidden afterwards.
struct CancelCase {
    const char* name;
    bool change;
    Prompter::Answer answer;
    bool asked;
    bool saved;
    bool closed;
};

// gtest uses this to print a case by its name instead of by its bytes.
void PrintTo(const CancelCase& test, std::ostream* out) {
    *out << test.name;
}

class OptionsFormCancel : public OptionsFormTest, public ::testing::WithParamInterface<CancelCase> {};

// DBCheckBox1 carries ConfirmExit. Answering No to "discard?" saves the change, Yes drops it, and
// Closed leaves the dialog open with the change still in place.
TEST_P(OptionsFormCancel, AsksOnlyAboutChangesAndNoSaves) {
    const CancelCase& c = GetParam();
    TOptionsForm form(options);
    form.show();
    if (c.change)
        form.DBCheckBox1->setChecked(true);
    prompter.answer(c.answer);
    form.ButtonCancel->click();

    EXPECT_EQ(prompter.questions.size(), c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_EQ(prompter.questions.first(),
                  QStringLiteral("There were changes made, do you wish to discard them?"));
    }
    EXPECT_EQ(QFileInfo::exists(ini()), c.saved);
    EXPECT_EQ(options.ConfirmExit, c.saved);
    EXPECT_EQ(TGlobalOptions(program.path()).ConfirmExit, c.saved);
    EXPECT_EQ(form.isVisible(), !c.closed);
    if (!c.closed) { // no answer: the user's change is still there to go on with
        EXPECT_TRUE(form.DBCheckBox1->isChecked());
    }
}

// The last argument names each generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Answers, OptionsFormCancel,
    ::testing::Values(CancelCase{"Unchanged", false, Prompter::Answer::Yes, false, false, true},
                      CancelCase{"DiscardYes", true, Prompter::Answer::Yes, true, false, true},
                      CancelCase{"DiscardNoSaves", true, Prompter::Answer::No, true, true, true},
                      CancelCase{"NoAnswerStays", true, Prompter::Answer::Closed, true, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

// Setting the box back, and a rounding text of " 0" that matches the stored 0, leave nothing
// counted as changed.
TEST_F(OptionsFormTest, ChangeUndoneByHandIsNoChange) {
    TOptionsForm form(options);
    form.show();
    form.DBCheckBox1->setChecked(true);
    form.DBCheckBox1->setChecked(false);
    form.DBComboBox1->setEditText(QStringLiteral(" 0"));
    EXPECT_FALSE(form.IsChanged());
}

// The spin boxes clamp the out-of-range file values to 1 and 60. That clamping does not count as a
// change, so Cancel closes without a question.
TEST_F(OptionsFormTest, CountsOutsideTheRangesInTheFileAreNotAChange) {
    writeFile(ini(), "[TIMER]\r\nRefresh Rate=0\r\nBackup Interval=500\r\n");
    TOptionsForm form(options);
    form.show();
    EXPECT_EQ(form.DBAdvSpinEdit1->value(), 1);
    EXPECT_EQ(form.DBAdvSpinEdit2->value(), 60);
    form.ButtonCancel->click();
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

// enter puts one bad entry into the form, and warningWord must appear in the warning it causes.
struct BadInputCase {
    const char* name;
    void (*enter)(TOptionsForm&);
    const char* warningWord;
};

void PrintTo(const BadInputCase& test, std::ostream* out) {
    *out << test.name;
}

// Types straight into the spin box's line edit, because setValue would clamp to the range. This
// lets a 0 or an empty text reach the form's own check.
void typeInSpin(QSpinBox* spin, const QString& text) {
    auto* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    edit->insert(text);
}

class OptionsFormBadInput : public OptionsFormTest, public ::testing::WithParamInterface<BadInputCase> {};

// The box is checked first so there is a real change to save. The bad entry must then block the
// save: one warning, no file written, and options left as they were.
TEST_P(OptionsFormBadInput, IsReportedAndTheDialogKeepsTheValues) {
    TOptionsForm form(options);
    form.show();
    form.DBCheckBox1->setChecked(true);
    GetParam().enter(form);
    form.ButtonSave->click();

    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_TRUE(prompter.warnings.first().contains(QLatin1String(GetParam().warningWord)))
        << prompter.warnings.first().toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.DBCheckBox1->isChecked());
    EXPECT_FALSE(QFileInfo::exists(ini()));
    EXPECT_FALSE(options.ConfirmExit);

    // The same through Cancel and No (save): still refused, still open.
    prompter.answer(Prompter::Answer::No);
    // Answering No to the discard question saves, and that save hits the same check, giving a
    // second warning with the dialog still open.
    form.ButtonCancel->click();
    EXPECT_EQ(prompter.warnings.size(), 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(QFileInfo::exists(ini()));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OptionsFormBadInput,
    ::testing::Values(
        BadInputCase{"RoundingWords",
                     [](TOptionsForm& f) { f.DBComboBox1->setEditText(QStringLiteral("ten")); }, "rounding"},
        BadInputCase{"RoundingFraction",
                     [](TOptionsForm& f) { f.DBComboBox1->setEditText(QStringLiteral("2.5")); }, "rounding"},
        BadInputCase{"RefreshZero",
                     [](TOptionsForm& f) { typeInSpin(f.DBAdvSpinEdit1, QStringLiteral("0")); }, "refresh"},
        BadInputCase{"RefreshEmpty", [](TOptionsForm& f) { typeInSpin(f.DBAdvSpinEdit1, QString()); },
                     "refresh"},
        BadInputCase{"IntervalZero",
                     [](TOptionsForm& f) {
                         // The interval spin box is enabled only while periodic backup is on, so
                         // the box is checked first.
                         f.DBCheckBox5->setChecked(true);
                         typeInSpin(f.DBAdvSpinEdit2, QStringLiteral("0"));
                     },
                     "backup interval"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(OptionsFormTest, UnwritableIniFileIsReportedAndNothingIsLost) {
    // A folder made at the ini path makes the file unwritable.
    ASSERT_TRUE(QDir().mkpath(ini()));
    TOptionsForm form(options);
    form.show();
    form.DBCheckBox1->setChecked(true);
    form.DBComboBox1->setEditText(QStringLiteral("15"));
    form.ButtonSave->click();

    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains(QStringLiteral("horalyn.ini")))
        << prompter.errors.first().toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.DBCheckBox1->isChecked());
    EXPECT_EQ(form.DBComboBox1->currentText(), QStringLiteral("15"));
    EXPECT_FALSE(options.ConfirmExit);
    // The failed save leaves options at their old values, while the form keeps what was entered.
    EXPECT_EQ(options.Rounding, 0);

    // Once the file can be written again the same values save.
    ASSERT_TRUE(QDir().rmdir(ini()));
    form.ButtonSave->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(options.ConfirmExit);
    EXPECT_EQ(TGlobalOptions(program.path()).Rounding, 15);
}

TEST_F(OptionsFormTest, PeriodicBackupControlsAreStored) {
    TOptionsForm form(options);
    form.show();
    // The interval spin box starts disabled and is enabled only once periodic backup is checked.
    EXPECT_FALSE(form.DBAdvSpinEdit2->isEnabled());
    form.PageControl->setCurrentWidget(form.Data);
    form.DBCheckBox5->setChecked(true);
    EXPECT_TRUE(form.DBAdvSpinEdit2->isEnabled());
    form.DBAdvSpinEdit2->setValue(10);
    form.ButtonSave->click();
    EXPECT_TRUE(options.PeriodicBackup);
    EXPECT_EQ(options.BackupInterval, 10);
    const TGlobalOptions reread(program.path());
    EXPECT_TRUE(reread.PeriodicBackup);
    EXPECT_EQ(reread.BackupInterval, 10);
}

// The hook clicks Cancel after a change, and the scripted No saves it. Exactly one question and a
// Rejected result show that ExecModal closing the dialog does not ask again.
TEST_F(OptionsFormTest, ModalRunnerClosingTheDialogDoesNotAskTwice) {
    const ScopedModalHook hook([](QDialog& dialog) {
        auto& form = static_cast<TOptionsForm&>(dialog);
        form.DBCheckBox1->setChecked(true);
        form.ButtonCancel->click();
        return form.result();
    });
    prompter.answer(Prompter::Answer::No);
    TOptionsForm form(options);
    EXPECT_EQ(ExecModal(form), QDialog::Rejected);
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(options.ConfirmExit);
}
