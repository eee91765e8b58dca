#pragma once

#include "core/data/projecthierarchy.h"
#include "core/timer/timercommand.h"
#include "core/timer/worktimer.h"

class TdmData;

// A project named on the command line, ready for the timer: its names and keys, its rate and
// whether it is billable, as the timer page takes them from the tree.
struct TimerProjectChoice {
    TimerProject project;
    Currency rate;
    bool billable = false;
    QString path;
    std::shared_ptr<TProject> object;
};

// Finds the project a text names in the tree. On failure the reply says why (NotFound with the
// candidates, or a client's name where a project is needed) and nothing is returned.
std::optional<TimerProjectChoice> ChooseTimerProject(const ProjectHierarchy& tree, const QString& text,
                                                     TimerReply& reply);

// "Client/Project/Sub-project" of a project by its key, read without the whole tree; the
// project's own name when its chain of parents cannot be followed. Throws HoralynError.
QString ProjectPathOfKey(TdmData& data, const QString& projectKey);
