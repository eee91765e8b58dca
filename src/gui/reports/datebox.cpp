/*
 * Keeps an optional date behind a line edit and a calendar button. Typed text is taken when
 * editing finishes, and a day picked in the calendar is taken on OK; both paths go through
 * setValue, which stores the value, redraws the text in the user's date format and emits
 * valueChanged. A new day keeps the time of day already held, or adds a time of zero when the box
 * was empty.
 */
#include "datebox.h"

#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/common/modal.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TDateBox::TDateBox(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    button_->setText(QStringLiteral("..."));
    button_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    // Focusing the box puts the cursor in the edit; the button takes no focus, so tabbing passes
    // over it.
    setFocusProxy(edit_);
    connect(button_, &QToolButton::clicked, this, &TDateBox::openCalendar);
    // editingFinished fires on Return or when focus leaves, so typed text is parsed once per edit
    // rather than on every keystroke.
    connect(edit_, &QLineEdit::editingFinished, this, &TDateBox::takeTypedText);
}

void TDateBox::setValue(std::optional<TDateTime> value) {
    value_ = value;
    showValue();
    // setValue emits even when the value is unchanged, so callers that want no signal must check
    // for themselves, as takeTypedText does.
    emit valueChanged();
}

void TDateBox::showValue() {
    edit_->setText(value_ ? UserFormats::current().formatDate(*value_) : QString());
}

void TDateBox::takeTypedText() {
    const QString text = edit_->text().trimmed();
    if (text.isEmpty()) {
        // Clearing an already empty box sets nothing and emits nothing.
        if (value_)
            setValue(std::nullopt);
        return;
    }
    const std::optional<TDateTime> typed = UserFormats::current().parseDateTime(text);
    if (!typed) {
        showValue(); // an unreadable text gives way to the date held
        return;
    }
    // Example: the box holds 5 March 14:30 and the user types 7 March, so the box becomes 7 March
    // 14:30. Typing the day already held calls no setValue and emits no signal.
    const TDateTime time = value_ ? datetime::timeOf(*value_) : 0;
    if (!value_ || datetime::dateOf(*typed) != datetime::dateOf(*value_))
        setValue(datetime::dateOf(*typed) + time);
}

void TDateBox::openCalendar() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CalendarDialog"));
    dialog.setWindowTitle(calendarCaption);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    calendar->setSelectedDate(datetime::toDate(value_ ? *value_ : Clock::current().now()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-clicking a day, or pressing Enter on it, accepts the dialog just as OK does.
    connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    const TDateTime time = value_ ? datetime::timeOf(*value_) : 0;
    setValue(datetime::fromDate(calendar->selectedDate()) + time);
}
