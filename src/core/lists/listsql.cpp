#include "listsql.h"

#include "core/data/schema.h"

#include <QStringList>
#include <array>

namespace {

struct Token {
    QLatin1StringView text;
    const QString* value;
};

// Replaces each token in the template by its value in one pass over the template, so that values
// are never scanned for tokens themselves.
QString fillTemplate(const QString& text, const std::array<Token, 4>& tokens) {
    QString result;
    result.reserve(text.size() * 2);
    qsizetype position = 0;
    while (position < text.size()) {
        bool replaced = false;
        if (text.at(position) == QLatin1Char('<'))
            for (const Token& token : tokens)
                if (QStringView(text).mid(position).startsWith(token.text, Qt::CaseInsensitive)) {
                    result += *token.value;
                    position += token.text.size();
                    replaced = true;
                    break;
                }
        if (!replaced)
            result += text.at(position++);
    }
    return result;
}

} // namespace

QString BuildSQL(const ListStatement& statement) {
    const QString fields = statement.SelectFields.isEmpty() ? QStringLiteral("*") : statement.SelectFields;
    QString text = QStringLiteral("SELECT <%FIELD%> FROM <%TABLE%>");
    // The join is the page's own text, part of the template rather than a value.
    if (!statement.JoinClause.isEmpty())
        text += QLatin1Char(' ') + statement.JoinClause;
    if (!statement.WhereClause.isEmpty())
        text += QStringLiteral(" WHERE <%WHERE%>");
    if (!statement.OrderByClause.isEmpty())
        text += QStringLiteral(" ORDER BY <%ORDERBY%> ");
    return fillTemplate(text, {Token{QLatin1StringView("<%TABLE%>"), &statement.TableName},
                               Token{QLatin1StringView("<%FIELD%>"), &fields},
                               Token{QLatin1StringView("<%WHERE%>"), &statement.WhereClause},
                               Token{QLatin1StringView("<%ORDERBY%>"), &statement.OrderByClause}});
}

namespace listsql {

QString rowIdColumn(const ListStatement& statement) {
    return statement.TableName + QStringLiteral(".rowid");
}

QString totalOrder(const ListStatement& statement) {
    if (statement.OrderByClause.trimmed().isEmpty())
        return rowIdColumn(statement);
    return statement.OrderByClause.trimmed() + QStringLiteral(", ") + rowIdColumn(statement);
}

namespace {

// Whether the statement sorts the whole table by one of its own fields.
bool sortsWholeTableByOwnField(const ListStatement& statement) {
    if (!statement.WhereClause.trimmed().isEmpty())
        return false;
    const TableDef* table = schema::findTable(statement.TableName);
    const QString field = statement.OrderByClause.trimmed().section(QLatin1Char(' '), 0, 0);
    return table && !field.isEmpty() && table->findField(field);
}

} // namespace

QString orderedRowsSql(const ListStatement& statement, const QString& selectFields) {
    ListStatement ordered = statement;
    ordered.SelectFields = selectFields;
    ordered.OrderByClause = totalOrder(statement);
    // Every row is read and sorted anyway: one pass over the table in file order beats an index
    // walk that fetches the rows one by one from all over the file.
    if (sortsWholeTableByOwnField(statement))
        ordered.TableName += QStringLiteral(" NOT INDEXED");
    return BuildSQL(ordered);
}

QString orderedKeysSql(const ListStatement& statement) {
    return orderedRowsSql(statement, rowIdColumn(statement));
}

QString rowByKeySql(const ListStatement& statement) {
    ListStatement one = statement;
    one.SelectFields = QStringLiteral("*");
    one.WhereClause = rowIdColumn(statement) + QStringLiteral(" = ?");
    one.OrderByClause.clear();
    return BuildSQL(one);
}

} // namespace listsql
