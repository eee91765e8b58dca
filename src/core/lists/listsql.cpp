#include "listsql.h"

#include "core/data/schema.h"

#include <QRegularExpression>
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

// The terms of an ORDER BY clause: split at the commas outside brackets and quoted texts.
QStringList orderTerms(const QString& clause) {
    QStringList terms;
    int depth = 0;
    QChar closingQuote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < clause.size(); ++i) {
        const QChar c = clause.at(i);
        if (!closingQuote.isNull()) {
            if (c == closingQuote)
                closingQuote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            closingQuote = c;
        } else if (c == QLatin1Char('[')) {
            closingQuote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            terms << clause.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    terms << clause.mid(start).trimmed();
    terms.removeAll(QString());
    return terms;
}

QString reversedTerm(QString term) {
    static const QRegularExpression nullsPlace(QStringLiteral("\\s+NULLS\\s+(FIRST|LAST)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString nulls;
    if (const QRegularExpressionMatch match = nullsPlace.match(term); match.hasMatch()) {
        nulls = match.captured(1).compare(QLatin1String("FIRST"), Qt::CaseInsensitive) == 0
                    ? QStringLiteral(" NULLS LAST")
                    : QStringLiteral(" NULLS FIRST");
        term.chop(match.capturedLength());
    }
    bool descending = false;
    if (const QRegularExpressionMatch match = direction.match(term); match.hasMatch()) {
        descending = match.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        term.chop(match.capturedLength());
    }
    return term + (descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) + nulls;
}

// Whether the statement sorts the whole table by one of its own fields.
bool sortsWholeTableByOwnField(const ListStatement& statement) {
    if (!statement.WhereClause.trimmed().isEmpty())
        return false;
    const TableDef* table = schema::findTable(statement.TableName);
    const QString field = statement.OrderByClause.trimmed().section(QLatin1Char(' '), 0, 0);
    return table && !field.isEmpty() && table->findField(field);
}

// The statement with this select list and ordering in place of its own.
QString rowsSql(const ListStatement& statement, const QString& selectFields, const QString& order) {
    ListStatement ordered = statement;
    ordered.SelectFields = selectFields;
    ordered.OrderByClause = order;
    // Every row is read and sorted anyway: one pass over the table in file order beats an index
    // walk that fetches the rows one by one from all over the file.
    if (sortsWholeTableByOwnField(statement))
        ordered.TableName += QStringLiteral(" NOT INDEXED");
    return BuildSQL(ordered);
}

} // namespace

QString reversedOrderBy(const QString& orderBy) {
    QStringList terms = orderTerms(orderBy);
    for (QString& term : terms)
        term = reversedTerm(term);
    return terms.join(QStringLiteral(", "));
}

QString orderedRowsSql(const ListStatement& statement, const QString& selectFields) {
    return rowsSql(statement, selectFields, totalOrder(statement));
}

QString orderedKeysSql(const ListStatement& statement) {
    return orderedRowsSql(statement, rowIdColumn(statement));
}

QString reversedKeysSql(const ListStatement& statement) {
    return rowsSql(statement, rowIdColumn(statement), reversedOrderBy(totalOrder(statement)));
}

std::optional<ColumnOrder> columnOrder(const ListStatement& statement) {
    static const QRegularExpression oneField(QStringLiteral("^\\s*(\\w+)(?:\\s+(ASC|DESC))?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = oneField.match(statement.OrderByClause);
    if (!match.hasMatch() || !schema::findAnyField(match.captured(1)))
        return std::nullopt;
    return ColumnOrder{match.captured(1),
                       match.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0};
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
    values.OrderByClause.clear();
    return BuildSQL(values);
}

QString rowIdsSql(const ListStatement& statement) {
    ListStatement rows = statement;
    rows.SelectFields = rowIdColumn(statement);
    rows.OrderByClause.clear();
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
    one.OrderByClause.clear();
    return BuildSQL(one);
}

} // namespace listsql
