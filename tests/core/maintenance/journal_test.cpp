// The journal of a replace found after a crash, and the leftovers of cut-off operations.
#include "core/maintenance/journal.h"
#include "core/types/error.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

// Lists every entry of the folder, hidden files and subfolders included, and sorts the names so
// that two listings compare equal whatever order the file system returns them in.
QStringList entries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Writes a journal made of a fixed header line, the given direction line, two tab-separated
// entries and an end line. Each entry names a table, its staged partial file and a trailing flag,
// which is 1 for client.dat and 0 for project.dat.
void writeJournal(const QString& folder, const QByteArray& direction) {
    writeFile(
        folder + QLatin1String(maintenance::kJournalName),
        "horalyn replace 1\n" + direction +
            "\nclient.dat\tclient.dat.aaaaaa.partial\t1\nproject.dat\tproject.dat.bbbbbb.partial\t0\nend\n");
}

} // namespace

// Each case lays out the files a replace could leave at some point, runs recovery, and compares
// the whole folder with the expected result. Since every after map lists only table files, the
// journal and every .partial and .previous file must be gone afterwards.
TEST(ReplaceJournal, IsPlayedToTheEndInItsDirection) {
    struct Case {
        const char* what;
        QByteArray direction;
        std::map<QString, QByteArray> before;
        std::map<QString, QByteArray> after;
    };
    // In the third case project.dat's partial file is absent, so the forward journal cannot
    // finish. Recovery is then expected to turn back: client.dat gets its old bytes from
    // client.dat.previous, and no project.dat appears.
    const std::vector<Case> cases{
        {"forward, cut off before any rename",
         "forward",
         {{"client.dat", "old client"},
          {"client.dat.aaaaaa.partial", "new client"},
          {"project.dat.bbbbbb.partial", "new project"}},
         {{"client.dat", "new client"}, {"project.dat", "new project"}}},
        {"forward, cut off after the first rename",
         "forward",
         {{"client.dat", "new client"},
          {"client.dat.previous", "old client"},
          {"project.dat.bbbbbb.partial", "new project"}},
         {{"client.dat", "new client"}, {"project.dat", "new project"}}},
        {"forward, but a new file is gone: back",
         "forward",
         {{"client.dat", "new client"}, {"client.dat.previous", "old client"}},
         {{"client.dat", "old client"}}},
        {"back, cut off half-way",
         "back",
         {{"client.dat", "new client"},
          {"client.dat.previous", "old client"},
          {"project.dat", "new project"}},
         {{"client.dat", "old client"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TempFolder folder;
        for (const auto& [name, bytes] : test.before)
            writeFile(folder.file(name), bytes);
        writeJournal(folder.path(), test.direction);
        ASSERT_NO_THROW(maintenance::recoverFolder(folder.path()));
        // The folder as a map from name to bytes, so the comparison catches stray files as well as
        // wrong contents.
        std::map<QString, QByteArray> now;
        for (const QString& name : entries(folder.path()))
            now[name] = readFile(folder.file(name));
        EXPECT_EQ(now, test.after);
    }
}

TEST(ReplaceJournal, ThatCannotBeReadLeavesEveryFileAsItIs) {
    // The four journals are cut off inside an entry, lack the header, name an unknown direction,
    // or hold an entry that reaches out of the folder with ../.
    for (const QByteArray& text : {QByteArray("horalyn replace 1\nforward\nclient.dat\tclient"),
                                   QByteArray("garbage"), QByteArray("horalyn replace 1\nsideways\nend\n"),
                                   QByteArray("horalyn replace 1\nforward\n../x\ty\t1\nend\n")}) {
        SCOPED_TRACE(text.toStdString());
        TempFolder folder;
        writeFile(folder.file(QStringLiteral("client.dat")), "old");
        writeFile(folder.file(QStringLiteral("client.dat.previous")), "older");
        writeFile(folder.file(QLatin1String(maintenance::kJournalName)), text);
        const QStringList before = entries(folder.path());
        // The second folder passed does not exist. The test expects HoralynError and an unchanged
        // listing, so the journal, client.dat and client.dat.previous all have to stay.
        EXPECT_THROW(RecoverInterruptedMaintenance(folder.path(), folder.path() + QStringLiteral("none/")),
                     HoralynError);
        EXPECT_EQ(entries(folder.path()), before);
    }
}

TEST(Leftovers, OfCutOffOperationsGoAndEverythingElseStays) {
    TempFolder folder;
    // Kept are names that only look similar to leftovers: an upper-case damaged copy that is an
    // ordinary file, a name without a table prefix, a random part seven characters long, and a
    // plain file that starts with .repair-.
    const QStringList kept{QStringLiteral("client.dat"),
                           QStringLiteral("CLIENT.DAT.damaged-20240101-101010"),
                           QStringLiteral("notes.partial"),
                           QStringLiteral("my.previous"),
                           QStringLiteral("client.dat.toolong1.partial"),
                           QStringLiteral(".repair-notes")};
    const QStringList gone{QStringLiteral("client.dat.a1B2c3.partial"),
                           QStringLiteral("VEHICLE.DAT.previous"),
                           QStringLiteral("replace.journal.x1y2z3.partial"),
                           QStringLiteral("client.dat.damaged-20240202-101010")};
    // startsWith is case-sensitive, so only the lower-case damaged name is skipped. It is made
    // below as a hard link to client.dat, while the upper-case one is written as an ordinary file.
    for (const QString& name : kept + gone)
        if (!name.startsWith(QLatin1String("client.dat.damaged")))
            writeFile(folder.file(name), "x");
    // A half-built repair folder with a file inside it, so that cleaning it up means removing a
    // folder that is not empty.
    QDir().mkdir(folder.file(QStringLiteral(".repair-Ab12Cd")));
    writeFile(folder.file(QStringLiteral(".repair-Ab12Cd/client.dat")), "half built");
    // The second name a repair gave the table before it was cut off, still the table itself.
    ASSERT_EQ(
        ::link(
            QFile::encodeName(folder.file(QStringLiteral("client.dat"))).constData(),
            QFile::encodeName(folder.file(QStringLiteral("client.dat.damaged-20240202-101010"))).constData()),
        0);

    RecoverInterruptedMaintenance(folder.path(), folder.path());
    // Only the kept names may remain. client.dat survives, because removing one hard link leaves
    // the file's other name and its data in place.
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(entries(folder.path()), expected);
}
