#pragma once

#include <QByteArray>
#include <QString>

// The text of a file from another program, whose encoding nobody wrote down: a byte order mark
// decides (UTF-8, UTF-16 either way round); without one, bytes that are valid UTF-8 are read so
// and anything else as Latin-1, which every byte sequence is.
struct DecodedText {
    QString text;
    QString encoding; // "UTF-8", "UTF-16LE", "UTF-16BE" or "Latin-1"
    bool latin1Fallback = false;
};

DecodedText decodeImportBytes(const QByteArray& bytes);
