#pragma once

#include <QIcon>
#include <QString>

// The program's pictures: the main window's image list (indexes 0 to 14 name the pages and the
// commands), the list pages' tool bar images and the application icon. Each is the desktop
// theme's icon of that purpose when the theme has one, else the copy shipped with the program.

// The image of an index of the main window's image list; a null icon for an unused index.
QIcon ImageListIcon(int index);

// The image of a command, by its component name ("BackupAction", "NewAction", ...); a null icon
// for a command that has none.
QIcon ActionImage(const QString& actionName);

// The image of a page, by its caption ("Timer", "Clients", ...), shared with its page command.
QIcon PageImage(const QString& caption);

QIcon ApplicationIcon();
