#pragma once

#include "core/timer/timercommand.h"

#include <QDeadlineTimer>
#include <QString>
#include <functional>

class TdmData;

// How long a command waits for the data folder: for a program to answer, or for the folder's
// lock held by another command or a program that is starting.
constexpr int kFolderWaitMs = 2000;

// The data folder of the program installed beside this executable, by the program's own rule.
QString DefaultDataFolder();

// Runs the work on the folder's tables under the folder's lock, waiting for it as long as
// kFolderWaitMs allows. Errors become the exit code and one line on standard error.
int WithFolderLocked(const QString& dataFolder, const std::function<int(TdmData&)>& work);

// Runs the work on the folder's tables to read them: under the folder's lock when it is free at
// once, else beside the program that holds it (each reading sees one consistent state of a table).
int WithFolderRead(const QString& dataFolder, const std::function<int(TdmData&)>& work);

// The key of the client of that name; empty when there is none. Throws HoralynError.
QString ClientKeyNamed(TdmData& data, const QString& name);

// The timer request carried out by the program when it runs on the folder, else on the files
// under the folder's lock. Never waits on an unanswering program beyond kFolderWaitMs.
TimerReply CarryOutTimerRequest(const QString& dataFolder, const TimerRequest& request);
