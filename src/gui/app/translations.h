#pragma once

#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

// The program's own texts and Qt's (the standard dialogs' buttons) in the locale's language,
// installed on the application while this object lives. Each catalogue is looked up for the
// locale's languages in order of preference; one without a catalogue leaves its texts in English.
class Translations {
public:
    // The program's catalogues are compiled into it; Qt's come with Qt.
    static QString programFolder() { return QStringLiteral(":/i18n"); }
    static QString qtFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

    explicit Translations(const QLocale& locale, const QString& programCatalogues = programFolder(),
                          const QString& qtCatalogues = qtFolder());
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    bool hasProgramCatalogue() const { return hasProgram_; }
    bool hasQtCatalogue() const { return hasQt_; }

private:
    // A translator removes itself from the application when it goes.
    QTranslator program_;
    QTranslator qt_;
    bool hasProgram_ = false;
    bool hasQt_ = false;
};
