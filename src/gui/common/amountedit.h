#pragma once

#include "core/types/currency.h"

#include <QLineEdit>
#include <optional>

// An hourly-rate box: digits and one '.', at most two decimals, never below zero. Shows the amount
// in the user's currency format and the plain number while it is being typed.
class TAmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAmountEdit(QWidget* parent = nullptr);

    Currency value() const { return value_; }
    void setValue(Currency value);
    // Empties the box; its value reads as zero.
    void Clear();

    // Reads what the box accepts ("", "12", "12.", "12.5", ".75"); nothing for anything else.
    static std::optional<Currency> parse(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();
    Currency value_;
    bool empty_ = true;
};
