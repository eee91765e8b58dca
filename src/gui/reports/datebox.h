#pragma once

#include "core/types/datetime.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

// A box holding one date or none, shown in the user's short date format, with a button that opens
// a calendar at the box's month (the current month when empty). The value keeps the time of day
// it was given; picking or typing another day changes only the date.
class TDateBox : public QWidget {
    Q_OBJECT
public:
    explicit TDateBox(QWidget* parent = nullptr);

    std::optional<TDateTime> value() const { return value_; }
    void setValue(std::optional<TDateTime> value);
    // The calendar window's caption.
    QString calendarCaption;

    // Opens the calendar; on OK the chosen day becomes the box's date.
    void openCalendar();

    QLineEdit* edit() const { return edit_; }
    QToolButton* button() const { return button_; }

signals:
    void valueChanged();

private:
    void takeTypedText();
    void showValue();

    QLineEdit* edit_;
    QToolButton* button_;
    std::optional<TDateTime> value_;
};
