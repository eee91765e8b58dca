#pragma once

#include <QString>

// The names the program shows for itself.
namespace appinfo {

// Message boxes, the notification-area hint and the about box.
QString applicationTitle();
// The main window's caption: the program's name and its major and minor version ("Horalyn 4.3").
QString mainWindowCaption();

} // namespace appinfo
