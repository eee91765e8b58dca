#pragma once

#include "core/data/fieldvalue.h"
#include "core/lists/rowsource.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QStringEncoder>

// One export format: told the columns once, then each row in order, then the end.
class TableWriter {
public:
    virtual ~TableWriter() = default;
    // rowCount is -1 when the source does not know it in advance.
    virtual void begin(const QList<ListColumn>& columns, qint64 rowCount) = 0;
    virtual void row(const QList<FieldValue>& values) = 0;
    // rowsWritten is the number of rows passed to row().
    virtual void end(qint64 rowsWritten) = 0;
};

// UTF-8 output to a device through a large buffer; a failed write throws HoralynError with the
// device's reason.
class Utf8Sink {
public:
    explicit Utf8Sink(QIODevice& device);
    ~Utf8Sink();
    Utf8Sink(const Utf8Sink&) = delete;
    Utf8Sink& operator=(const Utf8Sink&) = delete;

    void write(QStringView text);
    void writeLatin1(QLatin1StringView text) { buffer_.append(text.data(), text.size()), maybeFlush(); }
    void writeBytes(const QByteArray& bytes) { buffer_.append(bytes), maybeFlush(); }
    // Where the next byte goes in the device.
    qint64 position() const { return written_ + buffer_.size(); }
    // Overwrites bytes already written (the same length), e.g. a count known only at the end.
    void patch(qint64 at, const QByteArray& bytes);
    void flush();

private:
    void maybeFlush() {
        if (buffer_.size() >= kFlushSize)
            flush();
    }
    static constexpr qsizetype kFlushSize = 1 << 20;

    QIODevice& device_;
    QByteArray buffer_;
    QStringEncoder encoder_{QStringEncoder::Utf8};
    qint64 written_ = 0;
};
