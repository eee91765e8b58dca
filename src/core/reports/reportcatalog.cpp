#include "reportcatalog.h"

const ListReport* listReportFor(const QString& recordKind) {
    const ListPageDef* page = listpages::find(recordKind);
    return page ? &page->report : nullptr;
}

QStringList allReportTemplates() {
    return listpages::reportTemplates()
           << QString::fromLatin1(kCustomTimesheetTemplate) << QString::fromLatin1(kNotesTemplate);
}
