/*
 * Shows a modal clock for a paused work period. The constructor builds the labels, the two buttons
 * and a 5-second timer; the first show records the start minute and starts the timer; each tick
 * rewrites the total pause; and the single pass through done stops the timer and stores the length
 * in PauseElapsed. Stop rejects and Resume accepts, so the caller reads the outcome from the
 * dialog result. closed_ keeps a later show or a second done from restarting or re-measuring the
 * pause.
 */
#include "pauseform.h"

#include "core/types/clock.h"
#include "core/types/timehelpers.h"
#include "core/types/userformats.h"
#include "gui/common/helptopics.h"
#include "gui/common/zullabel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Takes both TZulLabel and TZulDateTimeLabel, makes the text bold and keeps the value column at
// least 160 pixels wide.
template <class Label> Label* boldLabel(QWidget* parent, const QString& name) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setMinimumWidth(160);
    return label;
}

} // namespace

TPauseTimer::TPauseTimer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PauseTimer"));
    setWindowTitle(tr("PauseTimer"));
    // Minimise and maximise only: no close box, so the pause ends through one of the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setProperty("helpContext", helptopic::kPauseDialog);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ProjectNameLabel = boldLabel<TZulLabel>(GroupBox1, QStringLiteral("ProjectNameLabel"));
    PauseDateLabel = boldLabel<TZulDateTimeLabel>(GroupBox1, QStringLiteral("PauseDateLabel"));
    PauseDateLabel->DisplayType = TZulLabelDisplayType::dtDateTime;
    TotalPauseLabel = boldLabel<TZulDateTimeLabel>(GroupBox1, QStringLiteral("TotalPauseLabel"));
    auto* form = new QFormLayout(GroupBox1);
    form->addRow(tr("Project:"), ProjectNameLabel);
    form->addRow(tr("Pause Date:"), PauseDateLabel);
    form->addRow(tr("Total Pause:"), TotalPauseLabel);

    ButtonStop = new QPushButton(tr("&Stop"), this);
    ButtonStop->setObjectName(QStringLiteral("ButtonStop"));
    ButtonStop->setAutoDefault(false);
    ButtonCancel = new QPushButton(tr("&Resume"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter resumes the period rather than stopping it; auto-default is off on Stop so that
    // focusing it does not make it the Enter target.
    ButtonCancel->setDefault(true);
    // Stop maps to reject and Resume to accept; the caller treats only Accepted as a resume.
    connect(ButtonStop, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonStop);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    PauseTimer = new QTimer(this);
    PauseTimer->setObjectName(QStringLiteral("PauseTimer"));
    // Both ends are whole minutes, so the shown total changes at most once a minute; the 5-second
    // tick catches each change within 5 seconds.
    PauseTimer->setInterval(5000);
    connect(PauseTimer, &QTimer::timeout, this, &TPauseTimer::PauseTimerTimer);

    // The total pause stays blank until the first tick, 5 seconds after the dialog is shown.
    ProjectNameLabel->Clear();
    PauseDateLabel->Clear();
    TotalPauseLabel->Clear();
}

void TPauseTimer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing again while the timer runs, as after a restore from minimised, or after the dialog
    // has closed leaves PauseStart as it is.
    if (!PauseTimer->isActive() && !closed_)
        FormShow();
}

void TPauseTimer::FormShow() {
    PauseStart = TruncToMinute(Now());
    PauseDateLabel->SetValue(PauseStart);
    PauseTimer->start();
}

void TPauseTimer::PauseTimerTimer() {
    // Both sides are truncated, e.g. a start at 10:07:50 counts from 10:07, and at 10:09:10 the
    // label shows two minutes.
    TotalPauseLabel->setText(UserFormats::current().formatTime(TruncToMinute(Now()) - PauseStart));
}

void TPauseTimer::keyPressEvent(QKeyEvent* event) {
    // Escape would stop the work period; only the buttons end a pause.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPauseTimer::done(int result) {
    // Only the first close measures the pause, so PauseElapsed keeps that value even if done runs
    // again.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void TPauseTimer::FormClose() {
    PauseTimer->stop();
    // Whole minutes, like the tick; the caller reads it once the modal run has returned.
    PauseElapsed = TruncToMinute(Now()) - PauseStart;
}
