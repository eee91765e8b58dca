/*
 * Defines the five list pages and derives from them the column lists that printing and exporting
 * use. Each page is a function-local static, built on its first call, that holds its table word,
 * help topic, joins, grid columns, report, and the client, project and notes fields. column()
 * takes each grid column's type from the schema, so cells read values by the schema's type.
 * printColumns lays the grid's columns over every field of the tables the page reads, and
 * exportColumns adds the notes field after the grid's columns.
 */
#include "listpages.h"

#include "core/data/schema.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace listpages {

namespace {

// Must match the context written in the QT_TRANSLATE_NOOP marks, so that the titles marked for
// translation are the ones looked up.
const char* const kContext = "ListColumns";

// A field the schema does not know becomes a String column instead of failing. The title is
// translated when the column is made.
ListColumn column(const char* field, const char* title, Qt::Alignment alignment = Qt::AlignLeft) {
    const FieldDef* def = schema::findAnyField(QString::fromLatin1(field));
    return ListColumn{QString::fromLatin1(field), QCoreApplication::translate(kContext, title),
                      def ? def->type : FieldType::String, alignment};
}

} // namespace

const ListPageDef& clients() {
    // Built once, on the first call, and kept for the life of the program, so the column titles
    // are translated in the language that is current at that first call.
    static const ListPageDef page{
        "Client",
        16,
        "",
        {column("CL_Name", QT_TRANSLATE_NOOP("ListColumns", "Name")),
         column("CL_Code", QT_TRANSLATE_NOOP("ListColumns", "Client Code")),
         column("CL_Contact", QT_TRANSLATE_NOOP("ListColumns", "Contact")),
         column("CL_Email", QT_TRANSLATE_NOOP("ListColumns", "Email")),
         column("CL_Phone", QT_TRANSLATE_NOOP("ListColumns", "Phone No.")),
         column("CL_Mobile", QT_TRANSLATE_NOOP("ListColumns", "Mobile No.")),
         column("CL_Fax", QT_TRANSLATE_NOOP("ListColumns", "Fax No.")),
         column("CL_DefaultRate", QT_TRANSLATE_NOOP("ListColumns", "Rate"), Qt::AlignRight)},
        QT_TRANSLATE_NOOP("ListReports", "List Clients Report"),
        "listclientsreportform.mustache",
        "CL_Name",
        "",
        "CL_Notes"};
    return page;
}

const ListPageDef& projects() {
    // The inner join on the client supplies CL_Name for the first column. A project whose PR_CL
    // matches no client row is not listed.
    static const ListPageDef page{
        "Project",
        17,
        "INNER JOIN CLIENT ON CL_PK = PR_CL",
        {column("CL_Name", QT_TRANSLATE_NOOP("ListColumns", "Client")),
         column("PR_Name", QT_TRANSLATE_NOOP("ListColumns", "Name")),
         column("PR_Code", QT_TRANSLATE_NOOP("ListColumns", "Code")),
         column("PR_StartDate", QT_TRANSLATE_NOOP("ListColumns", "Start Date")),
         column("PR_EndDate", QT_TRANSLATE_NOOP("ListColumns", "End Date")),
         column("PR_Category", QT_TRANSLATE_NOOP("ListColumns", "Category")),
         column("PR_Status", QT_TRANSLATE_NOOP("ListColumns", "Status")),
         column("PR_Rate", QT_TRANSLATE_NOOP("ListColumns", "Rate"), Qt::AlignRight),
         column("PR_TotalCost", QT_TRANSLATE_NOOP("ListColumns", "Total Cost"), Qt::AlignRight)},
        QT_TRANSLATE_NOOP("ListReports", "List Projects Report"),
        "listprojectsreportform.mustache",
        "CL_Name",
        "PR_Name",
        "PR_Notes"};
    return page;
}

const ListPageDef& timesheets() {
    // Both joins are inner, so only timesheets with an existing project and client are listed. The
    // join lines are separated by CR LF, and tablesRead finds a JOIN on each line. "CL_NAME" and
    // "PR_NAME" still match "CL_Name" in columnOf, which ignores case.
    static const ListPageDef page{
        "Timesheet",
        18,
        "INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN CLIENT ON CL_PK = TS_CL",
        {column("CL_NAME", QT_TRANSLATE_NOOP("ListColumns", "Client")),
         column("PR_NAME", QT_TRANSLATE_NOOP("ListColumns", "Project")),
         column("TS_StartDate", QT_TRANSLATE_NOOP("ListColumns", "Start Date")),
         column("TS_StartTime", QT_TRANSLATE_NOOP("ListColumns", "Start Time")),
         column("TS_EndDate", QT_TRANSLATE_NOOP("ListColumns", "End Date")),
         column("TS_EndTime", QT_TRANSLATE_NOOP("ListColumns", "End Time")),
         column("TS_TotalDuration", QT_TRANSLATE_NOOP("ListColumns", "Duration")),
         column("TS_TotalPause", QT_TRANSLATE_NOOP("ListColumns", "Pause")),
         column("TS_TotalInterrupt", QT_TRANSLATE_NOOP("ListColumns", "Interrupt")),
         column("TS_Rate", QT_TRANSLATE_NOOP("ListColumns", "Rate"), Qt::AlignRight),
         column("TS_Billable", QT_TRANSLATE_NOOP("ListColumns", "Billable")),
         column("TS_TotalAmount", QT_TRANSLATE_NOOP("ListColumns", "Total Amount"))},
        QT_TRANSLATE_NOOP("ListReports", "List Timesheets Report"),
        "listtimesheetsreportform.mustache",
        "CL_Name",
        "PR_Name",
        "TS_Notes"};
    return page;
}

