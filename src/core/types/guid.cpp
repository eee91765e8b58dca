/*
 * Makes new record keys from random QUuid values in braced upper-case form.
 */
#include "guid.h"

#include <QUuid>

QString NewGuidKey() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
