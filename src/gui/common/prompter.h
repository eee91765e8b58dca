#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through the installed prompter, so tests can answer
// questions by script and read what was shown.
class Prompter {
public:
    enum class Answer { Yes, No, Closed };

    virtual ~Prompter() = default;
    // A question with Yes and No; Closed when the box was dismissed without an answer.
    virtual Answer ask(const QString& text) = 0;
    virtual void warn(const QString& text) = 0;
    virtual void inform(const QString& text) = 0;
    virtual void error(const QString& text) = 0;

    // The prompter in use: message boxes unless a ScopedPrompter installed another.
    static Prompter& current();

private:
    friend class ScopedPrompter;
    static Prompter* install(Prompter* prompter);
};

// Installs a prompter for the guard's lifetime and restores the previous one after it.
class ScopedPrompter {
public:
    [[nodiscard]] explicit ScopedPrompter(Prompter& prompter) : previous_(Prompter::install(&prompter)) {}
    ~ScopedPrompter() { Prompter::install(previous_); }
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous_;
};

// Shows real message boxes over the active window, titled with the program's title.
class MessageBoxPrompter final : public Prompter {
public:
    Answer ask(const QString& text) override;
    void warn(const QString& text) override;
    void inform(const QString& text) override;
    void error(const QString& text) override;
};

// Shows an error's own text and lets the program go on: the one place errors reach the user.
void ReportError(const QString& text);
void ReportException(const std::exception& error);
