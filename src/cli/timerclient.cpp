#include "timerclient.h"

#include "cli/command.h"
#include "core/maintenance/fileoperations.h"
#include "core/types/error.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The program listens through Qt Network's local server, which on this system is a Unix socket
// under the temporary folder. The command line speaks to it with the system's own calls: loading
// Qt Network and what it pulls in (Kerberos, TLS, proxies) would cost every start or stop several
// milliseconds for this one small exchange.

namespace {

// The path Qt's local server binds for a name without a folder.
QByteArray socketPath(const QString& name) {
    return QFile::encodeName(QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name);
}

// Waits for the socket to be ready for `events` until the deadline; false when time ran out.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd ready{fd, events, 0};
        const int result = ::poll(&ready, 1, static_cast<int>(std::max<qint64>(0, deadline.remainingTime())));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

ProgramConnection::Result ProgramConnection::ask(const QString& dataFolder, const TimerRequest& request,
                                                 const QDeadlineTimer& deadline) {
    const QByteArray path = socketPath(timercommand::socketName(dataFolder));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return Result::NotListening; // Qt's server could not have bound such a path either.
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));

    const fileops::FileHandle socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) {
        problem_ = fileops::systemText(errno);
        return Result::NoAnswer;
    }
    for (;;) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            break;
        if (errno == EINTR)
            continue;
        // A full backlog means a program that is there but busy: try again until the deadline.
        if (errno == EAGAIN && !deadline.hasExpired()) {
            ::usleep(5000);
            continue;
        }
        if (errno == EAGAIN) {
            problem_ = CommandLineTexts::tr("it did not answer in time");
            return Result::NoAnswer;
        }
        // No socket file, or one left behind by a program that has ended.
        return Result::NotListening;
    }

    const QByteArray message =
        QJsonDocument(timercommand::toJson(request)).toJson(QJsonDocument::Compact) + '\n';
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t written = ::send(socket.get(), message.constData() + sent,
                                       static_cast<size_t>(message.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            problem_ = CommandLineTexts::tr("it closed the connection without an answer");
            return Result::NoAnswer;
        }
        sent += written;
    }

    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!waitFor(socket.get(), POLLIN, deadline)) {
            problem_ = CommandLineTexts::tr("it did not answer in time");
            return Result::NoAnswer;
        }
        char buffer[4096];
        const ssize_t got = ::recv(socket.get(), buffer, sizeof(buffer), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            problem_ = CommandLineTexts::tr("it closed the connection without an answer");
            return Result::NoAnswer;
        }
        answer.append(buffer, got);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer.left(answer.indexOf('\n')), &error);
    try {
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw HoralynError(error.errorString());
        reply_ = timercommand::replyFromJson(document.object());
    } catch (const HoralynError& failure) {
        problem_ = failure.message();
        return Result::NoAnswer;
    }
    return Result::Answered;
}
