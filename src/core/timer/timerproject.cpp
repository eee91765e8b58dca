/*
 * Resolves the project a command-line text names into what the timer needs: keys, names, rate,
 * billable flag and path. ChooseTimerProject searches a loaded hierarchy and, on failure, fills
 * the reply with the reason and the candidates. ChooseExactTimerProject instead tries the text as
 * a project key and then as an exact path, using a few reads of the CLIENT and PROJECT tables, and
 * returns nothing to leave the choice to the tree. ProjectPathOfKey rebuilds a path from the
 * stored rows by following each project's parent.
 */
#include "timerproject.h"

#include "core/data/dataaccess.h"
#include "core/data/datamodule.h"
#include "core/data/projectpaths.h"

#include <QCoreApplication>
#include <QStringList>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

namespace {

// More than this many candidates are told as a count; the list would not help anyone choose.
constexpr size_t kMaxCandidates = 20;

// The texts of this file, under the catalogue context they share.
struct TimerCommandTexts {
    Q_DECLARE_TR_FUNCTIONS(TimerCommand)
};

} // namespace

std::optional<TimerProjectChoice> ChooseTimerProject(const ProjectHierarchy& tree, const QString& text,
                                                     TimerReply& reply) {
    const NodeMatch match = MatchNode(tree, text);
    if (!match.node) {
        reply.outcome = TimerOutcome::NotFound;
        if (match.candidates.empty()) {
            reply.message = TimerCommandTexts::tr("No project matches \"%1\".").arg(text);
            return std::nullopt;
        }
        // %n takes the count of all matches, not of the listed ones: 35 matches read "matches 35
        // projects" while only the first 20 paths go into candidates.
        reply.message =
            QCoreApplication::translate("TimerCommand", "\"%1\" matches %n projects; name one of them.",
                                        nullptr, static_cast<int>(match.candidates.size()))
                .arg(text);
        for (size_t i = 0; i < match.candidates.size() && i < kMaxCandidates; ++i)
            reply.candidates << NodePath(*match.candidates[i]);
        return std::nullopt;
    }
    if (match.node->isClient()) {
        reply.outcome = TimerOutcome::NotFound;
        reply.message =
            TimerCommandTexts::tr("\"%1\" is a client; the timer needs one of its projects.").arg(text);
        for (size_t i = 0; i < match.node->children.size() && i < kMaxCandidates; ++i)
            reply.candidates << NodePath(*match.node->children[i]);
        return std::nullopt;
    }
    const TreePick pick = PickOf(match.node);
    TimerProjectChoice choice;
    choice.object = pick.project();
    choice.project = TimerProject{pick.projectKey, pick.clientKey, pick.projectName, pick.clientName};
    // The rate needs the client, which is held by the root node of the match's branch; a root
    // without a client prices the project against a default TClient.
    const HierarchyNode* root = match.node;
    while (root->parent)
        root = root->parent;
    const std::shared_ptr<TClient> client = root->client();
    choice.rate = client ? ProjectRate(*choice.object, *client) : ProjectRate(*choice.object, TClient());
    // As the timer page does: a project with a rate is billable unless the user says otherwise.
    choice.billable = !choice.rate.isZero();
    choice.path = NodePath(*match.node);
    return choice;
}

namespace {

// The one key the statement finds, else nothing (none or several).
QString onlyKey(SQLite::Statement& query) {
    // Stepping a second time tells one row from several: two clients of the same name give an
    // empty key, so an ambiguous path is refused rather than guessed.
    if (!query.executeStep())
        return {};
    const QString key = QString::fromUtf8(query.getColumn(0).getText());
    return query.executeStep() ? QString() : key;
}

// The project of an exact path: the client by its name, then each level's one project by its name.
QString projectKeyOfPath(SQLite::Database& db, const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    // A path needs a client and at least one project, with no empty level: "Acme", "Acme//Site"
    // and "Acme/Site/" all give nothing.
    if (parts.size() < 2 || parts.contains(QString()))
        return {};
    SQLite::Statement client(db, "SELECT CL_PK FROM CLIENT WHERE CL_Name = ?");
    client.bind(1, parts.first().toStdString());
    const QString clientKey = onlyKey(client);
    if (clientKey.isEmpty())
        return {};
    // A top project names itself (or nothing) as its parent.
    SQLite::Statement top(db, "SELECT PR_PK FROM PROJECT WHERE PR_CL = ? AND PR_Name = ? AND "
                              "(PR_PR IS NULL OR PR_PR = '' OR PR_PR = PR_PK)");
    SQLite::Statement below(db, "SELECT PR_PK FROM PROJECT WHERE PR_CL = ? AND PR_Name = ? AND PR_PR = ? AND "
                                "PR_PK <> PR_PR");
    QString key;
    // "Acme/Site/Backend" finds Acme's key, then Site among Acme's top projects, then Backend
    // among the projects whose parent is Site's key. Each statement is reset after use so it can
    // be bound again on the next level.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        SQLite::Statement& query = i == 1 ? top : below;
        query.bind(1, clientKey.toStdString());
        query.bind(2, parts[i].toStdString());
        if (i > 1)
            query.bind(3, key.toStdString());
        key = onlyKey(query);
        query.reset();
        if (key.isEmpty())
            return {};
    }
    return key;
}

} // namespace

