/*
 * Edits a non-negative amount. A validator limits typing to digits with at most two decimals, and
 * each user edit is parsed into the stored value. The text is redrawn from that value: plain
 * digits while focused, the user's currency format otherwise. A flag keeps an empty box apart from
 * zero, so it stays blank.
 */
#include "amountedit.h"

#include "core/types/userformats.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Twelve whole digits keep every accepted amount far inside the 64-bit count of ten-thousandths.
const QString kAccepted = QStringLiteral("^[0-9]{0,12}(\\.[0-9]{0,2})?$");

QString plainText(Currency value) {
    // Rounds half up to whole cents. For example, raw 123456 becomes (123456+50)/100 = 1235 cents,
    // shown as "12.35".
    const qint64 cents = (value.raw() + 50) / 100;
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

TAmountEdit::TAmountEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(kAccepted), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textEdited fires only on user typing, not on setText, so showValue's own rewrites never feed
    // back here.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto parsed = parse(text)) {
            value_ = *parsed;
            empty_ = text.isEmpty();
        }
    });
}

std::optional<Currency> TAmountEdit::parse(const QString& text) {
    const QRegularExpressionMatch match = QRegularExpression(kAccepted).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    // Pads the decimals to two digits, so "12.5" gives 1250 cents, "12." gives 1200, and ".75"
    // gives 75, because the empty whole part reads as 0.
    fraction = fraction.leftJustified(2, QLatin1Char('0'));
    const qint64 cents = whole.toLongLong() * 100 + fraction.toLongLong();
    return Currency::fromCents(cents);
}

void TAmountEdit::setValue(Currency value) {
    value_ = value.raw() < 0 ? Currency() : value;
    empty_ = false;
    showValue();
}

void TAmountEdit::Clear() {
    value_ = Currency();
    empty_ = true;
    showValue();
}

void TAmountEdit::showValue() {
    if (empty_)
        setText(QString());
    else if (hasFocus())
        setText(plainText(value_));
    else
        setText(UserFormats::current().formatCurrency(value_));
}

void TAmountEdit::focusInEvent(QFocusEvent* event) {
    showValue();
    QLineEdit::focusInEvent(event);
}

void TAmountEdit::focusOutEvent(QFocusEvent* event) {
    // The base handler runs first, so it still sees the typed text before the formatted text
    // replaces it.
    QLineEdit::focusOutEvent(event);
    showValue();
}
