// The lookup list files: their line rules, their defaults and a write that a crash cannot halve.
#include "core/settings/lookuplists.h"
#include "core/types/error.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Raw file bytes and the entries that splitListLines must make of them.
struct SplitCase {
    const char* bytes;
    QStringList entries;
};

class SplitListLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitListLinesTest, EachLineBreakEndsAnEntryAndNothingIsTrimmed) {
    EXPECT_EQ(splitListLines(QByteArray(GetParam().bytes)), GetParam().entries);
}

// CR, LF and CRLF each end one entry, and a break at the very end adds no empty entry. "a\n\rb" is
// LF followed by CR, two breaks, so it gives an empty entry between a and b. Blanks and duplicates
// are kept.
INSTANTIATE_TEST_SUITE_P(Cases, SplitListLinesTest,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"CASH", {"CASH"}},
                                           SplitCase{"CASH\r\nCHEQUE\r\n", {"CASH", "CHEQUE"}},
                                           SplitCase{"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                                           SplitCase{"a\n\nb", {"a", "", "b"}},
                                           SplitCase{"a\r\n\r\n", {"a", ""}}, SplitCase{"\n", {""}},
                                           SplitCase{" lower case \r\n", {" lower case "}},
                                           SplitCase{"dup\ndup\n", {"dup", "dup"}},
                                           SplitCase{"a\n\rb", {"a", "", "b"}}));

class LookupListsTest : public ::testing::Test {
protected:
    TempFolder program;
    QString path(const char* name) const { return program.file(QString::fromLatin1(name)); }
};

// Reading a list whose file is absent writes the defaults, each line ending in CRLF, and returns
// the same entries that splitting those bytes gives.
TEST_F(LookupListsTest, AMissingListIsWrittenWithItsDefaultsEachEndingInCrLf) {
    struct Expected {
        LookupList list;
        const char* file;
        QByteArray bytes;
    };
    const Expected lists[] = {
        {LookupList::ProjectStatus, "projectstatus.txt",
         "PENDING\r\nIN PROGRESS\r\nCANCELLED\r\nSUSPENDED\r\nNOT YET STARTED\r\n"},
        {LookupList::PaymentTypes, "paymenttype.txt",
         "CHEQUE\r\nCASH\r\nCOMPANY CHEQUE\r\nCREDIT CARD\r\nCOMPANY ACCOUNT\r\nDIRECT DEBIT\r\n"},
        {LookupList::CreditCategories, "crcategories.txt", "REFUND\r\nSALARY\r\nCONSULTING FEE\r\n"},
        {LookupList::DebitCategories, "drcategories.txt",
         "TRANSPORT - TAXI\r\nTRANSPORT - TRAIN\r\nTRANSPORT - AIR\r\nTRANSPORT - SEA\r\nTRANSPORT - "
         "RAIL\r\nSOFTWARE\r\n"
         "HARDWARE\r\nBOOKS\r\n"},
        {LookupList::TripTypes, "triptype.txt", "SALES CALL\r\nSUPPORT\r\nCONFERENCE\r\nSEMINAR\r\n"},
    };
    for (const Expected& expected : lists) {
        SCOPED_TRACE(expected.file);
        EXPECT_EQ(ReadLookupList(program.path(), expected.list), splitListLines(expected.bytes));
        // The file now exists only because the read above created it.
        EXPECT_EQ(readFile(path(expected.file)), expected.bytes);
    }
}

// An empty file stays empty: it is not refilled with defaults.
TEST_F(LookupListsTest, AnExistingListIsReadAsItStandsAndNeverRefilled) {
    writeFile(path("triptype.txt"), QByteArray());
    EXPECT_TRUE(ReadLookupList(program.path(), LookupList::TripTypes).isEmpty());
    EXPECT_TRUE(readFile(path("triptype.txt")).isEmpty());

    // Found without regard to letter case, as every file of ours.
    writeFile(path("PaymentType.TXT"), "cash\r\ncash\r\n");
    EXPECT_EQ(ReadLookupList(program.path(), LookupList::PaymentTypes), QStringList({"cash", "cash"}));
    EXPECT_FALSE(QFileInfo::exists(path("paymenttype.txt")));
}

