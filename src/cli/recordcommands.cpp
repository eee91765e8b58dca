// add, clients and projects: a manual timesheet and the client and project tree.
#include "cli/command.h"

void addRecordCommands(std::vector<Command>&) {}