const ListPageDef& accounts() {
    // The project is left-joined, so entries made without a project stay in the list with an empty
    // PR_Name. The client comes from the entry's own GL_CL.
    static const ListPageDef page{
        "Account",
        19,
        "LEFT JOIN PROJECT ON PR_PK = GL_PR\r\nINNER JOIN CLIENT ON CL_PK = GL_CL",
        {column("CL_Name", QT_TRANSLATE_NOOP("ListColumns", "Client")),
         column("PR_Name", QT_TRANSLATE_NOOP("ListColumns", "Project")),
         column("GL_Date", QT_TRANSLATE_NOOP("ListColumns", "Date")),
         column("GL_Type", QT_TRANSLATE_NOOP("ListColumns", "Type")),
         column("GL_CreditAmount", QT_TRANSLATE_NOOP("ListColumns", "Credit")),
         column("GL_DebitAmount", QT_TRANSLATE_NOOP("ListColumns", "Debit")),
         column("GL_Category", QT_TRANSLATE_NOOP("ListColumns", "Category")),
         column("GL_PaymentType", QT_TRANSLATE_NOOP("ListColumns", "Payment")),
         column("GL_ReferenceNo", QT_TRANSLATE_NOOP("ListColumns", "Reference No."))},
        QT_TRANSLATE_NOOP("ListReports", "List Debit/Credit Report"),
        "listglreportform.mustache",
        "CL_Name",
        "PR_Name",
        "GL_Notes"};
    return page;
}

const ListPageDef& vehicles() {
    // As on the accounts page: trips without a project are kept, and the client comes from VE_CL.
    static const ListPageDef page{
        "Vehicle",
        20,
        "LEFT JOIN PROJECT ON PR_PK = VE_PR\r\nINNER JOIN CLIENT ON CL_PK = VE_CL",
        {column("CL_Name", QT_TRANSLATE_NOOP("ListColumns", "Client")),
         column("PR_Name", QT_TRANSLATE_NOOP("ListColumns", "Project")),
         column("VE_PlateNumber", QT_TRANSLATE_NOOP("ListColumns", "Plate Number")),
         column("VE_TripType", QT_TRANSLATE_NOOP("ListColumns", "Trip Type")),
         column("VE_StartDate", QT_TRANSLATE_NOOP("ListColumns", "Start Date")),
         column("VE_EndDate", QT_TRANSLATE_NOOP("ListColumns", "End Date")),
         column("VE_OdometreStart", QT_TRANSLATE_NOOP("ListColumns", "Odometer Start")),
         column("VE_OdometreEnd", QT_TRANSLATE_NOOP("ListColumns", "Odometer End"))},
        QT_TRANSLATE_NOOP("ListReports", "List Vehicles Report"),
        "listvehiclesreportform.mustache",
        "CL_Name",
        "PR_Name",
        "VE_Notes"};
    return page;
}

// Scans the columns in order and returns the first whose field name matches, ignoring case.
int columnOf(const ListPageDef& page, const QString& fieldName) {
    for (qsizetype i = 0; i < page.columns.size(); ++i)
        if (page.columns.at(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

namespace {

// The page's own table and the tables its joins name, in that order.
QList<const TableDef*> tablesRead(const ListPageDef& page) {
    // The page's own table comes first; the regular expression then takes the word after each
    // JOIN. For "LEFT JOIN PROJECT ON ...\r\nINNER JOIN CLIENT ON ..." this gives PROJECT and then
    // CLIENT, after the page's table.
    QList<const TableDef*> tables{schema::findTable(QString::fromLatin1(page.tableName))};
    static const QRegularExpression joined(QStringLiteral("\\bJOIN\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch& match : joined.globalMatch(QString::fromLatin1(page.joinClause)))
        tables << schema::findTable(match.captured(1));
    // A table word that the schema does not resolve yields nullptr, which is dropped here, so
    // callers can dereference every entry.
    tables.removeAll(nullptr);
    return tables;
}

} // namespace

// A field shown on the grid takes a copy of the grid's column, with its title and alignment. Any
// other field is titled by its own qualified name. Either way the column records its table's SQL
// name, so that same-named fields of different tables can be told apart.
QList<ListColumn> printColumns(const ListPageDef& page) {
    QList<ListColumn> columns;
    for (const TableDef* table : tablesRead(page))
        for (const FieldDef& field : table->fields) {
            const int shown = columnOf(page, field.qname());
            ListColumn column =
                shown >= 0 ? page.columns.at(shown) : ListColumn{field.qname(), field.qname(), field.type};
            column.tableName = table->qsqlName();
            columns << column;
        }
    return columns;
}

QList<ListColumn> exportColumns(const ListPageDef& page) {
    QList<ListColumn> columns = page.columns;
    // The notes column gets its type from the schema, like any grid column. It is given a table
    // name only when the page's table resolves.
    ListColumn notes = column(page.notesTextField, QT_TRANSLATE_NOOP("ListColumns", "Notes"));
    if (const TableDef* table = schema::findTable(QString::fromLatin1(page.tableName)))
        notes.tableName = table->qsqlName();
    columns << notes;
    return columns;
}

} // namespace listpages
