#include "listcriteria.h"

#include "core/data/sqltext.h"

#include <QStringList>

namespace listcriteria {

namespace {

QString trimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

QString equals(const char* field, const QString& value) {
    return QStringLiteral("(%1 = %2)").arg(QLatin1String(field), sql::quotedLiteral(value));
}

// Each condition on its own line; every one after the first starts with " AND ".
QString joinedLines(const QStringList& conditions) {
    QString result;
    for (qsizetype i = 0; i < conditions.size(); ++i)
        result += (i > 0 ? QStringLiteral(" AND ") : QString()) + conditions.at(i) + QStringLiteral("\r\n");
    return result;
}

// A typed name matches the names that start with it, every character as itself: a client called
// "50% Off" or "a_b" is found by what its name says, and nothing else is.
QString startsWith(const char* field, const QString& typed) {
    QString pattern;
    for (const QChar c : trimmed(typed)) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return QStringLiteral("(%1 LIKE %2 ESCAPE '\\')").arg(QLatin1String(field), sql::quotedLiteral(pattern));
}

// A choice through the project tree wins over the text in its box; the box's text counts only
// when nothing was chosen for it.
QStringList keyConditions(const char* clientField, const char* projectField, const QString& clientKey,
                          const QString& projectKey, const TypedNames& typed) {
    QStringList conditions;
    if (!clientKey.isEmpty())
        conditions << equals(clientField, clientKey);
    else if (!typed.clientName.isEmpty())
        conditions << startsWith("CL_Name", typed.clientName);
    if (!projectKey.isEmpty())
        conditions << equals(projectField, projectKey);
    else if (!typed.projectName.isEmpty())
        conditions << startsWith("PR_Name", typed.projectName);
    return conditions;
}

// Dates are stored as ISO text, so the bound is handed over as ISO text too: DATE() gives a text
// that the stored dates compare with day by day (a cast to a date type would give a number).
QString dateBound(const char* field, const char* comparison, TDateTime day) {
    return QStringLiteral("%1 %2 DATE(%3)")
        .arg(QLatin1String(field), QLatin1String(comparison), sql::quotedLiteral(sql::dateText(day)));
}

} // namespace

QString prefixPattern(const QString& text) {
    return trimmed(text) + QLatin1Char('%');
}

namespace {

QString where(std::monostate) {
    return {};
}

QString where(const ClientCriteria& criteria) {
    QString where;
    if (!criteria.name.isEmpty())
        where = QStringLiteral("(CL_Name LIKE %1)").arg(sql::quotedLiteral(prefixPattern(criteria.name)));
    if (!where.isEmpty() && !criteria.contact.isEmpty())
        where += QStringLiteral("AND ");
    if (!criteria.contact.isEmpty())
        where +=
            QStringLiteral("(CL_Contact LIKE %1)").arg(sql::quotedLiteral(prefixPattern(criteria.contact)));
    return where;
}

QString where(const ProjectCriteria& criteria) {
    return joinedLines(
        keyConditions("PR_CL", "PR_PK", criteria.clientKey, criteria.projectKey, criteria.typed));
}

QString where(const TimesheetCriteria& criteria) {
    QStringList conditions =
        keyConditions("TS_CL", "TS_PR", criteria.clientKey, criteria.projectKey, criteria.typed);
    if (criteria.startDate)
        conditions << dateBound("TS_STARTDATE", ">=", *criteria.startDate);
    if (criteria.endDate)
        conditions << dateBound("TS_ENDDATE", "<=", *criteria.endDate);
    return joinedLines(conditions);
}

QString where(const AccountCriteria& criteria) {
    // By the entry's own client: the joined project's client would leave out every entry made
    // without a project.
    QStringList conditions = keyConditions("GL_CL", "", criteria.clientKey, QString(), criteria.typed);
    if (conditions.size() == 1 && criteria.typed.projectName.isEmpty())
        return conditions.first();
    return joinedLines(conditions);
}

QString where(const VehicleCriteria& criteria) {
    return joinedLines(
        keyConditions("VE_CL", "VE_PR", criteria.clientKey, criteria.projectKey, criteria.typed));
}

} // namespace

QString whereClause(const Criteria& criteria) {
    return std::visit([](const auto& alternative) { return where(alternative); }, criteria);
}

} // namespace listcriteria
