#pragma once

#include "core/types/datetime.h"

#include <QDialog>
#include <QLineEdit>
#include <optional>

class QCalendarWidget;

// An edit box with a button at its end (the client box of the list pages). Typed text only shows;
// what the button chooses is what counts.
class TButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TButtonEdit(QWidget* parent = nullptr);
    QAction* button() const { return button_; }

signals:
    void clickBtn();

private:
    QAction* button_ = nullptr;
};

// A calendar for picking one day, opened on the current month.
class TCalendarDialog : public QDialog {
    Q_OBJECT
public:
    TCalendarDialog(const QString& caption, QWidget* parent = nullptr);
    QCalendarWidget* Calendar = nullptr;
};

// A box holding one date or none, shown in the user's short date format; its button opens a
// calendar. Delete or Backspace empties it.
class TDateBox : public QLineEdit {
    Q_OBJECT
public:
    TDateBox(const QString& calendarCaption, QWidget* parent = nullptr);

    std::optional<TDateTime> date() const { return date_; }
    void setDate(std::optional<TDateTime> date);
    QAction* button() const { return button_; }

    // Opens the calendar; OK takes its day.
    void ClickBtn();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString calendarCaption_;
    QAction* button_ = nullptr;
    std::optional<TDateTime> date_;
};
