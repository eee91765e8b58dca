/*
 * Tests that ReadProjectHierarchy turns client and project rows into a tree and keeps it
 * consistent. Each test fills its own TestDatabase with rows and then reads the tree. The tests
 * check the tree's shape through a text outline, lookups by key, the client and project records on
 * each node, picks made from a key, object lifetime across a rebuild, and the order of the root
 * nodes. Clients are added before the projects that name them, and fixed keys from key() pin down
 * the order of siblings.
 */
#include "core/data/projecthierarchy.h"
#include "core/data/query.h"
#include "support/testsupport.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

namespace {

// Captions of the tree, one line per node, indented two blanks per level.
QStringList outline(const ProjectHierarchy& tree) {
    // Depth-first walk in the tree's own order, so the result checks both nesting and sibling
    // order; a node at level 2 gets four leading blanks.
    QStringList lines;
    // Held in a std::function captured by reference so the lambda can call itself for each child.
    std::function<void(const HierarchyNode&)> walk = [&](const HierarchyNode& node) {
        lines << QString(node.level() * 2, QLatin1Char(' ')) + node.caption;
        for (const auto& child : node.children)
            walk(*child);
    };
    for (const auto& root : tree.roots)
        walk(*root);
    return lines;
}

// Zero-padded to eight digits, so keys sort as their numbers do: key(19) gives "{00000019-…}",
// which sorts before key(21).
QString key(int n) {
    return QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(n, 8, 10, QLatin1Char('0'));
}

} // namespace

TEST(ProjectHierarchy, PlacesClientsProjectsAndSubProjects) {
    TestDatabase db;
    TdmData& data = db.data;
    // Zeta has the lower key, yet the expected outline lists roots by name (Acme, Bare, Idle
    // Client, Zeta), so clients sort by name while projects sort by key.
    const QString zeta = rows::addClient(data, QStringLiteral("Zeta Pty Ltd"), {}, key(1));
    const QString acme = rows::addClient(data, QStringLiteral("Acme"), {}, key(2));
    rows::addClient(data, QStringLiteral("Idle Client"), {}, key(3));
    // Siblings follow their keys, not their names.
    const QString web = rows::addProject(data, acme, QStringLiteral("Website"), {}, 1, {}, key(20));
    rows::addProject(data, acme, QStringLiteral("Audit"), {}, 1, {}, key(30));
    // Arguments after the name are the parent project key and the level; Design hangs under
    // Website at level 2.
    const QString design = rows::addProject(data, acme, QStringLiteral("Design"), web, 2, {}, key(21));
    rows::addProject(data, acme, QStringLiteral("Mock-ups"), design, 3, {}, key(22));
    // Build is added after Design but has key 19 against 21, so it is listed first under Website.
    rows::addProject(data, acme, QStringLiteral("Build"), web, 2, {}, key(19));
    rows::addProject(data, zeta, QStringLiteral("Support"), {}, 1, {}, key(40));
    // Left out: a sub-project whose parent is gone, a project whose client is gone.
    rows::addProject(data, acme, QStringLiteral("Orphan"), key(99), 2, {}, key(50));
    // No client has key(98), so Clientless must not appear.
    rows::addProject(data, key(98), QStringLiteral("Clientless"), {}, 1, {}, key(51));
    // A client whose only project lost its parent stays, so that it can still be chosen.
    rows::addClient(data, QStringLiteral("Bare"), {}, key(4));
    // Stray's parent key(97) does not exist, so Bare shows as a root with no children.
    rows::addProject(data, key(4), QStringLiteral("Stray"), key(97), 2, {}, key(52));

    const auto tree = ReadProjectHierarchy(data);
    EXPECT_EQ(outline(*tree), (QStringList{
                                  QStringLiteral("Acme"),
                                  QStringLiteral("  Website"),
                                  QStringLiteral("    Build"),
                                  QStringLiteral("    Design"),
                                  QStringLiteral("      Mock-ups"),
                                  QStringLiteral("  Audit"),
                                  QStringLiteral("Bare"),
                                  QStringLiteral("Idle Client"),
                                  QStringLiteral("Zeta Pty Ltd"),
                                  QStringLiteral("  Support"),
                              }));
    // Four clients plus six placed projects give 10, the same as the outline's ten lines; rows
    // that were left out are not counted.
    EXPECT_EQ(tree->nodeCount(), 10);
}

