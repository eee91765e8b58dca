#pragma once

#include "core/timer/timercommand.h"

#include <QDeadlineTimer>
#include <optional>

// The running program, reached over its local socket for the data folder.
class ProgramConnection {
public:
    enum class Result { NotListening, Answered, NoAnswer };

    // Sends the request when the program listens, and waits for its answer until the deadline.
    Result ask(const QString& dataFolder, const TimerRequest& request, const QDeadlineTimer& deadline);
    const TimerReply& reply() const { return reply_; }
    // After NoAnswer: what went wrong, for the person.
    QString problem() const { return problem_; }

private:
    TimerReply reply_;
    QString problem_;
};
