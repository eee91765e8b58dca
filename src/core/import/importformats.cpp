/*
 * Recognises an import file's format from its content and builds a SourceTable with a suggested
 * field for each column. readImportFile checks the size, reads the bytes and passes them to
 * readImportBytes. That decodes the bytes, then sends text that looks like JSON to the Timewarrior
 * reader, iCalendar text to the KTimeTracker reader and everything else to readDelimited.
 * readDelimited tries the application's own timesheet export columns first, then each known
 * program's signature in list order, and last maps titles that match common words. Format and
 * field display names are also given here.
 */
#include "core/import/importformats.h"

#include "core/import/delimitedtext.h"
#include "core/import/textdecoding.h"
#include "core/import/trackerfiles.h"
#include "core/lists/listpages.h"
#include "core/types/error.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

using F = ImportField;

// A column title paired with the field that column is imported as.
struct TitledField {
    const char* title;
    ImportField field;
};

// A program's delimited export: the titles that tell it apart (all must be present) and what
// each of its columns is imported as. Column lists are the programs' published ones.
struct DelimitedFormat {
    // The format reported when the signature matches.
    ImportFormat format;
    // Titles that must all appear somewhere in the header; case and surrounding blanks are
    // ignored, and position does not matter.
    std::vector<const char*> signature;
    // Header titles not listed here map to Ignore. Several titles may map to one field, as
    // Description and Tags both do to Notes.
    std::vector<TitledField> columns;
    // How a plain number in the duration column is read: hours unless stated, minutes for Hamster.
    DurationNumbers durationNumbers = DurationNumbers::Hours;
};

// Checked in this order, and the first format whose signature matches wins. A header holding both
// Toggl's and Clockify's signatures is therefore read as Toggl.
const std::vector<DelimitedFormat>& delimitedFormats() {
    static const std::vector<DelimitedFormat> formats{
        {ImportFormat::Toggl,
         {"Email", "Start date", "Start time", "Duration"},
         {{"Client", F::Client},
          {"Project", F::Project},
          {"Task", F::SubProject},
          {"Description", F::Notes},
          {"Billable", F::Billable},
          {"Start date", F::Date},
          {"Start time", F::Start},
          {"End date", F::EndDate},
          {"End time", F::End},
          {"Duration", F::Duration},
          {"Tags", F::Notes}}},
        {ImportFormat::Clockify,
         {"Start Date", "Start Time", "Duration (h)"},
         {{"Project", F::Project},
          {"Client", F::Client},
          {"Description", F::Notes},
          {"Task", F::SubProject},
          {"Tags", F::Notes},
          {"Billable", F::Billable},
          {"Start Date", F::Date},
          {"Start Time", F::Start},
          {"End Date", F::EndDate},
          {"End Time", F::End},
          {"Duration (h)", F::Duration},
          {"Billable Rate (USD)", F::Rate}}},
        // Kimai's "Rate" is the entry's total; its hourly rate has a column of its own.
        {ImportFormat::Kimai,
         {"Date", "From", "To", "Customer"},
         {{"Date", F::Date},
          {"From", F::Start},
          {"To", F::End},
          {"Duration", F::Duration},
          {"Hourly rate", F::Rate},
          {"Customer", F::Client},
          {"Project", F::Project},
          {"Activity", F::SubProject},
          {"Description", F::Notes},
          {"Billable", F::Billable},
          {"Tags", F::Notes}}},
        {ImportFormat::Hamster,
         {"activity", "start time", "end time", "category"},
         {{"activity", F::SubProject},
          {"start time", F::Start},
          {"end time", F::End},
          {"duration minutes", F::Duration},
          {"category", F::Project},
          {"description", F::Notes},
          {"tags", F::Notes}},
         DurationNumbers::Minutes},
    };
    // Built once on first use and shared by every later call.
    return formats;
}

