/*
 * Makes a page's statement from its ListQuery: every field, the page's joins, the criteria's
 * condition and the sort. A query without a page gives an empty statement.
 */
#include "listquery.h"

namespace listquery {

ListStatement statement(const ListQuery& query) {
    if (!query.page)
        return {};
    return ListStatement{QString::fromLatin1(query.page->tableName), QStringLiteral("*"),
                         QString::fromLatin1(query.page->joinClause),
                         listcriteria::whereClause(query.criteria), query.sort};
}

} // namespace listquery

QString BuildSQL(const ListQuery& query) {
    return BuildSQL(listquery::statement(query));
}
