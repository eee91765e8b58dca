/*
 * Provides the list pages' criteria inputs. One is an edit box whose trailing button only emits
 * clickBtn. The other is a read-only date box whose button runs a calendar dialog. The date box
 * keeps its date apart from its text, and setDate rewrites both, so the text always follows the
 * stored date.
 */
#include "criteriaboxes.h"

#include "core/types/userformats.h"
#include "gui/common/modal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

TButtonEdit::TButtonEdit(QWidget* parent) : QLineEdit(parent) {
    button_ =
        addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    button_->setToolTip(tr("Choose a client or a project."));
    // The box does nothing with the click itself; whoever listens to clickBtn does the choosing.
    connect(button_, &QAction::triggered, this, &TButtonEdit::clickBtn);
}

TCalendarDialog::TCalendarDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    Calendar->setSelectedDate(QDate::currentDate());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a day, by double-click or Enter, accepts at once, just as OK does.
    connect(Calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Calendar);
    layout->addWidget(buttons);
}

TDateBox::TDateBox(const QString& calendarCaption, QWidget* parent)
    : QLineEdit(parent), calendarCaption_(calendarCaption) {
    // Read-only, so the date changes only through setDate, the calendar or the clearing keys.
    setReadOnly(true);
    button_ =
        addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    button_->setToolTip(calendarCaption);
    connect(button_, &QAction::triggered, this, &TDateBox::ClickBtn);
}

void TDateBox::setDate(std::optional<TDateTime> date) {
    date_ = date;
    setText(date ? UserFormats::current().formatDate(*date) : QString());
}

void TDateBox::ClickBtn() {
    TCalendarDialog dialog(calendarCaption_, this);
    // Cancel or closing the calendar leaves the previous date untouched.
    if (ExecModal(dialog) == QDialog::Accepted)
        setDate(datetime::fromDate(dialog.Calendar->selectedDate()));
}

void TDateBox::keyPressEvent(QKeyEvent* event) {
    // These keys are handled before the base handler, which ignores editing keys in a read-only
    // box.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        setDate(std::nullopt);
        return;
    }
    QLineEdit::keyPressEvent(event);
}
