/*
 * Writes UTF-8 text to standard output or error; errors get a horalyn-cli prefix and are folded
 * onto one line.
 */
#include "console.h"

#include <cstdio>

namespace console {

namespace {

// Flushing after every write keeps lines on both streams in the order they were written.
void write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void out(const QString& text) {
    // Adds a final newline unless the text already ends in one or is empty.
    write(stdout, text.endsWith(QLatin1Char('\n')) || text.isEmpty() ? text : text + QLatin1Char('\n'));
}

void error(const QString& text) {
    QString line = text.simplified();
    write(stderr, QStringLiteral("horalyn-cli: ") + line + QLatin1Char('\n'));
}

void errorWithCandidates(const QString& text, const QStringList& candidates) {
    error(text);
    for (const QString& candidate : candidates)
        write(stderr, QStringLiteral("  ") + candidate + QLatin1Char('\n'));
}

} // namespace console
