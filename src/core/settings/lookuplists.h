#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The five word lists that fill the editors' drop-down boxes, each a text file in the program
// folder that the user may edit. A list's defaults are written the first time it is needed.
enum class LookupList { ProjectStatus, PaymentTypes, CreditCategories, DebitCategories, TripTypes };

struct LookupListInfo {
    LookupList list;
    const char* fileName;   // "projectstatus.txt"
    const char* title;      // shown in the list dialog's caption
    const char* actionName; // the main menu's command
    const char* caption;    // that command's caption
    QStringList defaults;
};

// In the order of the Tools > Lists menu.
const std::vector<LookupListInfo>& lookupLists();
const LookupListInfo& lookupListInfo(LookupList list);

// The list's file in the folder, matching an existing file without regard to letter case.
QString lookupListPath(const QString& applicationFolder, LookupList list);

// The entries of a list file: CR, LF and CR LF each end a line, a break at the very end adds no
// entry, an empty line is an empty entry; nothing is trimmed, changed or removed.
QStringList splitListLines(const QByteArray& bytes);

// Writes the list's defaults, each line ending in CR LF, replacing the file. Throws HoralynError.
void WriteDefaultList(const QString& applicationFolder, LookupList list);
void WriteDefaultProjectStatus(const QString& applicationFolder);
void WriteDefaultPaymentTypes(const QString& applicationFolder);
void WriteDefaultCreditCategories(const QString& applicationFolder);
void WriteDefaultDebitCategories(const QString& applicationFolder);
void WriteDefaultTripTypes(const QString& applicationFolder);

// The list's entries; a missing file is first written with the defaults. Throws HoralynError
// naming the file when it cannot be read or written.
QStringList ReadLookupList(const QString& applicationFolder, LookupList list);

// A list file as one text for editing, its lines separated by '\n'.
QString ReadListText(const QString& path);
// Writes an edited text: its lines separated by CR LF, no break added after the last one.
// Throws HoralynError naming the file; the old file stays whole when writing fails.
void WriteListText(const QString& path, const QString& text);
