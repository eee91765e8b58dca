#pragma once

#include <QObject>

// Whether a maintenance operation has the tables detached right now. Whatever reads or writes the
// tables on a timer (the timer page's tick) skips its work while one runs, and catches up when
// runningChanged(false) says the tables are back.
class MaintenanceState : public QObject {
    Q_OBJECT
public:
    static MaintenanceState& instance();
    bool running() const { return depth_ > 0; }

signals:
    void runningChanged(bool running);

private:
    friend class MaintenanceRunning;
    MaintenanceState() = default;
    int depth_ = 0;
};

// Marks a maintenance operation as running for its lifetime. Used on the GUI thread only.
class MaintenanceRunning {
public:
    [[nodiscard]] MaintenanceRunning();
    ~MaintenanceRunning();
    MaintenanceRunning(const MaintenanceRunning&) = delete;
    MaintenanceRunning& operator=(const MaintenanceRunning&) = delete;
};