// On write, \n, \r\n and \r all become CRLF, with nothing added after the last line. Empty text
// gives an empty file.
TEST_F(LookupListsTest, AnEditedTextIsSavedWithCrLfBetweenLinesAndNothingAfterTheLast) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {{"A\nB", "A\r\nB"}, {"A\n\nB\n", "A\r\n\r\nB\r\n"}, {"", ""}, {"A\r\nB\rC", "A\r\nB\r\nC"}};
    for (const auto& c : cases) {
        WriteListText(path("crcategories.txt"), c.text);
        EXPECT_EQ(readFile(path("crcategories.txt")), c.bytes) << c.text.toStdString();
    }
    writeFile(path("crcategories.txt"), "A\r\nB\r\n");
    // Reading turns CRLF into \n and drops the break after the last line.
    EXPECT_EQ(ReadListText(path("crcategories.txt")), QStringLiteral("A\nB"));
}

// In a folder that does not exist, the default list cannot be written, so the read throws an error
// naming the file. ReadListText throws for a missing file.
TEST_F(LookupListsTest, AListThatCannotBeWrittenOrReadIsAnErrorNamingTheFile) {
    const QString missingFolder = program.file(QStringLiteral("gone/"));
    try {
        ReadLookupList(missingFolder, LookupList::TripTypes);
        FAIL() << "no error";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("triptype.txt"))) << error.what();
    }
    EXPECT_THROW(ReadListText(path("projectstatus.txt")), HoralynError);
}

// A child process writes a new list under a file size limit, so it is killed (SIGXFSZ) at each
// byte of the write in turn; the list file must then hold the old text or the new, never a part.
TEST_F(LookupListsTest, AWriteEndedAtAnyPointLeavesTheOldListOrTheNewOne) {
    const QString file = path("projectstatus.txt");
    const QByteArray old = "OLD ONE\r\nOLD TWO\r\n";
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("NEW ENTRY %1\n").arg(i);
    // The expected bytes: each \n becomes \r\n, and since the text ends in \n, the file ends in
    // CRLF.
    const QByteArray whole = QByteArray(text.toUtf8()).replace("\n", "\r\n");
    int killed = 0;
    // Limits go in steps of 7 bytes, from 0 up to one byte past the full size. Early limits stop
    // the write partway, and the last allows it to finish.
    for (qint64 limit = 0; limit <= whole.size() + 1; limit += 7) {
        writeFile(file, old);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            // With RLIMIT_FSIZE set, writing past the limit raises SIGXFSZ, and by default that
            // ends the child.
            setrlimit(RLIMIT_FSIZE, &size);
            try {
                WriteListText(file, text);
            } catch (...) {
                // _exit ends the child without running exit handlers or flushing stdio buffers
                // inherited from the test process. A thrown error shows as status 2 rather than a
                // signal.
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status))
            ++killed;
        const QByteArray now = readFile(file);
        EXPECT_TRUE(now == old || now == whole) << "limit " << limit << ": " << now.constData();
    }
    // At least one child must have been killed, or no write was actually interrupted.
    EXPECT_GT(killed, 0);
}

} // namespace

// A list file is read only when it is a regular file of a sane size; anything else is an error that
// names the file (a pipe is never waited on, a huge file never read into memory).
TEST(LookupListFiles, OnlyARegularFileOfASaneSizeIsRead) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        const char* reason; // nullptr: read
    };
    const Case cases[] = {
        {"a pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
         "not a regular file"},
        {"a link to /dev/zero", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); },
         "not a regular file"},
        {"100 MB",
         [](const QString& p) {
             QFile big(p);
             big.open(QIODevice::WriteOnly);
             big.resize(100LL * 1024 * 1024); // sparse, costs no disk
         },
         "larger than 4 MB"},
        {"invalid UTF-8",
         [](const QString& p) { writeFile(p, QByteArray("CASH\r\n\xff\xfe\xc3\r\nCHEQUE")); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("paymenttype.txt"));
        c.make(path);
        // Each case goes through both readers: ReadLookupList on the folder, and ReadListText on
        // the file split at '\n'.
        for (int reader = 0; reader < 2; ++reader) {
            try {
                const QStringList entries = reader == 0
                                                ? ReadLookupList(folder.path(), LookupList::PaymentTypes)
                                                : ReadListText(path).split(u'\n');
                EXPECT_EQ(c.reason, nullptr);
                EXPECT_EQ(entries.size(), 3);
                EXPECT_EQ(entries.value(2), QStringLiteral("CHEQUE"));
            } catch (const HoralynError& error) {
                ASSERT_NE(c.reason, nullptr) << error.what();
                // The file is named with native separators in the message.
                EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path))) << error.what();
                EXPECT_TRUE(error.message().contains(QLatin1String(c.reason))) << error.what();
            }
        }
    }
}