std::optional<TimerProjectChoice> ChooseExactTimerProject(TdmData& data, const QString& text) {
    SQLite::Database& db = dataaccess::connection(data.MainDB);
    const QString key = dataaccess::guarded(
        data.MainDB, dataaccess::Access::Read,
        {schema::findTable(QStringLiteral("CLIENT")), schema::findTable(QStringLiteral("PROJECT"))}, [&] {
            // A key match wins over a path, so a text that is both a project key and a path is
            // taken as the key.
            SQLite::Statement byKey(db, "SELECT PR_PK FROM PROJECT WHERE PR_PK = ?");
            byKey.bind(1, text.toStdString());
            const QString found = onlyKey(byKey);
            return found.isEmpty() ? projectKeyOfPath(db, text) : found;
        });
    if (key.isEmpty())
        return std::nullopt;
    TimerProjectChoice choice;
    choice.object = std::make_shared<TProject>();
    choice.object->KeyValue = key;
    choice.object->LoadByKey(data);
    TClient client;
    // The client comes from the project's own PR_CL column; an empty one skips the load and leaves
    // the client name empty, which returns nothing below.
    client.KeyValue = choice.object->PR_CL->Value.asText();
    if (!client.KeyValue.isEmpty())
        client.LoadByKey(data);
    // A project whose client is gone is not in the tree either; the tree says why.
    if (client.CL_Name->Value.asText().isEmpty())
        return std::nullopt;
    choice.project = TimerProject{key, client.KeyValue, choice.object->PR_Name->Value.asText(),
                                  client.CL_Name->Value.asText()};
    choice.rate = ProjectRate(*choice.object, client);
    choice.billable = !choice.rate.isZero();
    // The path is read back from the rows, so a project named by its key still gets its full path.
    choice.path = ProjectPathOfKey(data, key);
    return choice;
}

QString ProjectPathOfKey(TdmData& data, const QString& projectKey) {
    SQLite::Database& db = dataaccess::connection(data.MainDB);
    return dataaccess::guarded(
        data.MainDB, dataaccess::Access::Read,
        {schema::findTable(QStringLiteral("CLIENT")), schema::findTable(QStringLiteral("PROJECT"))}, [&] {
            SQLite::Statement project(db, "SELECT PR_Name, PR_PR, PR_CL FROM PROJECT WHERE PR_PK = ?");
            QStringList parts;
            QString clientKey;
            QString key = projectKey;
            // A loop in the parents' chain (damaged data) ends at the tree's greatest depth.
            for (int depth = 0; !key.isEmpty() && depth < 64; ++depth) {
                project.reset();
                project.bind(1, key.toStdString());
                if (!project.executeStep())
                    break;
                parts.prepend(QString::fromUtf8(project.getColumn(0).getText()));
                // A top project names itself as its parent.
                const QString parent = QString::fromUtf8(project.getColumn(1).getText());
                key = parent == key ? QString() : parent;
                clientKey = QString::fromUtf8(project.getColumn(2).getText());
            }
            SQLite::Statement client(db, "SELECT CL_Name FROM CLIENT WHERE CL_PK = ?");
            client.bind(1, clientKey.toStdString());
            if (client.executeStep())
                parts.prepend(QString::fromUtf8(client.getColumn(0).getText()));
            return parts.join(QLatin1Char('/'));
        });
}
