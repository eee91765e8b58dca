/*
 * Builds the three-page options dialog and moves values between TGlobalOptions and the controls
 * through OptionData records. FormCreate rereads the settings, keeps the record in posted_ as the
 * baseline and shows it. OptionRecord reads the controls back, and IsChanged compares that record
 * with posted_. Every close goes through done: accepting validates and saves, and any other close
 * with changes asks whether to discard them, saving on No. A refused or failed save is reported
 * and leaves the dialog open; only a successful save moves posted_.
 */
#include "optionsform.h"

#include "core/settings/globaloptions.h"
#include "core/types/userformats.h"
#include "gui/common/prompter.h"
#include "gui/common/statustips.h"
#include "gui/timer/idlesources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The object name lets findChild locate each control under a fixed name.
QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Typed text outside the range is not acceptable input, which OptionRecord turns into -1.
// Accelerated stepping speeds up while an arrow is held.
QSpinBox* spinEdit(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setSingleStep(1);
    spin->setAccelerated(true);
    return spin;
}

// A page whose groups stack from the top, with the rest of the page left empty.
QVBoxLayout* pageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    return layout;
}

QGroupBox* group(const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    return box;
}

} // namespace

// buildControls must run before FormCreate, which fills the controls it creates.
TOptionsForm::TOptionsForm(TGlobalOptions& options, QWidget* parent) : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(tr("Horalyn Options"));
    setProperty("helpContext", kHelpContext);
    // A single border: no minimise or maximise buttons on a dialog of fixed size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    FormCreate();
}

