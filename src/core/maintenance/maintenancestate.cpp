/*
 * Keeps one process-wide nesting count of maintenance operations; only the outermost
 * MaintenanceRunning emits runningChanged, so nested operations give one true and one false.
 */
#include "core/maintenance/maintenancestate.h"

MaintenanceState& MaintenanceState::instance() {
    static MaintenanceState state;
    return state;
}

MaintenanceRunning::MaintenanceRunning() {
    MaintenanceState& state = MaintenanceState::instance();
    if (state.depth_++ == 0)
        emit state.runningChanged(true);
}

MaintenanceRunning::~MaintenanceRunning() {
    MaintenanceState& state = MaintenanceState::instance();
    if (--state.depth_ == 0)
        emit state.runningChanged(false);
}
