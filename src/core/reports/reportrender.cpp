/*
 * Renders report templates with mstch over a ReportInput. Before rendering, TagScanner walks the
 * template's tags and follows delimiter changes. It rejects unescaped values, unbalanced or
 * self-nested sections and nesting that is too deep, and reports the line of the fault. The input
 * becomes an mstch context: the title as ReportTitle, each variable, and each dataset as an array
 * of maps, with detail datasets nested inside their row. Cancellation uses a thread-local flag
 * that the installed escape function checks at every printed value; it throws RenderingCancelled
 * out of mstch.
 */
#include "reportrender.h"

#include "core/types/error.h"
#include "core/types/filereading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mstch/mstch.hpp>
#include <utility>
#include <vector>

namespace {

// Keeps only a reference to the text, so the text must outlive the scanner. open_, close_ and
// sections_ keep their state across calls, so a second run() starts where the first one left them.
class TagScanner {
public:
    explicit TagScanner(const QString& text) : text_(text) {}

    std::optional<TemplateSyntaxError> run() {
        qsizetype pos = 0;
        while (true) {
            const qsizetype start = text_.indexOf(open_, pos);
            if (start < 0)
                break;
            qsizetype inner = start + open_.size();
            // Triple braces are recognised only under the default delimiters. Their close then
            // needs one more '}' in front of close_, so {{{x}}} ends at '}}}'.
            const bool triple =
                open_ == QLatin1String("{{") && inner < text_.size() && text_[inner] == QLatin1Char('{');
            const QString close = triple ? QStringLiteral("}") + close_ : close_;
            const qsizetype end = text_.indexOf(close, inner);
            if (end < 0)
                return fault(
                    start, QCoreApplication::translate("Reports", "a tag is opened with %1 and never closed")
                               .arg(open_));
            const QString body = text_.mid(inner, end - inner);
            // Scanning resumes after the close, so text inside a tag is never searched for another
            // opening.
            pos = end + close.size();
            if (auto error = tag(start, body, triple))
                return error;
        }
        // Sections still open at the end are reported at the opening of the innermost one.
        if (!sections_.empty())
            return fault(sections_.back().second,
                         QCoreApplication::translate("Reports", "the section \"%1\" is not closed")
                             .arg(sections_.back().first));
        return std::nullopt;
    }

private:
    std::optional<TemplateSyntaxError> tag(qsizetype at, const QString& body, bool triple) {
        // Both unescaped forms are refused. For {{{x}}} the body is "{x", and for {{&x}} it is
        // "&x"; mid(1) drops the mark so the message shows just x.
        if (triple || body.startsWith(QLatin1Char('&')))
            return fault(
                at, QCoreApplication::translate("Reports", "values are always escaped; write {{%1}} instead")
                        .arg(body.mid(1).trimmed()));
        // An empty body, as in {{}}, gets a null kind and falls through to the no-name fault
        // below.
        const QChar kind = body.isEmpty() ? QChar() : body[0];
        if (kind == QLatin1Char('!'))
            return std::nullopt;
        if (kind == QLatin1Char('=')) {
            // A body of "=" ends with '=' but is too short and is refused. The body "=<% %>="
            // gives the parts "<%" and "%>", which become the delimiters for the rest of the text.
            if (!body.endsWith(QLatin1Char('=')) || body.size() < 3)
                return fault(at, QCoreApplication::translate(
                                     "Reports", "a delimiter change must read {{=<open> <close>=}}"));
            const QStringList parts = body.mid(1, body.size() - 2).simplified().split(QLatin1Char(' '));
            if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
                return fault(at, QCoreApplication::translate(
                                     "Reports", "a delimiter change must read {{=<open> <close>=}}"));
            open_ = parts[0];
            close_ = parts[1];
            return std::nullopt;
        }
        // A '>' tag only needs a name here; it opens no section.
        const bool marked = kind == QLatin1Char('#') || kind == QLatin1Char('^') ||
                            kind == QLatin1Char('/') || kind == QLatin1Char('>');
        const QString name = (marked ? body.mid(1) : body).trimmed();
        if (name.isEmpty())
            return fault(at, QCoreApplication::translate("Reports", "a tag has no name"));
        if (kind == QLatin1Char('#') || kind == QLatin1Char('^')) {
            // The depth counts the sections already open, so the opening that would make the depth
            // kMaxSectionDepth + 1 is refused.
            if (static_cast<int>(sections_.size()) >= kMaxSectionDepth)
                return fault(at,
                             QCoreApplication::translate("Reports", "sections are nested more than %1 deep")
                                 .arg(kMaxSectionDepth));
            // A dataset repeated inside itself repeats every row once per row, level by level.
            for (const auto& section : sections_)
                if (section.first == name)
                    return fault(at, QCoreApplication::translate("Reports",
                                                                 "the section \"%1\" is opened inside itself")
                                         .arg(name));
            sections_.emplace_back(name, at);
        } else if (kind == QLatin1Char('/')) {
            if (sections_.empty())
                return fault(at, QCoreApplication::translate(
                                     "Reports", "the section \"%1\" is closed but was never opened")
                                     .arg(name));
            if (sections_.back().first != name)
                return fault(at, QCoreApplication::translate(
                                     "Reports", "the section \"%1\" is closed while \"%2\" is still open")
                                     .arg(name, sections_.back().first));
            sections_.pop_back();
        }
        return std::nullopt;
    }

