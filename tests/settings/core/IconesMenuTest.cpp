/*
 * Checks how the six menu icon choices are read from and written to the "icones" group of the user
 * settings. Each case runs in its own TempHome, so the settings of one never reach another.
 */
#include "settings/core/IconesMenu.h"

#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

// The order matters: values are written, read back and compared by position, and the flags of
// TIconesMenu follow the same order.
const char* const kNoms[] = {"Article", "Devis", "BdC", "Bdc Fournisseurs", "Fournisseurs", "Stock"};

TEST(IconesMenu, ReadingTakesSixValuesOrResetsTheSection) {
    struct Cas {
        const char* quoi;
        QStringList valeurs; // for the first names, in order
        TIconesMenu lu;
        QStringList apres; // the section once read
    };
    const QStringList sixOui(6, "Oui");
    // Case is ignored but spaces are not trimmed: "Oui " reads as false, as "x" does. With six
    // values present the stored texts stay as they were.
    const Cas cas[] = {
        {"six values, any case",
         {"oui", "OUI", "Non", "Oui ", "x", "Oui"},
         {true, true, false, false, false, true},
         {"oui", "OUI", "Non", "Oui ", "x", "Oui"}},
        {"five values", {"Non", "Non", "Non", "Non", "Non"}, {}, sixOui},
        {"no value", {}, {}, sixOui},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        TempHome home;
        {
            // The block ends this settings handle before the read, so that the values are written
            // out first.
            auto s = UserSettings::open();
            for (int i = 0; i < c.valeurs.size(); ++i)
                s->setValue(QStringLiteral("icones/") + kNoms[i], c.valeurs[i]);
        }
        EXPECT_EQ(LireIconesRegistre(), c.lu);
        auto s = UserSettings::open();
        QStringList apres;
        for (const char* n : kNoms)
            apres << s->value(QStringLiteral("icones/") + n).toString();
        EXPECT_EQ(apres, c.apres);
    }
}

TEST(IconesMenu, WritingNeedsASectionAlreadyThere) {
    TempHome home;
    // With no group yet, the write must leave the settings empty; a single key is then enough for
    // all six to be written.
    EcrireIconesRegistre({false, false, false, false, false, false});
    EXPECT_TRUE(UserSettings::open()->childGroups().isEmpty());
    UserSettings::open()->setValue("icones/Article", "Oui");
    EcrireIconesRegistre({false, true, false, true, false, true});
    auto s = UserSettings::open();
    s->beginGroup("icones");
    QStringList valeurs;
    for (const char* n : kNoms)
        valeurs << s->value(n).toString();
    EXPECT_EQ(valeurs, QStringList({"Non", "Oui", "Non", "Oui", "Non", "Oui"}));
}

} // namespace
