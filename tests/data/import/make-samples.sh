#!/bin/bash
# Makes the sample files of the other trackers again with the real programs (Debian packages
# timewarrior, hamster-time-tracker, ktimetracker), each on a scratch database. Needs an X display
# (e.g. Xvfb) in DISPLAY for Hamster and KTimeTracker. The tests only read the files kept here.
set -e
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Timewarrior: times given in UTC, exported as UTC.
export TIMEWARRIORDB=$scratch/timew
mkdir -p "$TIMEWARRIORDB"
yes | timew track 2024-06-10T08:00:00Z - 2024-06-10T09:30:00Z "Website Redesign" meeting :yes >/dev/null 2>&1 || true
timew track 2024-06-10T10:15:00Z - 2024-06-10T12:00:00Z "Website Redesign" :yes
timew track 2024-06-10T23:30:00Z - 2024-06-11T00:45:00Z Backend "on call" :yes
timew track 2024-06-11T13:00:00Z - 2024-06-11T13:00:00Z Backend :yes
timew track 2024-06-12T07:00:00Z - 2024-06-12T08:00:00Z :yes
timew annotate @2 "Kick-off with =SUM(A1) client" :yes
timew export >"$here/timewarrior.json"

# Hamster: commands to its D-Bus service, on a session bus of its own.
mkdir -p "$scratch/hamster"
HOME=$scratch/hamster XDG_DATA_HOME=$scratch/hamster/share dbus-run-session -- bash -c '
hamster add "Kick-off@Website Redesign" "2024-06-10 09:00" "2024-06-10 10:30"
sleep 1
hamster add "Kick-off@Website Redesign" "2024-06-10 09:00" "2024-06-10 10:30"
hamster add "Coding@Website Redesign,, Fixed =SUM(A1) bug #billable #backend" "2024-06-10 23:30" "2024-06-11 00:45"
hamster add "Support" "2024-06-11 14:00" "2024-06-11 14:00"
hamster add "Café@Überweisung" "2024-03-31 01:30" "2024-03-31 03:30"
hamster export tsv 2024-03-01 2024-06-30' 2>/dev/null | sed -n '/^activity/,$p' >"$here/hamster.tsv"

# KTimeTracker: tasks and booked time through its D-Bus interface.
mkdir -p "$scratch/ktt"
HOME=$scratch/ktt XDG_RUNTIME_DIR=$scratch/ktt dbus-run-session -- "$here/make-ktimetracker.sh" \
    "$scratch/ktt/ktimetracker.ics" >/dev/null 2>&1
cp "$scratch/ktt/ktimetracker.ics" "$here/ktimetracker.ics"