void TOptionsForm::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setDocumentMode(false);

    General = new QWidget(PageControl);
    General->setObjectName(QStringLiteral("General"));
    {
        QVBoxLayout* page = pageLayout(General);
        QGroupBox* exit = group(tr("Exit"), General);
        auto* inner = new QVBoxLayout(exit);
        DBCheckBox1 = checkBox("DBCheckBox1", tr("Confirm program exit."), exit);
        inner->addWidget(DBCheckBox1);
        page->addWidget(exit);
        page->addStretch(1);
    }
    PageControl->addTab(General, tr("General"));

    ProjectTimer = new QWidget(PageControl);
    ProjectTimer->setObjectName(QStringLiteral("ProjectTimer"));
    {
        QVBoxLayout* page = pageLayout(ProjectTimer);
        QGroupBox* timer = group(tr("Timer"), ProjectTimer);
        auto* form = new QFormLayout(timer);
        form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        // The bounds are OptionData's refresh-rate constants.
        DBAdvSpinEdit1 =
            spinEdit("DBAdvSpinEdit1", OptionData::kRefreshRateMin, OptionData::kRefreshRateMax, timer);
        form->addRow(new QLabel(tr("Timer display refresh interval (in minutes)"), timer), DBAdvSpinEdit1);
        // Editable, so any number can be typed, but NoInsert keeps typed values out of the list.
        // OptionRecord parses the text with ParseRounding; a text such as "abc" reads as -1 and is
        // refused on save.
        DBComboBox1 = new QComboBox(timer);
        DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
        DBComboBox1->setEditable(true);
        DBComboBox1->setInsertPolicy(QComboBox::NoInsert);
        DBComboBox1->addItems({QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("6"),
                               QStringLiteral("10"), QStringLiteral("15")});
        DBComboBox1->setMinimumContentsLength(5);
        form->addRow(new QLabel(tr("Round activity duration up to nearest \n(in minutes)"), timer),
                     DBComboBox1);
        DBCheckBox2 = checkBox("DBCheckBox2", tr("Automatically stop the timer"), timer);
        form->addRow(DBCheckBox2);
        ODDBTimePicker1 = new QTimeEdit(timer);
        ODDBTimePicker1->setObjectName(QStringLiteral("ODDBTimePicker1"));
        // The picker shows times in the user's long time format.
        ODDBTimePicker1->setDisplayFormat(UserFormats::current().longTime);
        form->addRow(new QLabel(tr("Stop the timer when current time is later than"), timer),
                     ODDBTimePicker1);
        DBCheckBox3 = checkBox("DBCheckBox3", tr("Automatically stop the timer on program exit."), timer);
        form->addRow(DBCheckBox3);
        page->addWidget(timer);

        QGroupBox* away = group(tr("Away from the desk"), ProjectTimer);
        auto* awayRow = new QHBoxLayout(away);
        AskIdleTimeCheckBox = checkBox("AskIdleTimeCheckBox", tr("Ask what to do with idle time"), away);
        IdleMinutesSpinEdit =
            spinEdit("IdleMinutesSpinEdit", OptionData::kIdleMinutesMin, OptionData::kIdleMinutesMax, away);
        IdleMinutesSpinEdit->setPrefix(tr("after "));
        IdleMinutesSpinEdit->setSuffix(tr(" minutes idle"));
        awayRow->addWidget(AskIdleTimeCheckBox);
        awayRow->addWidget(IdleMinutesSpinEdit);
        awayRow->addStretch(1);
        // toggled fires only on a change of state, so ShowRecord also sets this enabled state
        // directly.
        connect(AskIdleTimeCheckBox, &QCheckBox::toggled, IdleMinutesSpinEdit, &QWidget::setEnabled);
        // Without a way to learn the idle time the option can do nothing: it says why.
        if (const QString problem = IdleSourceProblem(); !problem.isEmpty()) {
            // Disabling the group disables its children with it, whatever the check box says.
            away->setEnabled(false);
            away->setToolTip(problem);
            AskIdleTimeCheckBox->setToolTip(problem);
        }
        page->addWidget(away);
        page->addStretch(1);
    }
    PageControl->addTab(ProjectTimer, tr("Project Timer"));

    Data = new QWidget(PageControl);
    Data->setObjectName(QStringLiteral("Data"));
    {
        QVBoxLayout* page = pageLayout(Data);
        QGroupBox* exit = group(tr("Exit"), Data);
        auto* exitLayout = new QVBoxLayout(exit);
        DBCheckBox4 = checkBox("DBCheckBox4", tr("Backup data on program exit."), exit);
        exitLayout->addWidget(DBCheckBox4);
        page->addWidget(exit);

        QGroupBox* automated = group(tr("Automated Backup"), Data);
        auto* form = new QFormLayout(automated);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        DBCheckBox5 = checkBox("DBCheckBox5", tr("Backup data files at regular time intervals."), automated);
        form->addRow(DBCheckBox5);
        DBAdvSpinEdit2 = spinEdit("DBAdvSpinEdit2", OptionData::kBackupIntervalMin,
                                  OptionData::kBackupIntervalMax, automated);
        auto* intervalLabel = new QLabel(tr("Backup the data files every (minutes)"), automated);
        form->addRow(intervalLabel, DBAdvSpinEdit2);
        // The interval means nothing while the periodic backup is off.
        connect(DBCheckBox5, &QCheckBox::toggled, DBAdvSpinEdit2, &QWidget::setEnabled);
        connect(DBCheckBox5, &QCheckBox::toggled, intervalLabel, &QWidget::setEnabled);
        page->addWidget(automated);
        page->addStretch(1);
    }
    PageControl->addTab(Data, tr("Data"));

    auto* pages = new QVBoxLayout;
    pages->setContentsMargins(8, 8, 8, 0);
    pages->addWidget(PageControl, 1);
    layout->addLayout(pages, 1);

    ButtonSave = new QPushButton(tr("&Save"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonSave->setDefault(true);
    ButtonCancel = new QPushButton(tr("&Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Both buttons only set the result; saving, validating and prompting all happen in done.
    connect(ButtonSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The status tips of the dialog's controls appear in this status bar.
    ShowStatusTipsIn(*this, *StatusBar1);
    layout->addWidget(StatusBar1);

    // A single border: the dialog keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Opens on the first page. A failed read is reported but not fatal: the record is then built from
// whatever the options object holds.
void TOptionsForm::FormCreate() {
    PageControl->setCurrentIndex(0);
    try {
        options_.ReadSettings();
    } catch (const std::exception& error) {
        ReportException(error);
    }
    // posted_ is the baseline for IsChanged and the record that DiscardOptions restores.
    posted_ = OptionData::fromSettings(options_);
    ShowRecord(posted_);
}

// Rounding goes into the edit text, so a value not in the drop-down list, such as 7, still shows.
// setChecked emits toggled only on a change, so the two spin boxes also get their enabled state
// here.
void TOptionsForm::ShowRecord(const OptionData& record) {
    DBCheckBox1->setChecked(record.ConfirmExit);
    DBAdvSpinEdit1->setValue(record.RefreshRate);
    DBComboBox1->setEditText(QString::number(record.Rounding));
    DBCheckBox2->setChecked(record.AutoStop);
    ODDBTimePicker1->setTime(datetime::toTime(record.CutOffTime));
    DBCheckBox3->setChecked(record.AutoStopOnExit);
    DBCheckBox4->setChecked(record.AutoBackup);
    DBCheckBox5->setChecked(record.PeriodicBackup);
    DBAdvSpinEdit2->setValue(record.BackupInterval);
    DBAdvSpinEdit2->setEnabled(record.PeriodicBackup);
    AskIdleTimeCheckBox->setChecked(record.AskIdleTime);
    IdleMinutesSpinEdit->setValue(record.IdleMinutes);
    IdleMinutesSpinEdit->setEnabled(record.AskIdleTime);
}

OptionData TOptionsForm::OptionRecord() const {
    // A spin box keeps its last good value while the text is unfinished; what the user sees counts.
    const auto spinValue = [](const QSpinBox* spin) {
        return spin->hasAcceptableInput() ? spin->value() : -1;
    };
    OptionData record;
    record.ConfirmExit = DBCheckBox1->isChecked();
    record.RefreshRate = spinValue(DBAdvSpinEdit1);
    // A text that ParseRounding rejects yields no value, which becomes -1 like an unfinished spin
    // box.
    record.Rounding = ParseRounding(DBComboBox1->currentText()).value_or(-1);
    record.AutoStop = DBCheckBox2->isChecked();
    record.CutOffTime = datetime::fromTime(ODDBTimePicker1->time());
    record.AutoStopOnExit = DBCheckBox3->isChecked();
    record.AutoBackup = DBCheckBox4->isChecked();
    record.PeriodicBackup = DBCheckBox5->isChecked();
    record.BackupInterval = spinValue(DBAdvSpinEdit2);
    record.AskIdleTime = AskIdleTimeCheckBox->isChecked();
    record.IdleMinutes = spinValue(IdleMinutesSpinEdit);
    return record;
}

// Compares with OptionData's operator==. A control left with unfinished text reads as -1, so it
// counts as a change unless the stored value is -1.
bool TOptionsForm::IsChanged() const {
    return !(OptionRecord() == posted_);
}

// Validation comes before any write, so a refused record leaves the settings untouched. posted_
// moves only after the write succeeds, so a later close compares against what was really saved.
bool TOptionsForm::SaveOptions() {
    const OptionData record = OptionRecord();
    const QString problem = ValidateOptionData(record);
    if (!problem.isEmpty()) {
        Prompter::current().warn(problem);
        return false;
    }
    // The leading :: calls the free function SaveOptions, not this member of the same name.
    try {
        ::SaveOptions(options_, record);
    } catch (const std::exception& error) {
        ReportException(error);
        return false;
    }
    posted_ = record;
    return true;
}

// Restores the controls to the last loaded or saved record; nothing is written.
void TOptionsForm::DiscardOptions() {
    ShowRecord(posted_);
}

void TOptionsForm::done(int result) {
    // Already closed by its own buttons: the modal runner only confirms the result.
    if (!isVisible()) {
        QDialog::done(result);
        return;
    }
    // Accept always validates and writes, even when nothing changed, and stays open if that fails.
    if (result == QDialog::Accepted) {
        if (!SaveOptions())
            return;
    } else if (IsChanged()) {
        // Yes restores posted_ and closes. No tries to save and stays open if that fails. A closed
        // prompt keeps the dialog open as it is.
        switch (Prompter::current().ask(tr("There were changes made, do you wish to discard them?"))) {
        case Prompter::Answer::Yes:
            DiscardOptions();
            break;
        case Prompter::Answer::No:
            if (!SaveOptions())
                return;
            break;
        case Prompter::Answer::Closed:
            return; // no answer: the user goes on editing
        }
    }
    QDialog::done(result);
}
