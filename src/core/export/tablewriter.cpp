/*
 * Gathers text and bytes in memory and writes them to the device in blocks once 1 << 20 bytes have
 * gathered, throwing HoralynError with the device's reason when a write or seek fails.
 */
#include "tablewriter.h"

#include "core/types/error.h"

#include <QCoreApplication>

namespace {
[[noreturn]] void failWrite(const QIODevice& device) {
    throw HoralynError(QCoreApplication::translate("Export", "The export could not be written: %1")
                           .arg(device.errorString()));
}
} // namespace

Utf8Sink::Utf8Sink(QIODevice& device) : device_(device) {
    buffer_.reserve(kFlushSize + (1 << 16));
}

Utf8Sink::~Utf8Sink() = default;

void Utf8Sink::write(QStringView text) {
    const qsizetype start = buffer_.size();
    // The buffer is grown to the encoder's worst case and then cut back to what was actually
    // encoded, so no temporary byte array is made.
    buffer_.resize(start + encoder_.requiredSpace(text.size()));
    char* end = encoder_.appendToBuffer(buffer_.data() + start, text);
    buffer_.truncate(end - buffer_.constData());
    maybeFlush();
}

void Utf8Sink::flush() {
    if (buffer_.isEmpty())
        return;
    if (device_.write(buffer_) != buffer_.size())
        failWrite(device_);
    written_ += buffer_.size();
    buffer_.truncate(0); // keeps the capacity for the next block
}

void Utf8Sink::patch(qint64 at, const QByteArray& bytes) {
    flush();
    // The position is saved so the device can return to its end, and later writes then follow the
    // patched bytes.
    const qint64 back = device_.pos();
    if (!device_.seek(at) || device_.write(bytes) != bytes.size() || !device_.seek(back))
        failWrite(device_);
}
