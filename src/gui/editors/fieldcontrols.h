#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class EditedRecord;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QWidget;
class TAmountEdit;

// The editors' controls shown over a field of the temporary record: a control's edit goes into
// the field at once, and show() puts the field's value back into the control without that counting
// as an edit.
struct FieldControl {
    QString field;
    QWidget* control = nullptr;
    std::function<void()> show;
};

// A text box stopped at the field's size.
FieldControl bindLineEdit(EditedRecord& record, const QString& field, QLineEdit* edit);
// A memo in the editors' fixed-pitch bold font.
FieldControl bindMemo(EditedRecord& record, const QString& field, QPlainTextEdit* memo);
// A drop-down box; an editable one takes any text up to the field's size, a plain one only its
// entries, cut to that size. The entry equal to the field's text, ignoring case, is selected; no
// entry when there is none.
FieldControl bindComboBox(EditedRecord& record, const QString& field, QComboBox* box);
// A date box with a calendar pop-up that can also be empty; the calendar of an empty box opens on
// the current month.
FieldControl bindDateEdit(EditedRecord& record, const QString& field, QDateEdit* edit);
// A time of day or a duration below a day, to the minute.
FieldControl bindTimeEdit(EditedRecord& record, const QString& field, QTimeEdit* edit);
FieldControl bindCheckBox(EditedRecord& record, const QString& field, QCheckBox* box);
// A non-negative amount with at most two decimals; changed, when given, takes the typed amount
// instead of the field.
FieldControl bindAmountEdit(EditedRecord& record, const QString& field, TAmountEdit* edit,
                            std::function<void(TAmountEdit&)> changed = {});
// A non-negative whole number.
FieldControl bindCountEdit(EditedRecord& record, const QString& field, QLineEdit* edit);
// A label showing the field as text, a date and time, or an amount.
FieldControl bindLabel(EditedRecord& record, const QString& field, QLabel* label);

// A list's entries as a sorted drop-down shows them: in the order of the user's language, without
// regard to case; entries that differ only in case keep their order in the list.
QStringList sortedEntries(QStringList entries);

// The editors' memo font, Courier New bold.
void setMemoFont(QWidget& widget);
// An empty date box shows nothing; its lowest date stands for empty.
QDate emptyDate();