TEST(ProjectHierarchy, NodesCarryTheirRecordObjects) {
    TestDatabase db;
    const QString client =
        rows::addClient(db.data, QStringLiteral("O'Brien & Sons"), Currency::fromCents(9000));
    const QString top =
        rows::addProject(db.data, client, QStringLiteral("Roof"), {}, 1, Currency::fromCents(12050));
    const QString sub = rows::addProject(db.data, client, QStringLiteral("Gutters"), top, 2);

    const auto tree = ReadProjectHierarchy(db.data);
    // findByKey finds clients as well as projects; a client node sits at level 0.
    const HierarchyNode* root = tree->findByKey(client);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->level(), 0);
    ASSERT_NE(root->client(), nullptr);
    // The table name shows that the node's object is a client record rather than a project.
    EXPECT_EQ(root->client()->TableName, QStringLiteral("Client"));
    EXPECT_EQ(root->client()->CL_DefaultRate->Value.asCurrency(), Currency::fromCents(9000));

    const HierarchyNode* subNode = tree->findByKey(sub);
    ASSERT_NE(subNode, nullptr);
    EXPECT_EQ(subNode->level(), 2);
    // project() gives the typed project record, with its parent key in PR_PR and its client's name
    // in CL_Name; the apostrophe and ampersand must come through unchanged.
    const auto project = subNode->project();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->KeyValue, sub);
    EXPECT_EQ(project->PR_PR->Value.asText(), top);
    EXPECT_EQ(project->CL_Name->Value.asText(), QStringLiteral("O'Brien & Sons"));
    EXPECT_EQ(tree->findByKey(top)->project()->PR_Rate->Value.asCurrency(), Currency::fromCents(12050));
}

TEST(ProjectHierarchy, ClientsWithTheSameNameKeepTheirOwnProjects) {
    TestDatabase db;
    const QString first = rows::addClient(db.data, QStringLiteral("Smith"), {}, key(1));
    const QString second = rows::addClient(db.data, QStringLiteral("Smith"), {}, key(2));
    rows::addProject(db.data, first, QStringLiteral("Kitchen"));
    rows::addProject(db.data, second, QStringLiteral("Garage"));

    const auto tree = ReadProjectHierarchy(db.data);
    ASSERT_EQ(tree->roots.size(), 2u);
    for (const auto& root : tree->roots) {
        ASSERT_EQ(root->children.size(), 1u);
        // Each child's PR_CL equals its own root's key, so projects are grouped by client key and
        // not by client name.
        EXPECT_EQ(root->children[0]->project()->PR_CL->Value.asText(), root->object->KeyValue);
    }
}

