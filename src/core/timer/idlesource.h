#pragma once

#include <QString>
#include <optional>

// Where the timer learns how long the user has not touched the machine: the desktop's own count
// of the time since the last key press or pointer move. Implementations live with the desktop
// code; tests use a fake.
class IdleSource {
public:
    virtual ~IdleSource() = default;
    // The source's name, for the log.
    virtual QString name() const = 0;
    // Seconds since the last input; nothing when the source does not know right now (it failed or
    // did not answer in time). Never blocks for long.
    virtual std::optional<double> idleSeconds() = 0;
};
