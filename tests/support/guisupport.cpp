/*
 * Test doubles for GUI code: a prompter that replays queued answers in order while recording every
 * text, and action lists flattened to captions.
 */
#include "guisupport.h"

#include <QAction>

#include <gtest/gtest.h>

Prompter::Answer ScriptedPrompter::ask(const QString& text) {
    questions << text;
    // An unscripted question fails the test yet still returns Closed, so the code under test can
    // carry on.
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        return Answer::Closed;
    }
    const Answer next = answers_.front();
    answers_.pop_front();
    return next;
}

QStringList captions(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}
