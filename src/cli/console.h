#pragma once

#include <QString>
#include <QStringList>

// The terminal: results on standard output, an error as one line on standard error.
namespace console {

void out(const QString& text);
// One line meant for a person; line breaks in the text are folded into it.
void error(const QString& text);
// An error, then the candidates one a line, indented, for the person to pick from.
void errorWithCandidates(const QString& text, const QStringList& candidates);

} // namespace console
