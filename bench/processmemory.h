#pragma once

// The process's memory as the kernel counts it, for the benchmarks' memory figures.

#include <QByteArray>
#include <QFile>

namespace processmemory {

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:"); 0 when it cannot be read.
inline qint64 statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

inline qint64 residentBytes() {
    return statusBytes("VmRSS:");
}

// Starts the peak from here: the kernel's high-water mark is set back to the present size, which
// is returned.
inline qint64 startPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return residentBytes();
}

inline qint64 peakBytes() {
    return statusBytes("VmHWM:");
}

} // namespace processmemory
