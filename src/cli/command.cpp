/*
 * Builds the command table once, on first use, from the timer, record and output groups in that
 * order.
 */
#include "command.h"

#include <QCoreApplication>

const std::vector<Command>& commands() {
    static const std::vector<Command> list = [] {
        std::vector<Command> all;
        addTimerCommands(all);
        addRecordCommands(all);
        addOutputCommands(all);
        return all;
    }();
    return list;
}