    TemplateSyntaxError fault(qsizetype at, const QString& message) const {
        return {static_cast<int>(QStringView(text_).left(at).count(QLatin1Char('\n'))) + 1, message};
    }

    const QString& text_;
    QString open_ = QStringLiteral("{{");
    QString close_ = QStringLiteral("}}");
    std::vector<std::pair<QString, qsizetype>> sections_;
};

// How a cancelled rendering leaves mstch: thrown from the callbacks it makes while rendering and
// caught where the rendering began.
struct RenderingCancelled {};

// The flag of the rendering running on this thread, if it can be cancelled.
thread_local const std::atomic<bool>* renderingCancelled = nullptr;

// Without a flag installed on this thread, nothing stops the rendering.
void stopIfCancelled() {
    if (renderingCancelled && renderingCancelled->load(std::memory_order_relaxed))
        throw RenderingCancelled{};
}

// The characters mstch escapes by default, escaped the same way.
std::string htmlEscaped(const std::string& text) {
    // The output is never shorter than the input. Bytes are compared one by one against ASCII
    // characters only, so UTF-8 multi-byte sequences pass through unchanged.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '/':
            out += "&#x2F;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// mstch calls its escape function for every value it prints, so a cancelled rendering stops at
// the next value.
void installCancellableEscape() {
    // The static is initialised once per process, so mstch's global escape is replaced only once.
    // Every later rendering in the process goes through it, and with no flag set it only escapes.
    static const bool installed = [] {
        mstch::config::escape = [](const std::string& text) {
            stopIfCancelled();
            return htmlEscaped(text);
        };
        return true;
    }();
    (void)installed;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

mstch::array toArray(const ReportDataset& dataset);

mstch::map toMap(const ReportRecord& record) {
    mstch::map map;
    // emplace keeps an existing key, so among fields with the same name the first one wins, as in
    // ReportRecord::value. A detail dataset, assigned by name, replaces any field of that name.
    for (const auto& [name, text] : record.fields)
        map.emplace(utf8(name), utf8(text));
    for (const ReportDataset& detail : record.details)
        map[utf8(detail.name)] = toArray(detail);
    return map;
}

mstch::array toArray(const ReportDataset& dataset) {
    mstch::array rows;
    rows.reserve(dataset.records.size());
    for (const ReportRecord& record : dataset.records)
        rows.emplace_back(toMap(record));
    return rows;
}

} // namespace

// Linear search in insertion order; the first match wins, and an empty QString is returned when
// there is none.
QString ReportRecord::value(const QString& name) const {
    for (const auto& [field, text] : fields)
        if (field == name)
            return text;
    return {};
}

std::optional<TemplateSyntaxError> checkTemplateSyntax(const QString& templateText) {
    return TagScanner(templateText).run();
}

// The exact name is preferred, then the first directory entry that matches without regard to case.
// If neither exists, the exact path is returned anyway, so loading it names the missing file.
QString reportTemplatePath(const QString& reportsFolder, const QString& baseName) {
    const QString fileName = baseName + QLatin1String(kReportTemplateSuffix);
    const QDir folder(reportsFolder);
    const QString exact = folder.filePath(fileName);
    if (QFileInfo::exists(exact))
        return exact;
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return exact;
}

// The read is capped at kMaxTemplateBytes and decoded as UTF-8. A read error is rethrown with the
// native path put in front of it.
QString loadReportTemplate(const QString& path) {
    try {
        return QString::fromUtf8(readRegularFile(path, kMaxTemplateBytes));
    } catch (const HoralynError& error) {
        throw HoralynError(QCoreApplication::translate("Reports", "Cannot open file \"%1\". %2.")
                               .arg(QDir::toNativeSeparators(path), error.message()));
    }
}

namespace {

void throwIfFaulty(const QString& templateText, const QString& templateName) {
    if (const auto error = checkTemplateSyntax(templateText))
        throw HoralynError(
            QCoreApplication::translate("Reports", "The report template \"%1\" cannot be used: line %2: %3.")
                .arg(templateName)
                .arg(error->line)
                .arg(error->message));
}

} // namespace

ReportTemplate openReportTemplate(const QString& reportsFolder, const QString& baseName) {
    const QString path = reportTemplatePath(reportsFolder, baseName);
    ReportTemplate result{loadReportTemplate(path), QFileInfo(path).fileName()};
    throwIfFaulty(result.text, result.fileName);
    return result;
}

std::optional<QString> renderReport(const QString& templateText, const ReportInput& input,
                                    const QString& templateName, const std::atomic<bool>& cancelled) {
    // The text is checked here too, because a caller may pass text that did not come through
    // openReportTemplate.
    throwIfFaulty(templateText, templateName);
    installCancellableEscape();
    mstch::map context;
    context.emplace("ReportTitle", utf8(input.title));
    // Variables are assigned after ReportTitle, so a variable named ReportTitle overrides it;
    // datasets, assigned last, override variables of the same name.
    for (auto it = input.variables.cbegin(); it != input.variables.cend(); ++it)
        context[utf8(it.key())] = utf8(it.value());
    for (const ReportDataset& dataset : input.datasets)
        context[utf8(dataset.name)] = toArray(dataset);

    // The previous flag is saved and restored on every way out, so a rendering nested on this
    // thread gets the outer flag back.
    const std::atomic<bool>* outer = std::exchange(renderingCancelled, &cancelled);
    try {
        std::string html = mstch::render(utf8(templateText), context);
        renderingCancelled = outer;
        return QString::fromStdString(html);
    } catch (const RenderingCancelled&) {
        renderingCancelled = outer;
        return std::nullopt;
    } catch (...) {
        renderingCancelled = outer;
        throw;
    }
}

QString renderReport(const QString& templateText, const ReportInput& input, const QString& templateName) {
    // The local flag stays false, so RenderingCancelled is never thrown and the dereferenced
    // optional always holds a value.
    const std::atomic<bool> never{false};
    return *renderReport(templateText, input, templateName, never);
}

QString renderReportFile(const QString& reportsFolder, const QString& baseName, const ReportInput& input) {
    // openReportTemplate checks the syntax, and renderReport checks it again on the same text.
    const ReportTemplate found = openReportTemplate(reportsFolder, baseName);
    return renderReport(found.text, input, found.fileName);
}
