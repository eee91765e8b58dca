#pragma once

#include <QString>
#include <stdexcept>

// An error the core raises for the GUI to show: its text is meant for the user as it stands.
class HoralynError : public std::runtime_error {
public:
    explicit HoralynError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
