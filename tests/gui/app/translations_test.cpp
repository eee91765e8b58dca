#include "gui/app/application.h"
#include "gui/app/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
const char* const kText = "An unexpected error occurred.";
}

// A language with a catalogue of the program's is spoken while the translations live, from the
// catalogue of the locale's language even where the locale names a region; once they go, the
// program speaks English again.
TEST(Translations, TheProgramSpeaksTheLanguageOfItsCatalogueWhileInstalled) {
    {
        const Translations translations(QLocale(QStringLiteral("de_AT")),
                                        QStringLiteral(HORALYN_TEST_CATALOGUES));
        EXPECT_TRUE(translations.hasProgramCatalogue());
        EXPECT_EQ(HoralynApplication::tr(kText), QStringLiteral("Ein unerwarteter Fehler ist aufgetreten."));
    }
    EXPECT_EQ(HoralynApplication::tr(kText), QString::fromLatin1(kText));
}

// A language without a catalogue leaves the texts as written.
TEST(Translations, ALanguageWithoutCatalogueKeepsTheTexts) {
    const Translations translations(QLocale(QLocale::French, QLocale::France),
                                    QStringLiteral(HORALYN_TEST_CATALOGUES));
    EXPECT_FALSE(translations.hasProgramCatalogue());
    EXPECT_EQ(HoralynApplication::tr(kText), QString::fromLatin1(kText));
}

// Qt's own catalogue, where Qt's translations are installed, names the standard dialogs' buttons
// in the user's language.
TEST(Translations, TheStandardButtonsSpeakTheLanguageOfQtsCatalogue) {
    if (!QFileInfo::exists(Translations::qtFolder() + QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's German catalogue is not installed";
    const Translations translations(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(translations.hasQtCatalogue());
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
