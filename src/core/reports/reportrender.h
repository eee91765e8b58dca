#pragma once

#include "core/reports/reportinput.h"

#include <QString>
#include <atomic>
#include <optional>

// Report templates are mustache files the user may edit: each dataset is a section repeated per
// row, a row's detail datasets are sections inside it, fields and variables are {{Name}} tags.
// Every value is HTML-escaped; a template cannot ask for a value unescaped.

// The file extension of a template, after the report's base name.
inline constexpr const char* kReportTemplateSuffix = ".mustache";

// A template file larger than this is not a report layout anyone wrote.
inline constexpr qint64 kMaxTemplateBytes = 4 * 1024 * 1024;
// Sections nested deeper than this are refused: the rendering time grows with the product of the
// rows of every level, so a few thousand levels never end.
inline constexpr int kMaxSectionDepth = 64;

struct TemplateSyntaxError {
    int line = 0; // counted from 1
    QString message;
};

// The first fault of the template's tags: a tag left open, a section closed that is not open or
// left unclosed, sections nested deeper than kMaxSectionDepth or a section opened inside itself
// (which would repeat its rows once per row), an unescaped value. Nothing when the tags are sound.
std::optional<TemplateSyntaxError> checkTemplateSyntax(const QString& templateText);

// The path of a report's template in the reports folder. A file whose name differs only in letter
// case is found too; when there is none, the path the template should have.
QString reportTemplatePath(const QString& reportsFolder, const QString& baseName);

// The template's text. Only a regular file of at most kMaxTemplateBytes is read (a pipe or a
// device is refused at once). Throws HoralynError naming the file when it cannot be read.
QString loadReportTemplate(const QString& path);

// A template read from the reports folder and found sound.
struct ReportTemplate {
    QString text;
    QString fileName; // for messages
};

// Reads the report's template from the folder and checks its tags. Throws HoralynError naming the
// file when it cannot be read or its tags are faulty.
ReportTemplate openReportTemplate(const QString& reportsFolder, const QString& baseName);

// Renders the template over the input into HTML. Throws HoralynError naming the template (its
// file name is given for the message) when the template's tags are faulty.
QString renderReport(const QString& templateText, const ReportInput& input, const QString& templateName);

// As renderReport, but stops soon after cancelled is set, from another thread, and returns
// nothing then.
std::optional<QString> renderReport(const QString& templateText, const ReportInput& input,
                                    const QString& templateName, const std::atomic<bool>& cancelled);

// Loads the report's template from the folder and renders it.
QString renderReportFile(const QString& reportsFolder, const QString& baseName, const ReportInput& input);
