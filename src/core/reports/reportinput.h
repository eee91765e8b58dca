#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

struct ReportDataset;

// One row of a dataset as a report shows it: each field's display text by field name, and the
// detail datasets that belong to this row (the timesheets of one project, say).
struct ReportRecord {
    QList<std::pair<QString, QString>> fields;
    std::vector<ReportDataset> details;

    void set(const QString& name, const QString& text) { fields.append({name, text}); }
    // The text of the first field of that name; empty when there is none.
    QString value(const QString& name) const;
};

// A named list of rows, in the order the report prints them.
struct ReportDataset {
    QString name;
    std::vector<ReportRecord> records;
};

// Everything a template is rendered over: its variables (the title among them) and its datasets.
struct ReportInput {
    QString title;
    QHash<QString, QString> variables;
    std::vector<ReportDataset> datasets;
};
