/*
 * Describes the five word lists, each with its file name and its defaults, and finds each list's
 * file in the program folder. A list is read as text in the system code page and split into
 * entries. A list whose file is missing is first written with its defaults. Edited text is written
 * back with CR LF between lines. Writes go through QSaveFile, so a failed write leaves the old
 * file in place. Reads are capped at kMaxListBytes. Both read and write failures throw
 * HoralynError with a translated message that names the file.
 */
#include "core/settings/lookuplists.h"

#include "core/data/database.h"
#include "core/types/error.h"
#include "core/types/filereading.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The action arrives untranslated and is translated here. Callers mark it with QT_TRANSLATE_NOOP
// in the same context so the catalogue holds it.
QString fileError(const char* action, const QString& path, const QString& reason) {
    return QCoreApplication::translate("LookupLists", "Cannot %1 the list file %2: %3")
        .arg(QCoreApplication::translate("LookupLists", action), QDir::toNativeSeparators(path), reason);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // counts as a failure, just as a failed open or commit does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw HoralynError(fileError(QT_TRANSLATE_NOOP("LookupLists", "write"), path, file.errorString()));
}

// Lists are text in the system's code page, which is UTF-8 on the machines we run on.
QByteArray encode(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

} // namespace

const std::vector<LookupListInfo>& lookupLists() {
    // Built once, on the first call. The order must follow the LookupList enum, because
    // lookupListInfo indexes this vector by the enum's value.
    static const std::vector<LookupListInfo> lists{
        {LookupList::ProjectStatus,
         "projectstatus.txt",
         QT_TRANSLATE_NOOP("LookupLists", "Project Status List"),
         "ProjectStatusAction",
         QT_TRANSLATE_NOOP("LookupLists", "&Project Status ..."),
         {"PENDING", "IN PROGRESS", "CANCELLED", "SUSPENDED", "NOT YET STARTED"}},
        {LookupList::PaymentTypes,
         "paymenttype.txt",
         QT_TRANSLATE_NOOP("LookupLists", "Payment Types"),
         "PaymentTypeAction",
         QT_TRANSLATE_NOOP("LookupLists", "Payment Types ..."),
         {"CHEQUE", "CASH", "COMPANY CHEQUE", "CREDIT CARD", "COMPANY ACCOUNT", "DIRECT DEBIT"}},
        {LookupList::CreditCategories,
         "crcategories.txt",
         QT_TRANSLATE_NOOP("LookupLists", "Credit Categories"),
         "CreditCategoriesAction",
         QT_TRANSLATE_NOOP("LookupLists", "Credit Categories ..."),
         {"REFUND", "SALARY", "CONSULTING FEE"}},
        {LookupList::DebitCategories,
         "drcategories.txt",
         QT_TRANSLATE_NOOP("LookupLists", "Debit Categories"),
         "DebitCategoriesAction",
         QT_TRANSLATE_NOOP("LookupLists", "Debit Categories ..."),
         {"TRANSPORT - TAXI", "TRANSPORT - TRAIN", "TRANSPORT - AIR", "TRANSPORT - SEA", "TRANSPORT - RAIL",
          "SOFTWARE", "HARDWARE", "BOOKS"}},
        {LookupList::TripTypes,
         "triptype.txt",
         QT_TRANSLATE_NOOP("LookupLists", "Trip Types"),
         "TripTypeAction",
         QT_TRANSLATE_NOOP("LookupLists", "Trip Types ..."),
         {"SALES CALL", "SUPPORT", "CONFERENCE", "SEMINAR"}},
    };
    return lists;
}

const LookupListInfo& lookupListInfo(LookupList list) {
    // Indexes by the enum's underlying value. For example, TripTypes is the fifth enumerator
    // (value 4) and so selects the fifth entry.
    return lookupLists()[static_cast<size_t>(list)];
}

QString lookupListPath(const QString& applicationFolder, LookupList list) {
    return datafiles::resolve(paths::withDelimiter(applicationFolder),
                              QString::fromLatin1(lookupListInfo(list).fileName));
}

QStringList splitListLines(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::System);
    const QString text = decoder.decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    // Cuts the text at each CR or LF. A CR directly followed by LF is one break, so the index
    // skips the LF. For example, "A\r\nB\rC\n" gives "A", "B" and "C". The final LF leaves start
    // equal to the size, so no empty entry follows. "A\n\nB" gives "A", "" and "B".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break, when there is any, becomes the final entry.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

void WriteDefaultList(const QString& applicationFolder, LookupList list) {
    QString text;
    // Every default ends in CR LF, including the last one. splitListLines ignores that trailing
    // break, so reading the file back yields exactly the defaults.
    for (const QString& entry : lookupListInfo(list).defaults)
        text += entry + QStringLiteral("\r\n");
    writeBytes(lookupListPath(applicationFolder, list), encode(text));
}

void WriteDefaultProjectStatus(const QString& folder) {
    WriteDefaultList(folder, LookupList::ProjectStatus);
}
void WriteDefaultPaymentTypes(const QString& folder) {
    WriteDefaultList(folder, LookupList::PaymentTypes);
}
void WriteDefaultCreditCategories(const QString& folder) {
    WriteDefaultList(folder, LookupList::CreditCategories);
}
void WriteDefaultDebitCategories(const QString& folder) {
    WriteDefaultList(folder, LookupList::DebitCategories);
}
void WriteDefaultTripTypes(const QString& folder) {
    WriteDefaultList(folder, LookupList::TripTypes);
}

namespace {
// A list is a few hundred bytes; a file far larger was put there by mistake.
constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;

QByteArray readBytes(const QString& path) {
    try {
        // The size cap rejects oversized files. The read error is rethrown with the "read" wording
        // and the file's path.
        return readRegularFile(path, kMaxListBytes);
    } catch (const HoralynError& error) {
        throw HoralynError(fileError(QT_TRANSLATE_NOOP("LookupLists", "read"), path, error.message()));
    }
}
} // namespace

QStringList ReadLookupList(const QString& applicationFolder, LookupList list) {
    const QString path = lookupListPath(applicationFolder, list);
    // A missing file is created with the defaults and then read back like any other list. A failed
    // write throws before any read is tried.
    if (!QFileInfo::exists(path))
        WriteDefaultList(applicationFolder, list);
    return splitListLines(readBytes(path));
}

QString ReadListText(const QString& path) {
    // Joining with '\n' drops any trailing break in the file, so a later WriteListText of this
    // text writes no break after the last line.
    return splitListLines(readBytes(path)).join(u'\n');
}

void WriteListText(const QString& path, const QString& text) {
    // Whatever line breaks the text holds, the file gets CR LF between lines.
    QString lines = text;
    // Every break is reduced to a single LF first, so an existing CR LF does not become CR CR LF.
    // For example, "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    writeBytes(path, encode(lines));
}
