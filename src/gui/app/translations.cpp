/*
 * Loads Qt's and the program's catalogues for the locale and installs each only if it loaded. The
 * program's is installed last, so Qt searches it first.
 */
#include "translations.h"

#include <QCoreApplication>

Translations::Translations(const QLocale& locale, const QString& programCatalogues,
                           const QString& qtCatalogues) {
    hasQt_ = qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtCatalogues);
    if (hasQt_)
        QCoreApplication::installTranslator(&qt_);
    hasProgram_ = program_.load(locale, QStringLiteral("horalyn"), QStringLiteral("_"), programCatalogues);
    if (hasProgram_)
        QCoreApplication::installTranslator(&program_);
}