// Every window that offers the tree files a pick under the same keys: a client alone, or a project
// (at any depth) with its own client. No key, or one whose row is gone, picks nothing.
TEST(ProjectHierarchy, APickGivesAClientAloneOrAProjectWithItsClient) {
    TestDatabase db;
    const QString acme = rows::addClient(db.data, QStringLiteral("Acme"));
    const QString web = rows::addProject(db.data, acme, QStringLiteral("Website"));
    const QString design = rows::addProject(db.data, acme, QStringLiteral("Design"), web, 2);
    const QString gone = rows::addProject(db.data, acme, QStringLiteral("Shed"));
    // The row is deleted after its key was taken and before the tree is read, so the tree never
    // holds it; exec returning 1 proves that exactly one row went.
    SQLite::Statement remove(db.data.MainDB.db(), "DELETE FROM PROJECT WHERE PR_PK = ?");
    remove.bind(1, gone.toStdString());
    ASSERT_EQ(remove.exec(), 1);
    const auto tree = ReadProjectHierarchy(db.data);

    struct Case {
        const char* name;
        QString key;
        QString clientKey;
        QString projectKey;
        QString clientName;
        QString projectName;
    };
    // clientKey is filled for a client or a project pick, projectKey only for a project pick; the
    // last two cases expect every field empty.
    const Case cases[] = {
        {"client only", acme, acme, {}, "Acme", {}},
        {"project", web, acme, web, "Acme", "Website"},
        {"sub-project", design, acme, design, "Acme", "Design"},
        {"nothing picked", {}, {}, {}, {}, {}},
        {"key no longer there", gone, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TreePick pick = tree->pick(c.key);
        EXPECT_EQ(pick.clientKey, c.clientKey);
        EXPECT_EQ(pick.projectKey, c.projectKey);
        EXPECT_EQ(pick.clientName, c.clientName);
        EXPECT_EQ(pick.projectName, c.projectName);
        // A pick counts as empty exactly when it has no client key.
        EXPECT_EQ(pick.isEmpty(), c.clientKey.isEmpty());
        EXPECT_EQ(pick.project() != nullptr, !c.projectKey.isEmpty());
        // A project pick returns its record through project() and gives null from client(); only a
        // client-only pick returns a client.
        EXPECT_EQ(pick.client() != nullptr, !c.clientKey.isEmpty() && c.projectKey.isEmpty());
        if (!pick.isEmpty()) {
            // A non-empty pick carries the picked node's own object, whether that is a client or a
            // project.
            EXPECT_EQ(pick.object->KeyValue, c.key);
        }
    }
    // A null node gives an empty pick.
    EXPECT_TRUE(PickOf(nullptr).isEmpty());
}

TEST(ProjectHierarchy, ObjectsOutliveARebuild) {
    TestDatabase db;
    const QString client = rows::addClient(db.data, QStringLiteral("Acme"));
    const QString project = rows::addProject(db.data, client, QStringLiteral("Website"));

    auto tree = ReadProjectHierarchy(db.data);
    // held shares ownership of the project record; unheld only watches the client record.
    const TProjectPtr held = tree->findByKey(project)->project();
    const std::weak_ptr<TBusinessObject> unheld = tree->findByKey(client)->object;
    // Assigning the new tree drops the old one, so any record that nothing else owns is freed.
    tree = ReadProjectHierarchy(db.data);

    EXPECT_EQ(held->PR_Name->Value.asText(), QStringLiteral("Website"));
    EXPECT_NE(tree->findByKey(project)->project(), held); // a rebuild makes fresh objects
    EXPECT_TRUE(unheld.expired());                        // and frees those nobody holds
}

TEST(ProjectHierarchy, ClientNamesSortAsTheEngineSortsText) {
    TestDatabase db;
    // Upper case before lower case before accented letters; a character beyond the basic plane
    // after every character of it, as UTF-8 bytes order them.
    for (const QString& name :
         {QStringLiteral("émile"), QString::fromUtf8("\xF0\x9F\x98\x80 Smile"), QStringLiteral("apple"),
          QStringLiteral("Zeta"), QString::fromUtf8("\xEF\xBF\xBD Mark"), QStringLiteral("Ärzte")})
        rows::addClient(db.data, name);
    // The engine's own ORDER BY on CL_NAME gives the expected order, and the tree's roots must
    // match it exactly.
    TQuery query(db.data.MainDB);
    query.SQL() << QStringLiteral("SELECT CL_Name FROM CLIENT ORDER BY CL_NAME");
    query.Open();
    QStringList expected;
    for (; !query.Eof(); query.Next())
        expected << query.field(0).asText();

    const auto tree = ReadProjectHierarchy(db.data);
    QStringList roots;
    for (const auto& root : tree->roots)
        roots << root->caption;
    EXPECT_EQ(roots, expected);
    // "Zeta" leads because ASCII capitals sort before lower-case letters and before the multi-byte
    // letters of "Ärzte" and "émile".
    EXPECT_EQ(roots.first(), QStringLiteral("Zeta"));
}