// Both sides are trimmed and compared without case, so " Start date " equals "START DATE".
bool sameTitle(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool hasTitle(const QStringList& header, const QString& title) {
    return std::any_of(header.cbegin(), header.cend(), [&](const QString& h) { return sameTitle(h, title); });
}

// Our own timesheet list exported as delimited text: its columns are the list's.
std::optional<std::vector<ImportField>> horalynMapping(const QStringList& header) {
    // The header must have exactly as many titles as the timesheet list exports, each equal to
    // that column's title in the same position. Any difference gives nullopt, so the known
    // programs are tried next. Each column's field name is then looked up here without case, and a
    // name missing from this table maps to Ignore.
    static const std::pair<const char*, ImportField> byField[] = {{"CL_NAME", F::Client},
                                                                  {"PR_NAME", F::Project},
                                                                  {"TS_StartDate", F::Date},
                                                                  {"TS_StartTime", F::Start},
                                                                  {"TS_EndDate", F::EndDate},
                                                                  {"TS_EndTime", F::End},
                                                                  {"TS_TotalDuration", F::Duration},
                                                                  {"TS_TotalPause", F::Pause},
                                                                  {"TS_TotalInterrupt", F::Interrupt},
                                                                  {"TS_Rate", F::Rate},
                                                                  {"TS_Billable", F::Billable},
                                                                  {"TS_Notes", F::Notes}};
    // The export columns of the timesheet list, so the check follows whatever that list exports.
    const QList<ListColumn> columns = listpages::exportColumns(listpages::timesheets());
    if (header.size() != columns.size())
        return std::nullopt;
    std::vector<ImportField> mapping;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (!sameTitle(header.at(i), columns.at(i).title))
            return std::nullopt;
        ImportField field = F::Ignore;
        // The scan does not stop at a match, so if two names matched, the later entry would win.
        for (const auto& [name, mapped] : byField)
            if (columns.at(i).fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                field = mapped;
        mapping.push_back(field);
    }
    return mapping;
}

// A header of no known program: titles that name a field in the usual words are mapped to it.
std::vector<ImportField> guessedMapping(const QStringList& header) {
    // Whole titles only: "Start date" maps to Date, while "Project name" matches no word and is
    // ignored. Two titles may suggest the same field, as "Client" and "Customer" both do.
    static const std::pair<const char*, ImportField> words[] = {{"client", F::Client},
                                                                {"customer", F::Client},
                                                                {"project", F::Project},
                                                                {"task", F::SubProject},
                                                                {"sub-project", F::SubProject},
                                                                {"date", F::Date},
                                                                {"start date", F::Date},
                                                                {"start", F::Start},
                                                                {"start time", F::Start},
                                                                {"from", F::Start},
                                                                {"end date", F::EndDate},
                                                                {"end", F::End},
                                                                {"end time", F::End},
                                                                {"to", F::End},
                                                                {"duration", F::Duration},
                                                                {"hours", F::Duration},
                                                                {"pause", F::Pause},
                                                                {"break", F::Pause},
                                                                {"rate", F::Rate},
                                                                {"hourly rate", F::Rate},
                                                                {"billable", F::Billable},
                                                                {"notes", F::Notes},
                                                                {"note", F::Notes},
                                                                {"description", F::Notes},
                                                                {"comment", F::Notes}};
    std::vector<ImportField> mapping;
    // One entry per title, in header order, so mapping[i] belongs to column i.
    for (const QString& title : header) {
        ImportField field = F::Ignore;
        for (const auto& [word, mapped] : words)
            if (sameTitle(title, QLatin1String(word)))
                field = mapped;
        mapping.push_back(field);
    }
    return mapping;
}

// The header, rows and refused rows come from parseDelimited unchanged; only the format and
// mapping depend on the titles.
SourceTable readDelimited(const QString& text) {
    DelimitedText parsed = parseDelimited(text);
    SourceTable table;
    table.columns = parsed.header;
    table.rows = std::move(parsed.rows);
    table.refused = std::move(parsed.refused);
    // The application's own export is tried first, since it is checked title by title in position.
    if (std::optional<std::vector<ImportField>> own = horalynMapping(table.columns)) {
        table.format = ImportFormat::Horalyn;
        table.mapping = std::move(*own);
        return table;
    }
    // A signature title found anywhere in the header counts. The mapping still covers every header
    // column, not just those the format lists.
    for (const DelimitedFormat& format : delimitedFormats()) {
        const bool matches =
            std::all_of(format.signature.cbegin(), format.signature.cend(),
                        [&](const char* title) { return hasTitle(table.columns, QLatin1String(title)); });
        if (!matches)
            continue;
        table.format = format.format;
        table.durationNumbers = format.durationNumbers;
        // Same per-title scan as guessedMapping, with the format's own column list in place of the
        // common words.
        for (const QString& title : table.columns) {
            ImportField field = F::Ignore;
            for (const TitledField& column : format.columns)
                if (sameTitle(title, QLatin1String(column.title)))
                    field = column.field;
            table.mapping.push_back(field);
        }
        return table;
    }
    // No known header: the user sees the guessed mapping and assigns the rest.
    table.format = ImportFormat::OtherCsv;
    table.mapping = guessedMapping(table.columns);
    return table;
}

} // namespace

