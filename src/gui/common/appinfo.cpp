/*
 * Supplies the program's translated title and its caption carrying the major and minor version.
 */
#include "appinfo.h"

#include <QCoreApplication>

namespace appinfo {

QString applicationTitle() {
    return QCoreApplication::translate("appinfo", "Horalyn Time Tracker");
}

QString mainWindowCaption() {
    return QStringLiteral("Horalyn %1.%2").arg(HORALYN_VERSION_MAJOR).arg(HORALYN_VERSION_MINOR);
}

} // namespace appinfo
