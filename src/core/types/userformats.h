#pragma once

#include "core/types/currency.h"
#include "core/types/datetime.h"

#include <QLocale>
#include <QString>
#include <optional>

// The user's date, time and currency formats. Filled once from the system locale at start-up;
// tests install fixed formats so that expected texts do not depend on the machine.
struct UserFormats {
    QString shortDate = QStringLiteral("dd/MM/yyyy"); // always with a four-digit year
    QString longTime = QStringLiteral("HH:mm:ss");    // with seconds, no zone name
    QLocale locale = QLocale(QLocale::English, QLocale::Australia);
    QString currencySymbol = QStringLiteral("$");

    static UserFormats fromSystemLocale();
    // The formats of that locale, with the adjustments above.
    static UserFormats fromLocale(const QLocale& locale);
    // The formats the tests expect: Australian English, dd/MM/yyyy and HH:mm:ss, "$".
    static UserFormats fixed();

    static const UserFormats& current();
    // Sets the formats for the whole run: once, at program start.
    static void install(const UserFormats& formats);

    QString formatDate(TDateTime value) const;
    QString formatTime(TDateTime value) const;
    // The date, followed by a blank and the time when the time is not midnight.
    QString formatDateTime(TDateTime value) const;
    // Two decimals in the currency format, rounded half away from zero.
    QString formatCurrency(Currency value) const;
    // Two decimals without a symbol or grouping, as typed into an amount box.
    QString formatAmount(Currency value) const;

    // Reads what formatDateTime writes (a date alone, or a date and a time), and what people write
    // by hand in the same formats: a time alone (day zero), a time without seconds, a single-digit
    // day, month or hour. Nothing when unreadable.
    std::optional<TDateTime> parseDateTime(const QString& text) const;
};

// Installs formats for the guard's lifetime and restores the previous ones after it.
class ScopedUserFormats {
public:
    [[nodiscard]] explicit ScopedUserFormats(const UserFormats& formats) : previous_(UserFormats::current()) {
        UserFormats::install(formats);
    }
    ~ScopedUserFormats() { UserFormats::install(previous_); }
    ScopedUserFormats(const ScopedUserFormats&) = delete;
    ScopedUserFormats& operator=(const ScopedUserFormats&) = delete;

private:
    UserFormats previous_;
};
