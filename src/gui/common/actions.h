#pragma once

#include <QString>

class QAction;
class QObject;

// A command as every window makes it: its component name, its caption (& marks the mnemonic) and
// its hint, shown as status tip and tool tip (the caption without '&' when there is no hint).
// Its image is the one of its name (gui/common/images.h).
QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QString& hint = {});
