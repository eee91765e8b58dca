#pragma once

class QTextDocument;

// Qt's paged text layout breaks a table row across pages line by line, and has no way to say
// "keep this row together" (page-break-inside is not among the properties it reads). This moves
// each row of the document's tables that would straddle a page break whole onto the next page, by
// lengthening the row before it; the table's header is repeated there as usual. A row taller than
// a page still breaks. Runs on a document whose page size is set, after each change of page size.
void keepTableRowsWhole(QTextDocument& document);
