#pragma once

#include "core/import/importplan.h"
#include "core/import/importsource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TdmData;

namespace importfixture {

// A sample file kept under tests/data/import.
QString samplePath(const QString& name);

// The settings a recognised file suggests, with a client to make for rows that name none.
ImportSettings suggested(const SourceTable& table, const QString& newClient = QStringLiteral("Acme"));

// Plans the import of a table into the data module's tables.
ImportPlan plan(TdmData& data, const SourceTable& table, const ImportSettings& settings);

// Each planned row as one line: "line | client / project path | start | end | minutes | rate |
// billable or - | notes", dates as yyyy-MM-dd HH:mm and line breaks in the notes as " / ".
QStringList describe(const ImportPlan& plan);

// Refused rows as "line: reason".
QStringList refusals(const ImportPlan& plan);

// Sets the local time zone for its lifetime.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray previous_;
    bool hadPrevious_;
};

} // namespace importfixture
