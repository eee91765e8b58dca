/*
 * Turns two time trackers' exports into a SourceTable: a Timewarrior JSON array of intervals and a
 * KTimeTracker iCalendar file. Each result carries named columns, a preset mapping to import
 * fields, and rows tagged with the source line they came from. The JSON reader also lists the
 * entries it refuses, with reasons. The calendar reader unfolds lines into VTODO and VEVENT
 * components and walks RELATED-TO links from tasks to build each event's task path. It sizes the
 * columns by the deepest path and rewrites times and durations into forms the value parsers read.
 */
#include "core/import/trackerfiles.h"

#include "core/types/error.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The texts of this file, under the catalogue context they share.
struct ImportTexts {
    // Gives this file's texts the "Import" translation context.
    Q_DECLARE_TR_FUNCTIONS(Import)
};

// A JSON document's line of a byte offset, for messages about where it broke.
int lineAt(const QByteArray& bytes, qsizetype offset) {
    // Counts the newlines before the offset and adds one. An offset inside the third line has two
    // newlines before it, so it gives 3.
    return static_cast<int>(bytes.left(offset).count('\n')) + 1;
}

} // namespace

SourceTable readTimewarriorExport(const QString& text) {
    // Parsing from UTF-8 bytes makes error.offset a byte offset into the same array that lineAt
    // counts in.
    const QByteArray bytes = text.toUtf8();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw HoralynError(ImportTexts::tr("Line %1: the JSON text is broken (%2).")
                               .arg(lineAt(bytes, error.offset))
                               .arg(error.errorString()));
    if (!document.isArray())
        throw HoralynError(ImportTexts::tr("The JSON file is not a list of time entries (an array)."));
    SourceTable table;
    table.format = ImportFormat::Timewarrior;
    table.columns = {QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("project"),
                     QStringLiteral("annotation"), QStringLiteral("tags")};
    // Both annotation and tags map to Notes.
    table.mapping = {ImportField::Start, ImportField::End, ImportField::Project, ImportField::Notes,
                     ImportField::Notes};
    const QJsonArray entries = document.array();
    // timew writes one interval per line after the opening bracket.
    int line = 1;
    for (const QJsonValue& value : entries) {
        ++line;
        // A non-object gives an empty object, so the isObject check below is what refuses it.
        const QJsonObject entry = value.toObject();
        if (!value.isObject() || !entry.contains(QStringLiteral("start"))) {
            table.refused.emplace_back(line,
                                       ImportTexts::tr("The entry is not a time interval with a start."));
            continue;
        }
        if (!entry.contains(QStringLiteral("end"))) {
            table.refused.emplace_back(line, ImportTexts::tr("The entry is still running: it has no end."));
            continue;
        }
        QStringList tags;
        for (const QJsonValue& tag : entry.value(QStringLiteral("tags")).toArray())
            tags << tag.toString();
        // The first tag is taken as the project and the rest are joined. Tags ["Acme", "call",
        // "urgent"] give project "Acme" and tags "call, urgent".
        const QString project = tags.isEmpty() ? QString() : tags.takeFirst();
        table.rows.push_back(SourceRow{line,
                                       {entry.value(QStringLiteral("start")).toString(),
                                        entry.value(QStringLiteral("end")).toString(), project,
                                        entry.value(QStringLiteral("annotation")).toString(),
                                        tags.join(QStringLiteral(", "))}});
    }
    return table;
}

namespace {

// One component of a calendar: its properties by name, parameters cut off, lines unfolded.
struct Component {
    QString kind;
    int line = 0;
    // Keyed by the upper-cased name. A property that repeats keeps its last value.
    QHash<QString, QString> properties;
};

// A backslash keeps the character after it, except that n or N becomes a newline. "a\,b" gives
// "a,b", and a lone backslash at the end stays.
QString unescapeText(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QLatin1Char('\n') : next;
        } else {
            out += value.at(i);
        }
    }
    return out;
}

std::vector<Component> readComponents(const QString& text) {
    std::vector<Component> components;
    // Unfolded lines with the line each began on: a line starting with a blank continues the last.
    std::vector<std::pair<int, QString>> lines;
    int number = 0;
    // Line numbers count the raw lines. An unfolded line keeps the number it began on, and its
    // continuation's single leading blank is dropped.
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        ++number;
        QString line = raw;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!lines.empty() && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))))
            lines.back().second += line.mid(1);
        else
            lines.emplace_back(number, line);
    }
    Component* open = nullptr;
    for (const auto& [lineNumber, line] : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        // Parameters after ';' are dropped and the value starts after the first colon.
        // "DTSTART;VALUE=DATE:20240610" gives name DTSTART and value "20240610".
        const QString name = line.left(colon).section(QLatin1Char(';'), 0, 0).toUpper();
        const QString value = line.mid(colon + 1);
        // Only VTODO and VEVENT open a component. Properties outside one, such as the calendar's
        // own, are ignored.
        if (name == QLatin1String("BEGIN") &&
            (value == QLatin1String("VTODO") || value == QLatin1String("VEVENT"))) {
            components.push_back(Component{value, lineNumber, {}});
            open = &components.back();
        } else if (name == QLatin1String("END")) {
            open = nullptr;
        } else if (open) {
            open->properties.insert(name, value);
        }
    }
    return components;
}

