#pragma once

#include "core/timer/timercommand.h"

#include <QObject>
#include <functional>

class QLocalServer;
class QLocalSocket;
class TdmData;
class TTimerControl;

// Listens on the data folder's local socket for horalyn-cli and carries out its timer commands
// through the timer page, the way its own buttons do, so the window and the tray show the result
// at once. One request a connection, one reply.
class TTimerServer : public QObject {
    Q_OBJECT
public:
    TTimerServer(TTimerControl& page, TdmData& data, const QString& dataFolder, QObject* parent = nullptr);
    ~TTimerServer() override;

    // Starts listening; a failure is logged and the command line then finds nobody to talk to.
    bool listen();
    QString serverName() const;

    // Carries out the request; finished is called once with the reply, at once or (for a stop
    // from the pause dialog) once the page has written the row.
    void carryOut(const TimerRequest& request, const std::function<void(const TimerReply&)>& finished);

signals:
    // After a command changed the timer, for the tray and the status bar.
    void timerChanged(const QString& message);

private:
    void serve(QLocalSocket* socket);
    TimerStatus currentStatus() const;
    TimerReply start(const TimerRequest& request);
    TimerReply refusal(TimerOutcome outcome, const QString& message) const;

    TTimerControl& page_;
    TdmData& data_;
    QString folder_;
    QLocalServer* server_ = nullptr;
};
