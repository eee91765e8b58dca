/*
 * Routes every question, warning, notice and error through one replaceable prompter. current()
 * hands out the installed one or, when none is installed, a function-local MessageBoxPrompter made
 * on first use. install() swaps the global pointer and returns the old one, so ScopedPrompter can
 * restore it and nested guards unwind in order. ReportError and ReportException end in
 * current().error.
 */
#include "prompter.h"

#include "gui/common/appinfo.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace {
Prompter* installedPrompter = nullptr;

// The program's own title, not the application's display name: a display name would also be
// appended by the window system to the caption of every window.
QString title() {
    return appinfo::applicationTitle();
}
QWidget* parentWindow() {
    return QApplication::activeWindow();
}
} // namespace

Prompter& Prompter::current() {
    static MessageBoxPrompter messageBoxes;
    return installedPrompter ? *installedPrompter : messageBoxes;
}

Prompter* Prompter::install(Prompter* prompter) {
    return std::exchange(installedPrompter, prompter);
}

Prompter::Answer MessageBoxPrompter::ask(const QString& text) {
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.setEscapeButton(QMessageBox::NoButton);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any exec result other than the Yes and No buttons is returned as Closed.
    default:
        return Answer::Closed;
    }
}

void MessageBoxPrompter::warn(const QString& text) {
    QMessageBox::warning(parentWindow(), title(), text);
}

void MessageBoxPrompter::inform(const QString& text) {
    QMessageBox::information(parentWindow(), title(), text);
}

void MessageBoxPrompter::error(const QString& text) {
    QMessageBox::critical(parentWindow(), title(), text);
}

void ReportError(const QString& text) {
    Prompter::current().error(text);
}

void ReportException(const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
}