// "20240610T120000" (local), "20240610T120000Z" (UTC) or "20240610" as the import's values read them.
QString calendarTime(const QString& value) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:T(\\d{2})(\\d{2})(\\d{2})(Z?))?$"));
    // Text that does not match, including a date and time with a zone parameter's offset
    // elsewhere, is returned unchanged.
    const QRegularExpressionMatch match = form.match(value.trimmed());
    if (!match.hasMatch())
        return value;
    // "20240610T120000Z" becomes "2024-06-10T12:00:00Z" and "20240610" becomes "2024-06-10".
    QString out =
        match.captured(1) + QLatin1Char('-') + match.captured(2) + QLatin1Char('-') + match.captured(3);
    if (!match.captured(4).isEmpty())
        out += QLatin1Char('T') + match.captured(4) + QLatin1Char(':') + match.captured(5) +
               QLatin1Char(':') + match.captured(6) + match.captured(7);
    return out;
}

} // namespace

SourceTable readKTimeTrackerCalendar(const QString& text) {
    // Leading blanks are allowed and the case is ignored.
    if (!text.trimmed().startsWith(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive))
        throw HoralynError(ImportTexts::tr("The file is not an iCalendar file."));
    const std::vector<Component> components = readComponents(text);
    QHash<QString, const Component*> tasks;
    for (const Component& component : components)
        if (component.kind == QLatin1String("VTODO"))
            tasks.insert(component.properties.value(QStringLiteral("UID")), &component);
    // The path of task names from the top, guarded against a loop of parent links.
    const auto pathOf = [&tasks](QString uid) {
        QStringList path;
        // An unknown or empty UID finds no task and ends the walk.
        while (const Component* task = tasks.value(uid)) {
            path.prepend(unescapeText(task->properties.value(QStringLiteral("SUMMARY"))));
            uid = task->properties.value(QStringLiteral("RELATED-TO"));
            // A path longer than the number of tasks can only come from a loop of links. With two
            // tasks naming each other, the walk stops once the path reaches three names.
            if (path.size() > tasks.size())
                break;
        }
        return path;
    };
    struct Event {
        int line;
        QStringList path;
        QString start, end, duration, notes;
    };
    std::vector<Event> events;
    qsizetype depth = 1;
    for (const Component& component : components) {
        if (component.kind != QLatin1String("VEVENT"))
            continue;
        const auto& p = component.properties;
        QStringList path = pathOf(p.value(QStringLiteral("RELATED-TO")));
        // An event linked to no known task uses its own summary as a single level.
        if (path.isEmpty())
            path << unescapeText(p.value(QStringLiteral("SUMMARY")));
        // The deepest path, never less than 1, sets how many task columns every row gets.
        depth = std::max(depth, path.size());
        QString duration;
        bool known = false;
        // The tracker's count of seconds becomes h:mm:ss, e.g. 3725 gives "1:02:05". A missing or
        // non-numeric value leaves the duration empty.
        const qint64 seconds = p.value(QStringLiteral("X-KDE-KTIMETRACKER-DURATION")).toLongLong(&known);
        if (known)
            duration = QStringLiteral("%1:%2:%3")
                           .arg(seconds / 3600)
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0'));
        events.push_back(Event{component.line, path, calendarTime(p.value(QStringLiteral("DTSTART"))),
                               calendarTime(p.value(QStringLiteral("DTEND"))), duration,
                               unescapeText(p.value(QStringLiteral("DESCRIPTION")))});
    }
    if (events.empty())
        throw HoralynError(ImportTexts::tr("The calendar holds no timed events."));
    SourceTable table;
    table.format = ImportFormat::KTimeTracker;
    table.columns << QStringLiteral("task");
    table.mapping.push_back(ImportField::Project);
    // A depth of 3 gives the columns task, sub-task 1 and sub-task 2, followed by the four fixed
    // columns.
    for (qsizetype level = 1; level < depth; ++level) {
        table.columns << ImportTexts::tr("sub-task %1").arg(level);
        table.mapping.push_back(ImportField::SubProject);
    }
    table.columns << QStringLiteral("start") << QStringLiteral("end") << QStringLiteral("duration")
                  << QStringLiteral("description");
    table.mapping.insert(table.mapping.end(),
                         {ImportField::Start, ImportField::End, ImportField::Duration, ImportField::Notes});
    for (Event& event : events) {
        QStringList cells = event.path;
        // Shorter paths are padded with empty cells so every row has as many cells as there are
        // columns.
        while (cells.size() < depth)
            cells << QString();
        cells << event.start << event.end << event.duration << event.notes;
        table.rows.push_back(SourceRow{event.line, cells});
    }
    return table;
}
