/*
 * Binds Qt widgets to fields of an EditedRecord in both directions. Each bind function connects
 * the widget's edit signal so that user input is written straight into the record. It then returns
 * a FieldControl whose show closure reads the field back into the widget under a QSignalBlocker,
 * so the refresh does not write again. The closures capture the record by reference, so the record
 * must outlive the widgets and their connections. Amount and count boxes also share a typing flag
 * between their two lambdas, so a show run while their own edit is being stored leaves the typed
 * text alone.
 */
#include "gui/editors/fieldcontrols.h"

#include "core/editors/editedrecord.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/common/amountedit.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The size of a text field; 0 for other fields and texts of any length.
int textSize(const EditedRecord& record, const QString& field) {
    // An unknown field, a non-text field, or a size of zero or below all give 0, which callers
    // read as no limit.
    const FieldDef* def = record.fieldDef(field);
    return def && def->type == FieldType::String && def->size > 0 ? def->size : 0;
}

void limitToField(const EditedRecord& record, const QString& field, QLineEdit& edit) {
    // A size of 0 leaves the edit's default maximum length in place.
    if (const int size = textSize(record, field))
        edit.setMaxLength(size);
}

// The entry showing a field's text: equal to it ignoring case, or an entry longer than the field
// that was cut to its size when chosen.
int entryOf(const QComboBox& box, const QString& text, int size) {
    // MatchFixedString compares whole strings without regard to case. Only when that fails and the
    // text is exactly the field's size does the search fall back to the first entry that begins
    // with it. For example, with size 10, the stored "Consultanc" finds the entry "Consultancy
    // work".
    const int index = box.findText(text, Qt::MatchFixedString);
    if (index >= 0 || size == 0 || text.size() != size)
        return index;
    return box.findText(text, Qt::MatchStartsWith);
}

// The calendar of an empty date box opens on the current month instead of the minimum date that
// stands for empty; the box stays empty until a day is chosen.
class EmptyDatePage : public QObject {
public:
    // The filter is parented to the date edit, so it is deleted together with it.
    explicit EmptyDatePage(QDateEdit* edit) : QObject(edit), edit_(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter acts only when the pop-up is shown and the box holds the empty date;
        // returning false lets the calendar handle the show as usual.
        if (event->type() == QEvent::Show && edit_->date() == emptyDate()) {
            const QDate today = datetime::toDate(Clock::current().now());
            // The watched object is taken to be the calendar widget, since bindDateEdit installs
            // the filter only on it.
            static_cast<QCalendarWidget*>(watched)->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    QDateEdit* edit_;
};

} // namespace

// The date box uses this date as its minimum, and together with its blank special value text the
// box shows nothing at this date.
QDate emptyDate() {
    return QDate(1752, 9, 14);
}

QStringList sortedEntries(QStringList entries) {
    // The list is taken by value, so the caller's list stays as it was and the sorted copy is
    // returned.
    QCollator collator(UserFormats::current().locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return entries;
}

void setMemoFont(QWidget& widget) {
    QFont font(QStringLiteral("Courier New"));
    // The monospace hint lets Qt pick another fixed-pitch font when Courier New is not installed.
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    widget.setFont(font);
}

FieldControl bindLineEdit(EditedRecord& record, const QString& field, QLineEdit* edit) {
    limitToField(record, field, *edit);
    // textEdited fires only on user typing and not on setText, so a refresh from show never writes
    // back through this connection.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&record, field](const QString& text) {
        record.setValue(field, FieldValue::text(text));
    });
    return {field, edit, [&record, field, edit] {
                const QSignalBlocker block(edit);
                // The text is replaced only when it differs, so the cursor is not moved while the
                // texts already match.
                if (edit->text() != record.text(field))
                    edit->setText(record.text(field));
            }};
}

FieldControl bindMemo(EditedRecord& record, const QString& field, QPlainTextEdit* memo) {
    setMemoFont(*memo);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    // textChanged also fires on setPlainText, hence the blocker in show; an emptied memo stores
    // null rather than an empty text.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [&record, field, memo] {
        const QString text = memo->toPlainText();
        record.setValue(field, text.isEmpty() ? FieldValue::null() : FieldValue::text(text));
    });
    return {field, memo, [&record, field, memo] {
                const QSignalBlocker block(memo);
                if (memo->toPlainText() != record.text(field))
                    memo->setPlainText(record.text(field));
            }};
}

FieldControl bindComboBox(EditedRecord& record, const QString& field, QComboBox* box) {
    // An editable box writes on every text change, including picking an entry. A plain box writes
    // only on user activation, which setCurrentIndex in show does not emit.
    if (box->isEditable()) {
        limitToField(record, field, *box->lineEdit());
        QObject::connect(box, &QComboBox::currentTextChanged, box, [&record, field](const QString& text) {
            record.setValue(field, FieldValue::text(text));
        });
    } else {
        // The entries come from lists the user keeps; a long one is cut to the field's size.
        QObject::connect(box, &QComboBox::activated, box, [&record, field, box] {
            const int size = textSize(record, field);
            const QString text = box->currentText();
            // For example, with size 10, the entry "Consultancy work" stores "Consultanc"; with
            // size 0 the whole entry is stored.
            record.setValue(field, FieldValue::text(size ? text.left(size) : text));
        });
    }
    return {field, box, [&record, field, box] {
                const QSignalBlocker block(box);
                const QString text = record.text(field);
                // An index of -1 clears the selection. For an editable box, the record's text is
                // then put in as free text, so a value not in the list still shows.
                const int index = box->isEditable() ? box->findText(text, Qt::MatchFixedString)
                                                    : entryOf(*box, text, textSize(record, field));
                box->setCurrentIndex(index);
                if (box->isEditable() && index < 0)
                    box->setEditText(text);
            }};
}

