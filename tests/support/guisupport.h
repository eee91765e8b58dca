#pragma once

#include "gui/common/modal.h"
#include "gui/common/prompter.h"

class QAction;

#include <QList>
#include <QStringList>
#include <deque>

// Answers questions from a script and records every text shown. Installed for its lifetime.
class ScriptedPrompter : public Prompter {
public:
    void answer(Answer next) { answers_.push_back(next); }

    Answer ask(const QString& text) override;
    void warn(const QString& text) override { warnings << text; }
    void inform(const QString& text) override { informations << text; }
    void error(const QString& text) override { errors << text; }

    QStringList questions, warnings, informations, errors;

private:
    std::deque<Answer> answers_;
    ScopedPrompter installed_{*this};
};

// Runs a function on each modal dialog instead of its event loop, for the scope's lifetime.
using ModalScope = ScopedModalHook;

// The captions of menu or tool bar actions in order, a separator as "-".
QStringList captions(const QList<QAction*>& actions);
