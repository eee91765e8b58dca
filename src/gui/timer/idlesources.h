#pragma once

#include "core/timer/idlesource.h"

#include <QString>
#include <memory>

// The desktop's counts of the time since the last input, tried in order: the X server's
// screen-saver extension (on an X11 display), GNOME's idle monitor and the freedesktop screen
// saver (both over the session's D-Bus). The first that answers is used; which one is logged.
// Nothing when none answers, and IdleSourceProblem() then says why.
std::unique_ptr<IdleSource> CreateIdleSource();

// Why the program cannot tell how long the user has been idle; empty when a source was found or
// none has been looked for yet.
QString IdleSourceProblem();

// GNOME's idle monitor and the freedesktop screen saver over the session bus; made without asking
// them, so either may answer nothing.
std::unique_ptr<IdleSource> CreateGnomeIdleSource();
std::unique_ptr<IdleSource> CreateFreedesktopIdleSource();

// The X server's count, on Qt's own display; nothing when the display is not X11 or lacks the
// extension.
std::unique_ptr<IdleSource> CreateX11IdleSource();
