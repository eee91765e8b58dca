// report, export and backup.
#include "cli/command.h"

void addOutputCommands(std::vector<Command>&) {}
