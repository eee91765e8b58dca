#pragma once

#include "core/lists/listcriteria.h"
#include "core/lists/listpages.h"
#include "core/lists/listsql.h"

#include <optional>

// What a list page reads, as values: the page's definition (its table, joins and columns), what
// its search boxes hold and the column it is sorted by. Pages hold this; the statement is made from
// it here.
struct ListQuery {
    const ListPageDef* page = nullptr;
    listcriteria::Criteria criteria;
    std::optional<ListSort> sort;
};

namespace listquery {

// The parts of the query's statement: every field of the page's joined row, the page's joins, the
// criteria's condition and the sort.
ListStatement statement(const ListQuery& query);

} // namespace listquery

// The query's statement as BuildSQL of its parts makes it.
QString BuildSQL(const ListQuery& query);