// OtherCsv leaves the switch and shares the final return with any value outside the enumeration.
QString importFormatName(ImportFormat format) {
    switch (format) {
    case ImportFormat::Horalyn:
        return QCoreApplication::translate("Import", "Horalyn timesheet list (CSV)");
    case ImportFormat::Toggl:
        return QCoreApplication::translate("Import", "Toggl Track detailed report (CSV)");
    case ImportFormat::Clockify:
        return QCoreApplication::translate("Import", "Clockify detailed report (CSV)");
    case ImportFormat::Kimai:
        return QCoreApplication::translate("Import", "Kimai timesheet export (CSV)");
    case ImportFormat::Hamster:
        return QCoreApplication::translate("Import", "Hamster export (TSV)");
    case ImportFormat::Timewarrior:
        return QCoreApplication::translate("Import", "Timewarrior export (JSON)");
    case ImportFormat::KTimeTracker:
        return QCoreApplication::translate("Import", "KTimeTracker calendar (iCalendar)");
    case ImportFormat::OtherCsv:
        break;
    }
    return QCoreApplication::translate("Import", "Other delimited text (CSV)");
}

// A value outside the enumeration gives an empty name.
QString importFieldName(ImportField field) {
    switch (field) {
    case F::Ignore:
        return QCoreApplication::translate("Import", "(not imported)");
    case F::Client:
        return QCoreApplication::translate("Import", "Client");
    case F::Project:
        return QCoreApplication::translate("Import", "Project");
    case F::SubProject:
        return QCoreApplication::translate("Import", "Sub-project");
    case F::Date:
        return QCoreApplication::translate("Import", "Date");
    case F::Start:
        return QCoreApplication::translate("Import", "Start");
    case F::EndDate:
        return QCoreApplication::translate("Import", "End date");
    case F::End:
        return QCoreApplication::translate("Import", "End");
    case F::Duration:
        return QCoreApplication::translate("Import", "Duration");
    case F::Pause:
        return QCoreApplication::translate("Import", "Pause");
    case F::Interrupt:
        return QCoreApplication::translate("Import", "Interrupt");
    case F::Rate:
        return QCoreApplication::translate("Import", "Rate");
    case F::Billable:
        return QCoreApplication::translate("Import", "Billable");
    case F::Notes:
        return QCoreApplication::translate("Import", "Notes");
    }
    return {};
}

// Only the first 64 characters, with leading blanks trimmed, decide the reader. Text beginning
// with either bracket goes to the JSON reader, "BEGIN:VCALENDAR" in any case goes to the calendar
// reader, and all else is read as delimited text.
SourceTable readImportBytes(const QByteArray& bytes) {
    DecodedText decoded = decodeImportBytes(bytes);
    const QString start = decoded.text.left(64).trimmed();
    SourceTable table;
    // A file of nothing or only blanks is refused before any reader sees it.
    if (start.isEmpty())
        throw HoralynError(QCoreApplication::translate("Import", "The file is empty."));
    if (start.startsWith(QLatin1Char('[')) || start.startsWith(QLatin1Char('{')))
        table = readTimewarriorExport(decoded.text);
    else if (start.startsWith(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive))
        table = readKTimeTrackerCalendar(decoded.text);
    else
        table = readDelimited(decoded.text);
    // The decoding facts are recorded whichever reader produced the table.
    table.encoding = decoded.encoding;
    table.readAsLatin1 = decoded.latin1Fallback;
    return table;
}

// The name without its folder is kept for the messages, since every error below is reported under
// it.
SourceTable readImportFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw HoralynError(file.errorString());
        // Refused before any bytes are read. A 300 MB file reports 300 against 256; sizes are
        // whole megabytes, rounded down by integer division.
        if (file.size() > kMaxImportFileBytes)
            throw HoralynError(QCoreApplication::translate(
                                   "Import", "The file is %1 MB; the import reads files of up to %2 MB.")
                                   .arg(file.size() / (1024 * 1024))
                                   .arg(kMaxImportFileBytes / (1024 * 1024)));
        const QByteArray bytes = file.readAll();
        // A short read fails only when the device reports an error.
        if (bytes.size() != file.size() && file.error() != QFileDevice::NoError)
            throw HoralynError(file.errorString());
        return readImportBytes(bytes);
    } catch (const HoralynError& error) {
        throw HoralynError(
            QCoreApplication::translate("Import", "Cannot import \"%1\": %2").arg(name, error.message()));
    }
}
