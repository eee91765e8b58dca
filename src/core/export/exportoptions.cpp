/*
 * Keeps one table describing every export format and answers lookups from it. formatInfo indexes
 * the table by the enum's value, and the display strings are translated only when asked for, in
 * the "Export" context.
 */
#include "exportoptions.h"

#include <QCoreApplication>
#include <array>

namespace {

// The order must match the ExportFormat enum, because formatInfo uses the enum value as the index.
// QT_TRANSLATE_NOOP only marks the strings for translation. The clipboard has neither a filter
// name nor a suffix.
constexpr std::array kFormats{
    ExportFormatInfo{ExportFormat::Html, QT_TRANSLATE_NOOP("Export", "HTML"),
                     QT_TRANSLATE_NOOP("Export", "HTML Documents"), "html"},
    ExportFormatInfo{ExportFormat::Word, QT_TRANSLATE_NOOP("Export", "Microsoft Word"),
                     QT_TRANSLATE_NOOP("Export", "Word Documents"), "docx"},
    ExportFormatInfo{ExportFormat::Excel, QT_TRANSLATE_NOOP("Export", "Microsoft Excel"),
                     QT_TRANSLATE_NOOP("Export", "Excel Files"), "xlsx"},
    ExportFormatInfo{ExportFormat::Text, QT_TRANSLATE_NOOP("Export", "Text"),
                     QT_TRANSLATE_NOOP("Export", "Text Files"), "txt"},
    ExportFormatInfo{ExportFormat::RichText, QT_TRANSLATE_NOOP("Export", "Rich Text"),
                     QT_TRANSLATE_NOOP("Export", "Rich Text Format"), "rtf"},
    ExportFormatInfo{ExportFormat::Csv, QT_TRANSLATE_NOOP("Export", "Comma-Separated Text"),
                     QT_TRANSLATE_NOOP("Export", "CSV (Comma delimited)"), "csv"},
    ExportFormatInfo{ExportFormat::Tsv, QT_TRANSLATE_NOOP("Export", "Tab-Separated Text"),
                     QT_TRANSLATE_NOOP("Export", "Text (Tab delimited)"), "tsv"},
    ExportFormatInfo{ExportFormat::Dif, QT_TRANSLATE_NOOP("Export", "Data Interchange Format"),
                     QT_TRANSLATE_NOOP("Export", "Data Interchange Format"), "dif"},
    ExportFormatInfo{ExportFormat::Sylk, QT_TRANSLATE_NOOP("Export", "SYLK Format"),
                     QT_TRANSLATE_NOOP("Export", "SYLK Files"), "slk"},
    ExportFormatInfo{ExportFormat::Clipboard, QT_TRANSLATE_NOOP("Export", "Clipboard"), "", ""},
};

} // namespace

std::span<const ExportFormatInfo> exportFormats() {
    return kFormats;
}

const ExportFormatInfo& formatInfo(ExportFormat format) {
    // at() throws std::out_of_range for a value outside the table instead of reading past it.
    return kFormats.at(static_cast<std::size_t>(format));
}

QString formatName(ExportFormat format) {
    return QCoreApplication::translate("Export", formatInfo(format).name);
}

// For example, Excel gives "Excel Files (*.xlsx)" with the filter name translated.
QString formatFilter(ExportFormat format) {
    const ExportFormatInfo& info = formatInfo(format);
    return QStringLiteral("%1 (*.%2)")
        .arg(QCoreApplication::translate("Export", info.filterName), QString::fromLatin1(info.suffix));
}
