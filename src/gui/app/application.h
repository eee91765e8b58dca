#pragma once

#include <QApplication>

// The application object: sets the title and routes any error that escapes an event handler to
// the general error report instead of ending the program.
class HoralynApplication : public QApplication {
public:
    HoralynApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    static QString title() { return QStringLiteral("Horalyn Time Tracker"); }
    // The executable's folder, or the user's data location when that folder cannot be written.
    static QString programFolder();
};
