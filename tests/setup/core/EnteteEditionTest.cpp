// The printed header's layout in the user settings, its default layout, and the rules of the
// designer's preview.
#include "setup/core/EnteteEdition.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ParamLogo.h"
#include "setup/core/PlacementEntete.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// A value as the settings file holds it.
QString brut(const QString& cle) {
    return UserSettings::open()->value(QStringLiteral("Edition/Entete/") + cle).toString();
}

// Every text is 7 pixels a character, as a font of the preview would be for the tests.
int largeurFixe(const QString& texte, const ElementEntete&) {
    return 7 * int(texte.size());
}

ElementEntete elementPolice(int top, int left, const char* police, TColor couleur) {
    ElementEntete e;
    e.Top = top;
    e.Left = left;
    e.Height = 18;
    e.Width = -1;
    e.FontSize = 10;
    e.FontName = QString::fromUtf8(police);
    e.FontColor = couleur;
    e.Bold = false;
    e.Italic = true;
    e.Underline = true;
    e.Visible = false;
    e.Personnalise = true;
    return e;
}

} // namespace

TEST(EnteteEdition, AnElementNeverWrittenReadsItsDefaults) {
    TempHome home;
    const ElementEntete p = LireElementPolice(SectionsEntete::Entreprise);
    EXPECT_EQ(std::tie(p.Left, p.Top, p.Height, p.Width, p.FontSize), std::make_tuple(6, 196, 14, 100, 11));
    EXPECT_EQ(p.FontName, "Arial");
    EXPECT_EQ(p.FontColor, kClWindowText);
    EXPECT_TRUE(p.Bold);
    EXPECT_FALSE(p.Italic || p.Underline || p.Personnalise);
    EXPECT_TRUE(p.Visible);
    EXPECT_EQ(LireElementLibelle(QStringLiteral("Ent Téléphone")).Libelle, QString());
    const ElementEntete logo = LireLogo();
    EXPECT_EQ(std::tie(logo.Left, logo.Top, logo.Height, logo.Width), std::make_tuple(0, 0, 0, 0));
    EXPECT_TRUE(logo.Visible);
    EXPECT_FALSE(logo.Personnalise);
    EXPECT_TRUE(LirePersonnalise(SectionsEntete::Logo));
    EXPECT_TRUE(LirePersonnalise(SectionsEntete::VerticaleLogo));
    EXPECT_FALSE(LirePersonnalise(SectionsEntete::Entreprise));
    const TableauReference t = LireTableauReference();
    EXPECT_EQ(t.Libelles, (std::array<QString, 5>{"Numéro", "Date", "Client", "Règlement", "Echéance"}));
    EXPECT_EQ(t.Affiche, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_TRUE(t.Entete.CoinsArrondis && t.Entete.Bold && t.Entete.Italic && t.Entete.Underline);
    EXPECT_EQ(t.Entete.FontName, "Arial");
    EXPECT_EQ(t.Ligne.Fond, kClWindowText);
    EXPECT_FALSE(QFile::exists(UserSettings::folder() + "/Brevalis-AE.conf")); // reading writes nothing
}

// Every value is a text: numbers in decimal, switches "1"/"0", colours by name or in hexadecimal;
// each reads back as it was written, accented names included.
TEST(EnteteEdition, ValuesAreWrittenAsTextsAndReadBack) {
    TempHome home;
    const struct {
        QString section;
        ElementEntete e;
        QString couleur;
    } cas[] = {
        {QStringLiteral("Ent Adr Lig 1"), elementPolice(120, 30, "Liberation Sans", 0x0000FF), "clRed"},
        {QStringLiteral("Ent Téléphone"), elementPolice(140, 33, "DejaVu Serif", kClWindowText),
         "clWindowText"},
        {QStringLiteral("Référence (Libellé)"), elementPolice(20, 500, "Arial", 0x123456), "$00123456"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.section.toStdString());
        ElementEntete e = k.e;
        e.Libelle = QStringLiteral("Tél. & fax");
        EcrireElementLibelle(k.section, e);
        EXPECT_EQ(brut(k.section + "/Top"), QString::number(e.Top));
        EXPECT_EQ(brut(k.section + "/Width"), "-1");
        EXPECT_EQ(brut(k.section + "/FontBold"), "0");
        EXPECT_EQ(brut(k.section + "/FontItalic"), "1");
        EXPECT_EQ(brut(k.section + "/FontColor"), k.couleur);
        EXPECT_EQ(brut(k.section + "/Libellé"), "Tél. & fax");
        const ElementEntete lu = LireElementLibelle(k.section);
        EXPECT_EQ(std::tie(lu.Top, lu.Left, lu.Height, lu.Width, lu.FontSize),
                  std::tie(e.Top, e.Left, e.Height, e.Width, e.FontSize));
        EXPECT_EQ(std::tie(lu.FontName, lu.Libelle, lu.FontColor),
                  std::tie(e.FontName, e.Libelle, e.FontColor));
        EXPECT_EQ(std::make_tuple(lu.Bold, lu.Italic, lu.Underline, lu.Visible, lu.Personnalise),
                  std::make_tuple(false, true, true, false, true));
    }
    // The colour names of any case, and the switches as earlier writes left them.
    auto reglages = UserSettings::open();
    reglages->setValue("Edition/Entete/Ent Fax/FontColor", "ClWindowText");
    reglages->setValue("Edition/Entete/Ent Fax/FontBold", "false");
    reglages->setValue("Edition/Entete/Ent Fax/Visible", "true");
    reglages->sync();
    const ElementEntete fax = LireElementPolice(QStringLiteral("Ent Fax"));
    EXPECT_EQ(fax.FontColor, kClWindowText);
    EXPECT_FALSE(fax.Bold);
    EXPECT_TRUE(fax.Visible);
}

TEST(EnteteEdition, TheLogoSwitchesAreStoredFromTheFirstWrite) {
    TempHome home;
    EcrireParamLogo(false, true);
    EXPECT_EQ(brut("Logo/Visible"), "0");
    EXPECT_EQ(brut("Logo/Personnalise"), "1");
    EXPECT_FALSE(LireLogo().Visible);
    EcrirePositionElement(SectionsEntete::VerticaleLogo, 10, 150, 90, 2, true, false);
    const ElementEntete v = LireImageVerticale();
    EXPECT_EQ(std::tie(v.Top, v.Left, v.Height, v.Width), std::make_tuple(10, 150, 90, 2));
    EXPECT_FALSE(LirePersonnalise(SectionsEntete::VerticaleLogo));
}

// The rounded corners, the backgrounds, the hatches and the borders chosen come back unchanged,
// each row under its own names.
TEST(EnteteEdition, TheReferenceTableReadsBackAsWritten) {
    TempHome home;
    TableauReference t;
    t.Top = 40;
    t.Left = 420;
    t.Height = 22;
    t.Width = 300;
    t.Entete.CoinsArrondis = false;
    t.Entete.Fond = kClNone;
    t.Entete.Trame = int(TrameCadre::DiagonaleCroisee);
    t.Entete.CouleurTrame = 0x00FF00;
    t.Entete.Bordure = int(BordureCadre::Pointille);
    t.Entete.CouleurBordure = 0x800000;
    t.Entete.FontName = QStringLiteral("DejaVu Sans");
    t.Entete.FontSize = 9;
    t.Entete.Bold = t.Entete.Italic = t.Entete.Underline = false;
    t.Ligne.Fond = 0xE4E3E2;
    t.Ligne.Trame = int(TrameCadre::Pleine);
    t.Ligne.Bordure = int(BordureCadre::Continue);
    t.Ligne.CoinsArrondis = true;
    t.Ligne.FontSize = 8;
    t.Libelles[2] = QStringLiteral("Code Client");
    t.Affiche[4] = false;
    EcrireTableauReference(t, true, true);
    EcrireLigneTableauReference(t, true, true);
    EXPECT_EQ(brut("Tableau Référence/Entete_Couleur_Fond"), "clNone");
    EXPECT_EQ(brut("Tableau Référence/Entete_Font_Normal"), "1");
    EXPECT_EQ(brut("Tableau Référence/Ligne_Top"), "40"); // the value row repeats the table's place
    const TableauReference lu = LireTableauReference();
    EXPECT_EQ(std::tie(lu.Top, lu.Left, lu.Height, lu.Width), std::make_tuple(40, 420, 22, 300));
    EXPECT_FALSE(lu.Entete.CoinsArrondis);
    EXPECT_EQ(std::make_tuple(lu.Entete.Fond, lu.Entete.Trame, lu.Entete.CouleurTrame, lu.Entete.Bordure,
                              lu.Entete.CouleurBordure),
              std::make_tuple(kClNone, 3, TColor(0x00FF00), 4, TColor(0x800000)));
    EXPECT_EQ(lu.Entete.FontName, "DejaVu Sans");
    EXPECT_FALSE(lu.Entete.Bold || lu.Entete.Italic || lu.Entete.Underline);
    EXPECT_EQ(std::make_tuple(lu.Ligne.Fond, lu.Ligne.Trame, lu.Ligne.Bordure, lu.Ligne.CoinsArrondis,
                              lu.Ligne.FontSize),
              std::make_tuple(TColor(0xE4E3E2), 7, 5, true, 8));
    EXPECT_EQ(lu.Ligne.Top, 40);
    EXPECT_EQ(lu.Libelles[2], "Code Client");
    EXPECT_EQ(LireAffichageTableauReference(), (std::array<bool, 5>{true, true, true, true, false}));
}

TEST(EnteteEdition, ASettingsFileThatCannotBeWrittenIsTold) {
    TempHome home;
    // In the place of the file, a folder of the same name: nobody can write it, not even root.
    const QString fichier = UserSettings::folder() + "/Brevalis-AE.conf";
    ASSERT_TRUE(QDir().mkpath(fichier));
    const auto refus = [&](const std::function<void()>& ecrire) {
        try {
            ecrire();
            ADD_FAILURE() << "nothing told";
        } catch (const EEnregistrementEntete& e) {
            EXPECT_EQ(e.message(), "Le paramétrage de l'entête n'a pas pu être enregistré : " + fichier);
        }
    };
    refus([] { EcrireDimensionsElement(SectionsEntete::Entreprise, 10, 20, 30, 40); });
    refus([] { EcrireParamLogo(true, true); });
    refus([] { EcrireTableauReference(TableauReference(), true, true); });
}

namespace {

SocieteEntete societeComplete() {
    SocieteEntete s;
    s.lignesActivite = {"Menuiserie", "Ébénisterie", "Agencement"};
    s.adr1 = "3 rue des Lilas";
    s.lieuDit = "Le Bourg";
    s.bp = "BP 12";
    s.cp = "35000";
    s.ville = "RENNES";
    s.tel = "0299000000";
    s.mail = "contact@dupre.fr";
    return s;
}

} // namespace

// The company's name and activity lines beside the logo, the address and the numbers under it.
TEST(EnteteEdition, DefaultLayoutPlacesTheCompanyAroundTheLogo) {
    TempHome home;
    EcrirePositionElement(SectionsEntete::Logo, 10, 20, 100, 80, true, false);
    EcrirePositionElement(SectionsEntete::VerticaleLogo, 10, 150, 100, 2, true, true);
    const auto p = DispositionEnteteDefaut(societeComplete(), largeurFixe);

    // 10 + (100 - 3 × 12 - 15 - 3 × 3) / 2
    const ElementEntete nom = LireElementPolice(SectionsEntete::Entreprise);
    EXPECT_EQ(std::tie(nom.Top, nom.Left, nom.Height, nom.Width), std::make_tuple(30, 120, 17, -1));
    EXPECT_TRUE(nom.Bold);
    EXPECT_EQ(nom.FontSize, 11);
    const int activites[] = {49, 63, 77};
    for (int i = 0; i < 3; ++i) {
        const ElementEntete a = LireElementPolice(SectionsEntete::Activite(i + 1));
        EXPECT_EQ(a.Top, activites[i]) << i;
        EXPECT_EQ(a.Left, 120);
        EXPECT_TRUE(a.Italic);
        EXPECT_FALSE(a.Bold);
        EXPECT_TRUE(a.Visible);
    }
    // Under the logo, in the column beside the line: the post-office box after the locality.
    const auto place = [&](const char* section) {
        const ElementEntete& e = p.at(QString::fromUtf8(section));
        return std::make_tuple(e.Top, e.Left, e.Visible);
    };
    EXPECT_EQ(place("Ent Adr Lig 1"), std::make_tuple(115, 153, true));
    EXPECT_EQ(place("Ent Adr Lig 2"), std::make_tuple(131, 153, false));
    EXPECT_EQ(place("Ent Lieu Dit"), std::make_tuple(131, 153, true));
    EXPECT_EQ(place("Ent Boite Postale"), std::make_tuple(131, 153 + 7 * 8 + 3, true));
    EXPECT_EQ(place("Ent Code Postal"), std::make_tuple(147, 153, true));
    EXPECT_EQ(place("Ent Commune"), std::make_tuple(147, 153 + 7 * 5 + 3, true));
    EXPECT_EQ(place("Ent Téléphone"), std::make_tuple(170, 153, true));
    EXPECT_EQ(place("Ent Num Tél"), std::make_tuple(170, 216, true));
    EXPECT_EQ(place("Ent Fax"), std::make_tuple(170, 153, false));
    // A company with an e-mail address and no web site: the web lines stored hidden.
    EXPECT_EQ(place("Ent EMail"), std::make_tuple(186, 153, true));
    EXPECT_EQ(place("Ent Adr EMail"), std::make_tuple(186, 216, true));
    EXPECT_FALSE(LireElementPolice(QStringLiteral("Ent Site")).Visible);
    EXPECT_FALSE(LireElementPolice(QStringLiteral("Ent Site Web")).Visible);
    EXPECT_EQ(LireElementPolice(QStringLiteral("Ent Adr EMail")).Width, 200);
    EXPECT_EQ(LireElementPolice(QStringLiteral("Ent Commune")).FontColor, kClWindowText);
    EXPECT_FALSE(LireElementPolice(QStringLiteral("Ent Commune")).Personnalise);
}

TEST(EnteteEdition, DefaultLayoutCases) {
    struct Cas {
        const char* nom;
        bool logo; // a logo stored, top 10, height 100
        bool logoVisible;
        bool fax, tel;
        int topAdresse;
        int gaucheFax, gaucheNumFax;
        bool faxVisible;
    };
    const Cas cas[] = {
        {"logo hidden: under it still", true, false, true, true, 115, 33 + 146, 33 + 174, true},
        {"no logo stored", false, false, false, true, 5, 33, 33, false},
        {"a fax without a telephone", true, true, true, false, 115, 33, 33 + 28, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        TempHome home;
        ElementEntete avant;
        avant.Top = 12;
        avant.Left = 345;
        avant.FontSize = 14;
        EcrireElementPolice(SectionsEntete::Entreprise, avant);
        if (k.logo)
            EcrirePositionElement(SectionsEntete::Logo, 10, 20, 100, 80, k.logoVisible, false);
        else
            EcrireParamLogo(false, true);
        EcrirePositionElement(SectionsEntete::VerticaleLogo, 0, 0, 0, 0, false, true);
        SocieteEntete s = societeComplete();
        s.lieuDit.clear();
        s.bp.clear();
        if (!k.fax)
            s.fax.clear();
        else
            s.fax = "0299000001";
        if (!k.tel)
            s.tel.clear();
        const auto p = DispositionEnteteDefaut(s, largeurFixe);
        EXPECT_EQ(p.at("Ent Adr Lig 1").Top, k.topAdresse);
        EXPECT_EQ(p.at("Ent Adr Lig 1").Left, 33);
        EXPECT_EQ(p.at("Ent Fax").Left, k.gaucheFax);
        EXPECT_EQ(p.at("Ent Num Fax").Left, k.gaucheNumFax);
        EXPECT_EQ(p.at("Ent Fax").Visible, k.faxVisible);
        EXPECT_EQ(p.at("Ent Num Fax").Visible, k.faxVisible);
        // The name and the activity lines are placed beside a logo shown only.
        const bool places = k.logo && k.logoVisible;
        EXPECT_EQ(p.count(SectionsEntete::Entreprise), places ? 1u : 0u);
        EXPECT_EQ(LireElementPolice(SectionsEntete::Entreprise).Left, places ? 120 : 345);
    }
}

TEST(PlacementEntete, MillimetresAndTheDialogsLimits) {
    EXPECT_EQ(PixelsDepuisMm(10), 37); // 37.795… truncated
    EXPECT_EQ(PixelsDepuisMm(100), 377);
    EXPECT_EQ(TexteMm(37), "9,79 mm");
    const QString cent =
        "Si vous saisissez une valeur supérieure à 100 mm, l'élément ne pourra pas être imprimé "
        "dans l'entête du document";
    const QString deuxCentDix =
        "Si vous saisissez une valeur supérieure à 210 mm, l'élément ne pourra pas être "
        "imprimé dans l'entête du document";
    EXPECT_EQ(ControlePositionElement(100, 210), std::nullopt);
    EXPECT_EQ(ControlePositionElement(100.01, 0), cent);
    EXPECT_EQ(ControlePositionElement(0, 210.01), deuxCentDix);
    EXPECT_EQ(ControlePositionElement(150, 300), cent);
}

TEST(PlacementEntete, HitZonesOfAFrame) {
    const int w = 200, h = 60;
    const struct {
        QPoint p;
        int zone;
    } cas[] = {{{3, 3}, 4},      {{100, 2}, 0}, {{197, 2}, 5}, {{197, 30}, 3}, {{197, 57}, 6},
               {{100, 57}, 1},   {{2, 57}, 7},  {{2, 30}, 2},  {{193, 30}, 8}, {{100, 30}, 8},
               {{w - 10, 2}, 8}, {{5, 5}, 8},   {{-1, 30}, 9}, {{200, 30}, 9}, {{100, 60}, 9}};
    for (const auto& k : cas)
        EXPECT_EQ(ZoneCadre(k.p, w, h), k.zone) << k.p.x() << "," << k.p.y();
}

TEST(PlacementEntete, AFrameDraggedPastItsEdgeTurnsOverAtTheRelease) {
    const CadreApercu cadre{100, 40, 50, 30};
    // its left edge dragged 70 pixels right, past its right edge at 150
    const CadreApercu tire = DeplacerCadre(cadre, 2, {70, 0});
    EXPECT_EQ(tire, (CadreApercu{170, 40, -20, 30}));
    EXPECT_EQ(RetournerCadre(tire), (CadreApercu{150, 40, 20, 30}));
    EXPECT_EQ(RetournerCadre(DeplacerCadre(cadre, 0, {0, 45})), (CadreApercu{100, 70, 50, 15}));
    EXPECT_EQ(DeplacerCadre(cadre, 6, {5, 7}), (CadreApercu{100, 40, 55, 37}));
    EXPECT_EQ(DeplacerCadre(cadre, 8, {-3, 4}), (CadreApercu{97, 44, 50, 30}));
    EXPECT_EQ(DeplacerCadre(cadre, 9, {-3, 4}), cadre);
    // Shift and the pointer resize a label, never to 20 pixels or less
    EXPECT_EQ(TailleEtiquette(80, 14, 20, 30), std::make_pair(80, 30));
    EXPECT_EQ(TailleEtiquette(80, 14, 21, 20), std::make_pair(21, 14));
}

TEST(PlacementEntete, ReferenceColumnsSpreadOverTheRow) {
    // The date column hidden, the four others 400 pixels together on a row of 704: gaps of 60.
    const auto g = GauchesColonnesReference({100, 0, 100, 120, 80}, {true, false, true, true, true}, 704);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ((*g)[0], 60);
    EXPECT_EQ((*g)[2], 60 + 100 + 60);
    EXPECT_EQ((*g)[3], 220 + 100 + 60);
    EXPECT_EQ((*g)[4], 380 + 120 + 60);
    // 10 pixels too wide with four columns (15 of tolerance): still spread, gaps of -2.
    const auto serre =
        GauchesColonnesReference({100, 110, 100, 100, 0}, {true, true, true, true, false}, 400);
    ASSERT_TRUE(serre.has_value());
    EXPECT_EQ((*serre)[0], -2);
    EXPECT_EQ((*serre)[1], 96);
    EXPECT_EQ(GauchesColonnesReference({200, 200, 0, 0, 0}, {true, true, false, false, false}, 390),
              std::nullopt);
    EXPECT_EQ(GauchesColonnesReference({10, 10, 10, 10, 10}, {false, false, false, false, false}, 390),
              std::nullopt);
    // The number sample follows the invoice numbers' length; 10 has none.
    EXPECT_EQ(ExempleNumeroReference(8), "FA-99999");
    EXPECT_EQ(ExempleNumeroReference(13), "FA-AAAA-99999");
    EXPECT_EQ(ExempleNumeroReference(15), "FA-MMAAAA-99999");
    EXPECT_EQ(ExempleNumeroReference(10), "");
}
