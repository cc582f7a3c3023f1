// The main window's rules without windows: the icon-bar lay-out, the backup reminder of the
// closing, unique file names, the addresses it agrees to open.
#include "common/core/AdressesEditeur.h"
#include "common/ui/ExporterPDF.h"
#include "mainwindow/core/BarreIcones.h"
#include "mainwindow/core/FermeturePrincipale.h"
#include "settings/core/IconesMenu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

TEST(BarreIcones, VisibleIconsArePackedAndThePanelAndMenusFollowTheFlags) {
    struct Cas {
        TIconesMenu icones;
        std::vector<std::pair<int, int>> gauches; // icon, left
        int panneau;
        const char* articles;
        const char* documents;
    };
    const Cas cas[] = {
        {{true, true, true, true, true, true},
         {{IcoArticles, 5}, {IcoStock, 85}, {IcoDevis, 405}, {IcoAide, 885}},
         970,
         "&Articles / Clients",
         "&Devis / BdC / Factures"},
        {{true, false, false, true, true, false},
         {{IcoArticles, 5},
          {IcoClients, 85},
          {IcoContacts, 165},
          {IcoFournisseurs, 245},
          {IcoFactures, 325},
          {IcoDepenses, 405},
          {IcoTaches, 485},
          {IcoDeclarations, 565},
          {IcoAide, 645}},
         732,
         "&Articles / Clients",
         "&Factures"},
        {{false, false, false, false, false, false},
         {{IcoClients, 5}, {IcoContacts, 85}, {IcoFactures, 165}, {IcoAide, 485}},
         572,
         "&Clients",
         "&Factures"},
        {{true, true, true, true, true, false},
         {{IcoAide, 805}},
         892,
         "&Articles / Clients",
         "&Devis / BdC / Factures"},
        {{true, true, true, true, false, true},
         {{IcoAide, 805}},
         890,
         "&Articles / Clients",
         "&Devis / BdC / Factures"},
        {{false, true, false, true, true, true}, {}, 810, "&Clients / Stock", "&Devis / Factures"},
        {{false, true, true, true, true, true}, {}, 890, "&Clients", "&Devis / BdC / Factures"},
        {{false, false, true, true, true, false}, {}, 732, "&Clients", "&BdC / Factures"},
    };
    for (const Cas& c : cas) {
        const DispositionBarre d = DisposerBarreIcones(c.icones);
        for (const auto& [icone, gauche] : c.gauches) {
            EXPECT_TRUE(d.visible[size_t(icone)]) << icone;
            EXPECT_EQ(d.gauche[size_t(icone)], gauche) << icone;
        }
        EXPECT_EQ(d.largeurPanneau, c.panneau);
        EXPECT_EQ(d.titreMenuArticles, c.articles);
        EXPECT_EQ(d.titreMenuDocuments, c.documents);
    }
}

TEST(RappelFermeture, BackupRulesAtClosing) {
    const QDateTime derniere(QDate(2024, 3, 1), QTime(10, 30), Qt::UTC);
    const QDateTime aSeptJours = derniere.addDays(7);
    const QDateTime jamais;
    using R = RappelSauvegarde;
    struct Cas {
        bool automatique, aLaFermeture, rappel;
        QDateTime derniere, maintenant;
        R attendu;
    };
    const Cas cas[] = {
        {true, true, false, derniere, derniere, R::SansQuestion},
        {true, true, true, jamais, derniere, R::SansQuestion},
        {true, false, true, derniere, aSeptJours, R::Aucun}, // exactly 7 days to the minute
        {true, false, true, derniere, aSeptJours.addSecs(60), R::Question},
        {true, false, true, jamais, derniere, R::Question},
        {true, false, false, derniere, aSeptJours.addDays(30), R::Aucun},
        {false, false, true, jamais, derniere, R::SansQuestion},
        {false, false, true, derniere, aSeptJours.addDays(30), R::Aucun},
        {false, true, false, jamais, derniere, R::Aucun},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RappelFermeture(c.automatique, c.aLaFermeture, c.rappel, 7, c.derniere, c.maintenant),
                  c.attendu)
            << c.automatique << c.aLaFermeture << c.rappel << c.maintenant.toString().toStdString();
}

TEST(NomFichierUnique, ANameAlreadyTakenGetsTheFirstFreeNumber) {
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    for (const char* n : {"facture.pdf", "facture(1).pdf", "notes"})
        QFile(d + QLatin1String(n)).open(QIODevice::WriteOnly);
    EXPECT_EQ(NomFichierUnique(d, "facture.pdf", false), d + "facture(2).pdf");
    EXPECT_EQ(NomFichierUnique(d, "facture.pdf", true), d + "facture.pdf");
    EXPECT_EQ(NomFichierUnique(d, "notes", false), d + "notes(1)");
    EXPECT_EQ(NomFichierUnique(dir.path(), "devis.pdf", false), d + "devis.pdf");
}

TEST(AdresseAutorisee, OnlyWebPagesAndMailAddressesOpen) {
    const std::pair<const char*, bool> cas[] = {
        {"https://www.impots.gouv.fr/", true},
        {"http://exemple.fr/page?x=1", true},
        {"www.brevalis.fr", true},
        {"mailto:contact@exemple.fr", true},
        {"file:///etc/passwd", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"smb://serveur/partage", false},
        {"", false},
        {"https://", false},
    };
    for (const auto& [texte, ok] : cas)
        EXPECT_EQ(AdresseAutorisee(AdresseDepuisTexte(QString::fromUtf8(texte))), ok) << texte;
}
