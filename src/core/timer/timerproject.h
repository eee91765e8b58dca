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

// The project a text names when it is a project's key or a whole path written exactly, found with
// a few keyed reads instead of the whole tree; nothing when it is neither (a prefix, a different
// letter case, a name shared by two nodes), and the tree then decides. Throws HoralynError.
std::optional<TimerProjectChoice> ChooseExactTimerProject(TdmData& data, const QString& text);

// "Client/Project/Sub-project" of a project by its key, read without the whole tree; the
// project's own name when its chain of parents cannot be followed. Throws HoralynError.
QString ProjectPathOfKey(TdmData& data, const QString& projectKey);
