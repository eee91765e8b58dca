#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file the user may edit, or replace by anything: only a regular file (a link to
// one is followed) of at most maxBytes is read. A pipe, a device or a folder is refused at once,
// never waited on or read without end. Throws HoralynError with the reason alone, for the caller
// to name the file.
QByteArray readRegularFile(const QString& path, qint64 maxBytes);
