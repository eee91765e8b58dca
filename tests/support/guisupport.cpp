#include "guisupport.h"

#include <gtest/gtest.h>

Prompter::Answer ScriptedPrompter::ask(const QString& text) {
    questions << text;
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        return Answer::Closed;
    }
    const Answer next = answers_.front();
    answers_.pop_front();
    return next;
}
