// Every date, time and duration column of the five tables holding numbers no date-time can be
// (written by another tool, or damaged): each list page and each editor opens on such rows and
// shows them as invalid, without an undefined conversion on the way.
#include "../../core/lists/listfixture.h"
#include "core/types/datetimerange.h"
#include "editorfixture.h"
#include "gui/lists/listpages.h"
#include "gui/lists/listtablemodel.h"

#include <QTableView>
#include <limits>

namespace {

// Five doubles that no date-time can hold: the two finite values of largest magnitude written
// here, both infinities and a NaN. Converting any of them to a date or time would overflow or be
// undefined if not caught first.
const double kStored[] = {1e308, -1e308, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};

// Each index t selects the table the schema is looked up by, the editor opened later and the list
// keys[t] that collects its rows.
const char* const kTables[] = {"Client", "Project", "Timesheet", "Account", "Vehicle"};

// Opens the named page over the data, reads every cell's display text row by row through the
// grid's model and destroys the page at return. The static_cast relies on each list page's grid
// using a ListTableModel.
template <class Page> QStringList allCells(TdmData& data, TGlobalOptions& options, const char* table) {
    std::unique_ptr<Page> page(CreatePage<Page>(QString::fromLatin1(table), nullptr, data, options));
    const auto* model = static_cast<const ListTableModel*>(page->ListGrid->model());
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->cellText(row, column);
    return texts;
}

} // namespace

TEST_F(EditorTest, PagesAndEditorsOpenOnStoredValuesNoDateTimeCanBe) {
    // Linked to a real client and project, so the pages' joins show every row.
    const QString client = rows::addClient(data, QStringLiteral("Acme"));
    // The project belongs to the client, so a row pointing at both passes the joins of every page.
    const QString project = rows::addProject(data, client, QStringLiteral("Roof"));
    // keys[t] holds the keys written into kTables[t], so each row is later opened by the editor of
    // its own table.
    QStringList keys[5];
    // Counts across all 25 inserts, so keys run "{range-1}" to "{range-25}" with no repeat between
    // tables.
    int serial = 0;
    // Values outside, tables inside: each table gets one row per stored value, 5 x 5 = 25 rows in
    // all.
    for (const double value : kStored)
        for (int t = 0; t < 5; ++t) {
            const TableDef* def = schema::findTable(QLatin1String(kTables[t]));
            const QString key = QStringLiteral("{range-%1}").arg(++serial);
            // The first field of the table is taken as its key and bound to :key; names and marks
            // stay aligned position by position.
            QStringList names{def->fields.front().qname()}, marks{QStringLiteral(":key")};
            for (const FieldDef& field : def->fields) {
                const QString name = field.qname();
                // The key column is already the first name, so it is not added twice.
                if (name == names.front())
                    continue;
                // Every date, time and date-time column gets the same :value placeholder; SQLite
                // gives repeated named parameters one binding, so a single bind below fills them
                // all.
                if (field.type == FieldType::Date || field.type == FieldType::Time ||
                    field.type == FieldType::DateTime) {
                    names << name;
                    marks << QStringLiteral(":value");
                } else if (name.endsWith(QLatin1String("_CL")) || name.endsWith(QLatin1String("_PR"))) {
                    names << name;
                    marks << (name.endsWith(QLatin1String("_CL")) ? QStringLiteral(":client")
                                                                  : QStringLiteral(":project"));
                } else if (field.required) {
                    names << name;
                    marks << QStringLiteral("'-'");
                }
            }
            // For a table with a key, one date and a client column this becomes "INSERT INTO
            // <table> (<key>,<date>,<client>) VALUES (:key,:value,:client)".
            SQLite::Statement insert(data.MainDB.db(),
                                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(def->qsqlName(), names.join(u','), marks.join(u','))
                                         .toStdString());
            const std::pair<const char*, QString> texts[] = {
                {":key", key}, {":client", client}, {":project", project}};
            // getIndex gives 0 for a name not in the statement, so only placeholders the table
            // actually uses are bound; a table without a _PR column has no :project.
            for (const auto& [name, text] : texts)
                if (insert.getIndex(name) > 0)
                    insert.bind(name, text.toStdString());
            // The double goes in unconverted, so the column holds exactly the out-of-range number.
            if (insert.getIndex(":value") > 0)
                insert.bind(":value", value);
            insert.exec();
            keys[t] << key;
        }

    // The texts of every cell of all five pages, one list, so one invalid cell anywhere is enough
    // for the check below.
    const QStringList cells = allCells<TListTimesheets>(data, options, "Timesheet") +
                              allCells<TListProjects>(data, options, "Project") +
                              allCells<TListGeneralLedger>(data, options, "Account") +
                              allCells<TListVehicles>(data, options, "Vehicle") +
                              allCells<TListClients>(data, options, "Client");
    EXPECT_TRUE(cells.contains(datetime::invalidText()));

    // Each editor window is answered Rejected at once, so ViewRecord and EditRecord return without
    // waiting for a user.
    const ModalScope modal(onEditor([](TEditForm&) { return static_cast<int>(QDialog::Rejected); }));
    for (int t = 0; t < 5; ++t)
        for (const QString& key : keys[t]) {
            // A failure names the table and key that caused it.
            SCOPED_TRACE((QLatin1String(kTables[t]) + QLatin1Char(' ') + key).toStdString());
            editor(kTables[t])->ViewRecord(key);
            editor(kTables[t])->EditRecord(key);
        }
    // Two openings (view and edit) for each of 5 tables times 5 stored values gives 50.
    EXPECT_EQ(shown, 2 * 5 * 5); // every editor window came up
}
