/*
 * Chooses the encoding of imported bytes by byte order mark, then by a strict UTF-8 check, and
 * falls back to Latin-1.
 */
#include "core/import/textdecoding.h"

#include <QStringDecoder>

DecodedText decodeImportBytes(const QByteArray& bytes) {
    DecodedText result;
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        result.encoding = QStringLiteral("UTF-8");
        result.text = QString::fromUtf8(view.sliced(3));
        return result;
    }
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        const bool little = view.startsWith("\xFF\xFE");
        QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        result.encoding = little ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        // The two-byte mark is sliced off before decoding, so it never reaches the text.
        result.text = decoder(view.sliced(2));
        return result;
    }
    // A stateless decoder also flags an incomplete sequence at the end. Any invalid byte anywhere
    // sends the whole file to Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError()) {
        result.encoding = QStringLiteral("UTF-8");
        result.text = std::move(text);
        return result;
    }
    result.encoding = QStringLiteral("Latin-1");
    result.latin1Fallback = true;
    result.text = QString::fromLatin1(view);
    return result;
}
