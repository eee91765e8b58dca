#include "listsql.h"

#include "core/data/schema.h"

#include <QRegularExpression>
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

// The template filled with the statement's parts and this ordering.
QString filled(const ListStatement& statement, const QString& order) {
    const QString fields = statement.SelectFields.isEmpty() ? QStringLiteral("*") : statement.SelectFields;
    QString text = QStringLiteral("SELECT <%FIELD%> FROM <%TABLE%>");
    // The join is the page's own text, part of the template rather than a value.
    if (!statement.JoinClause.isEmpty())
        text += QLatin1Char(' ') + statement.JoinClause;
    if (!statement.WhereClause.isEmpty())
        text += QStringLiteral(" WHERE <%WHERE%>");
    if (!order.isEmpty())
        text += QStringLiteral(" ORDER BY <%ORDERBY%> ");
    return fillTemplate(text, {Token{QLatin1StringView("<%TABLE%>"), &statement.TableName},
                               Token{QLatin1StringView("<%FIELD%>"), &fields},
                               Token{QLatin1StringView("<%WHERE%>"), &statement.WhereClause},
                               Token{QLatin1StringView("<%ORDERBY%>"), &order}});
}

} // namespace

ListSort ListSort::reversed() const {
    return {field, order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder};
}

QString BuildSQL(const ListStatement& statement) {
    return filled(statement, statement.Sort ? listsql::orderBy(*statement.Sort) : QString());
}

namespace listsql {

QString orderBy(const ListSort& sort) {
    return sort.field +
           (sort.order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

QString rowIdColumn(const ListStatement& statement) {
    return statement.TableName + QStringLiteral(".rowid");
}

QString totalOrder(const ListStatement& statement, bool reversed) {
    // The row id breaks ties ascending unless it says otherwise.
    const QString rowId = rowIdColumn(statement) + (reversed ? QStringLiteral(" DESC") : QString());
    if (!statement.Sort)
        return rowId;
    return orderBy(reversed ? statement.Sort->reversed() : *statement.Sort) + QStringLiteral(", ") + rowId;
}

bool readsWholeTable(const ListStatement& statement) {
    return statement.WhereClause.isEmpty();
}

bool sortsWholeTableByOwnField(const ListStatement& statement) {
    const TableDef* table = schema::findTable(statement.TableName);
    return readsWholeTable(statement) && statement.Sort && table && table->findField(statement.Sort->field);
}

namespace {

// The statement with this select list and ordering in place of its own.
QString rowsSql(const ListStatement& statement, const QString& selectFields, const QString& order) {
    ListStatement ordered = statement;
    ordered.SelectFields = selectFields;
    // Every row is read and sorted anyway: one pass over the table in file order beats an index
    // walk that fetches the rows one by one from all over the file.
    if (sortsWholeTableByOwnField(statement))
        ordered.TableName += QStringLiteral(" NOT INDEXED");
    return filled(ordered, order);
}

} // namespace

QString orderedRowsSql(const ListStatement& statement, const QString& selectFields) {
    return rowsSql(statement, selectFields, totalOrder(statement));
}

QString orderedKeysSql(const ListStatement& statement) {
    return orderedRowsSql(statement, rowIdColumn(statement));
}

QString reversedKeysSql(const ListStatement& statement) {
    return rowsSql(statement, rowIdColumn(statement), totalOrder(statement, true));
}

std::optional<ListSort> schemaSort(const ListStatement& statement) {
    if (!statement.Sort || !schema::findAnyField(statement.Sort->field))
        return std::nullopt;
    return statement.Sort;
}

std::optional<QList<SimpleJoin>> simpleJoins(const ListStatement& statement) {
    static const QRegularExpression join(
        QStringLiteral("\\G\\s*(INNER|LEFT)\\s+JOIN\\s+(\\w+)\\s+ON\\s+(\\w+)\\s*=\\s*(\\w+)\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    QList<SimpleJoin> joins;
    const QString& clause = statement.JoinClause;
    qsizetype at = 0;
    while (at < clause.size()) {
        const QRegularExpressionMatch match = join.match(clause, at);
        if (!match.hasMatch() || match.capturedLength() == 0)
            return clause.sliced(at).trimmed().isEmpty() ? std::optional(joins) : std::nullopt;
        joins.append({match.captured(2), match.captured(3), match.captured(4),
                      match.captured(1).compare(QLatin1String("INNER"), Qt::CaseInsensitive) == 0});
        at = match.capturedEnd();
    }
    return joins;
}

QString sortValuesSql(const ListStatement& statement, const QString& field) {
    ListStatement values = statement;
    values.SelectFields = rowIdColumn(statement) + QStringLiteral(", ") + field;
    values.Sort.reset();
    return BuildSQL(values);
}

QString rowIdsSql(const ListStatement& statement) {
    ListStatement rows = statement;
    rows.SelectFields = rowIdColumn(statement);
    rows.Sort.reset();
    return BuildSQL(rows);
}

QString tableValuesSql(const ListStatement& statement, const QString& field) {
    // One pass over the table in row id order, which a table's own file reads fastest.
    return BuildSQL({statement.TableName + QStringLiteral(" NOT INDEXED"),
                     rowIdColumn(statement) + QStringLiteral(", ") + field,
                     {},
                     {},
                     {}});
}

QString rowByKeySql(const ListStatement& statement) {
    ListStatement one = statement;
    one.SelectFields = QStringLiteral("*");
    one.WhereClause = rowIdColumn(statement) + QStringLiteral(" = ?");
    one.Sort.reset();
    return BuildSQL(one);
}

} // namespace listsql
