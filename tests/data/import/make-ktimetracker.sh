#!/bin/bash
# Run under dbus-run-session with DISPLAY set; writes $1.
F=$1
ktimetracker "$F" >/dev/null 2>&1 &
KPID=$!
K="gdbus call --session -d org.kde.ktimetracker -o /KTimeTracker -m org.kde.ktimetracker.ktimetracker"
for i in $(seq 1 30); do $K.version >/dev/null 2>&1 && break; sleep 1; done
id() { $K.taskIdsFromName "$1" | grep -o "'[^']*'" | head -1 | tr -d "'"; }
$K.addTask "Website Redesign"
W=$(id "Website Redesign")
$K.addSubTask "Design" "$W"
D=$(id "Design")
$K.addSubTask "Mock-ups" "$D"
M=$(id "Mock-ups")
$K.addTask "Support"
S=$(id "Support")
# bookTime takes a date alone; the service books the minutes on that day.
$K.bookTime "$W" "2024-06-10" 90
$K.bookTime "$D" "2024-06-11" 75
$K.bookTime "$M" "2024-06-12" 30
# A timed event from the live timer: a few seconds, so a zero-minute entry.
$K.startTimerFor "$S"
sleep 3
$K.stopTimerFor "$S"
$K.saveAll
$K.quit
sleep 2
kill $KPID 2>/dev/null
exit 0