FieldControl bindDateEdit(EditedRecord& record, const QString& field, QDateEdit* edit) {
    edit->setCalendarPopup(true);
    // A date edit cannot be cleared, so the lowest date and a blank special value text together
    // give an empty-looking box.
    edit->setMinimumDate(emptyDate());
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDisplayFormat(UserFormats::current().shortDate);
    edit->calendarWidget()->installEventFilter(new EmptyDatePage(edit));
    QObject::connect(edit, &QDateEdit::dateChanged, edit, [&record, field](const QDate& date) {
        // Choosing back the minimum date stores null, so an empty field stays empty after a round
        // trip through the box.
        record.setValue(field, date == emptyDate() ? FieldValue::null()
                                                   : FieldValue::dateTime(datetime::fromDate(date)));
    });
    return {field, edit, [&record, field, edit] {
                const QSignalBlocker block(edit);
                const FieldValue value = record.value(field);
                // A stored number that is no date shows blank; saving it unchanged names the field.
                const QDate date = value.isEmpty() ? QDate() : datetime::toDate(value.asDateTime());
                // An empty field and a value that converts to no valid date both land on the empty
                // date, which the box shows blank.
                edit->setDate(date.isValid() ? date : emptyDate());
            }};
}

FieldControl bindTimeEdit(EditedRecord& record, const QString& field, QTimeEdit* edit) {
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    QObject::connect(edit, &QTimeEdit::timeChanged, edit, [&record, field](const QTime& time) {
        // Seconds and milliseconds are dropped before storing, so a time written here falls on a
        // whole minute.
        record.setValue(field, FieldValue::dateTime(datetime::fromTime(QTime(time.hour(), time.minute()))));
    });
    return {field, edit, [&record, field, edit] {
                const QSignalBlocker block(edit);
                edit->setTime(datetime::toTime(record.value(field).asDateTime()));
            }};
}

FieldControl bindCheckBox(EditedRecord& record, const QString& field, QCheckBox* box) {
    // toggled also fires on setChecked, which is why show blocks the box's signals.
    QObject::connect(box, &QCheckBox::toggled, box, [&record, field](bool checked) {
        record.setValue(field, FieldValue::boolean(checked));
    });
    return {field, box, [&record, field, box] {
                const QSignalBlocker block(box);
                box->setChecked(record.value(field).asBoolean());
            }};
}

FieldControl bindAmountEdit(EditedRecord& record, const QString& field, TAmountEdit* edit,
                            std::function<void(TAmountEdit&)> changed) {
    // While the user types, the text stays as typed: the field's echo does not rewrite it.
    auto typing = std::make_shared<bool>(false);
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [&record, field, edit, changed, typing](const QString&) {
                         *typing = true;
                         // When a changed callback is given, it alone decides what reaches the
                         // record; the edit's value is not stored directly.
                         if (changed)
                             changed(*edit);
                         else
                             record.setValue(field, FieldValue::currency(edit->value()));
                         *typing = false;
                     });
    return {field, edit, [&record, field, edit, typing] {
                // A show reached during the user's own edit returns early, leaving the caret and
                // any partly typed text untouched.
                if (*typing)
                    return;
                const QSignalBlocker block(edit);
                edit->setValue(record.value(field).asCurrency());
            }};
}

FieldControl bindCountEdit(EditedRecord& record, const QString& field, QLineEdit* edit) {
    // The validator accepts only whole numbers from 0 up to the int maximum. The text is read with
    // toLongLong, so an emptied box stores 0.
    edit->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto typing = std::make_shared<bool>(false);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&record, field, typing](const QString& text) {
        *typing = true;
        record.setValue(field, FieldValue::integer(text.toLongLong()));
        *typing = false;
    });
    return {field, edit, [&record, field, edit, typing] {
                if (*typing)
                    return;
                const QSignalBlocker block(edit);
                // Outside typing, show always writes a number, so a box the user emptied is
                // refilled with the stored count.
                edit->setText(QString::number(record.value(field).asInteger()));
            }};
}

FieldControl bindLabel(EditedRecord& record, const QString& field, QLabel* label) {
    // A label is display only: no signal is connected, and show formats the value by the field's
    // declared type.
    return {field, label, [&record, field, label] {
                const FieldValue value = record.value(field);
                const FieldDef* def = record.fieldDef(field);
                QString text;
                // An empty value shows blank. Currency and date-time fields use the user's
                // formats, and any other or unknown field shows its plain text.
                if (value.isEmpty())
                    text.clear();
                else if (def && def->type == FieldType::Currency)
                    text = UserFormats::current().formatCurrency(value.asCurrency());
                else if (def && def->type == FieldType::DateTime)
                    text = UserFormats::current().formatDateTime(value.asDateTime());
                else
                    text = value.asText();
                label->setText(text);
            }};
}
