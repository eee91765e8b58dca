#include "timerclient.h"

#include "core/types/error.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLocalSocket>

ProgramConnection::Result ProgramConnection::ask(const QString& dataFolder, const TimerRequest& request,
                                                 const QDeadlineTimer& deadline) {
    QLocalSocket socket;
    socket.connectToServer(timercommand::socketName(dataFolder));
    // A local connection is made at once or refused at once: no program listens.
    if (!socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
        return Result::NotListening;
    socket.write(QJsonDocument(timercommand::toJson(request)).toJson(QJsonDocument::Compact) + '\n');
    QByteArray answer;
    while (!answer.contains('\n')) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(left)))) {
            problem_ = socket.state() == QLocalSocket::ConnectedState
                           ? QCoreApplication::translate("CommandLine", "it did not answer in time")
                           : QCoreApplication::translate("CommandLine",
                                                         "it closed the connection without an answer");
            return Result::NoAnswer;
        }
        answer += socket.readAll();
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
