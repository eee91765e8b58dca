/*
 * Manages the files an export leaves beside its target. PartialFolder creates a uniquely named
 * hidden folder with mkdir, mode 0700, retrying on name clashes, and removes it with everything
 * inside when destroyed. removeStaleLeftovers deletes entries with a partial name that are older
 * than this process, and processStartTime derives that moment from /proc/self/stat and the system
 * clocks.
 */
#include "exportfiles.h"

#include "core/maintenance/fileoperations.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "core/types/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace exportfiles {

PartialFolder::PartialFolder(const QString& target) {
    const QFileInfo info(target);
    // The suffix draws 6 characters from these 62, so names look like ".list.xlsx.Ab3xQ9.part".
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString unique;
        for (int i = 0; i < 6; ++i)
            unique += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        const QString folder = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                               QLatin1Char('.') + unique + QStringLiteral(".part");
        fileops::step();
        // mkdir both tests and takes the name in one call, so two exports can never share a
        // folder. For example, target "/data/list.xlsx" gets the file
        // "/data/.list.xlsx.Ab3xQ9.part/list.xlsx".
        if (::mkdir(fileops::encoded(folder).constData(), 0700) == 0) {
            path_ = folder + QLatin1Char('/');
            file_ = path_ + info.fileName();
            return;
        }
        // Only a name clash is retried; any other failure, such as missing permission, throws at
        // once.
        if (errno != EEXIST)
            throw HoralynError(fileops::systemText(errno));
    }
    // After 100 clashes in a row, the constructor reports the clash as its reason.
    throw HoralynError(fileops::systemText(EEXIST));
}

PartialFolder::~PartialFolder() {
    fileops::step();
    if (!QDir(path_).removeRecursively())
        qCWarning(lcExport) << "cannot remove the partial export folder" << path_;
}

bool isPartialName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.part$"));
    return pattern.match(name).hasMatch();
}

void removeStaleLeftovers(const QString& folder) {
    const QDateTime started = processStartTime();
    if (!started.isValid())
        return; // without it, no leftover can be told from the work of an export still running
    const QDir dir(folder);
    const QFileInfoList found =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : found) {
        // An entry changed at or after the start time may belong to an export this process is
        // still running, so it is kept.
        if (!isPartialName(entry.fileName()) || entry.lastModified() >= started)
            continue;
        const QString path = entry.absoluteFilePath();
        // A symbolic link is removed as a file, so its target folder is never emptied.
        if (entry.isDir() && !entry.isSymLink()) {
            fileops::step();
            if (!QDir(path).removeRecursively())
                qCWarning(lcExport) << "cannot remove the leftover of an export" << path;
        } else {
            fileops::removeFile(path);
        }
    }
}

QDateTime processStartTime() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks; the fields after it are numbers.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    // The line goes past ")" and the blank after it, so index 0 is the process state field.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the line (starttime), the 20th after the name: clock ticks after boot.
    bool ok = false;
    const qint64 ticks = fields.value(19).toLongLong(&ok);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    timespec boot{}, now{};
    if (!ok || perSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0 ||
        ::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return {};
    const qint64 sinceBootMs = boot.tv_sec * 1000LL + boot.tv_nsec / 1000000;
    // For example, ticks 12345 at 100 per second is 123450 ms after boot. If boot time is now
    // 200000 ms, the process started 76550 ms before the current wall-clock time.
    const qint64 startedSinceBootMs = ticks * 1000 / perSecond;
    const qint64 nowMs = now.tv_sec * 1000LL + now.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(nowMs - (sinceBootMs - startedSinceBootMs), Qt::UTC);
}

} // namespace exportfiles
