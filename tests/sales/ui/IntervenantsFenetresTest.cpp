// The workers' list and entry windows, and the interventions of a line, on a real database and
// driven by their component names.
#include "VentesFixture.h"

#include "common/ui/Ouvreurs.h"
#include "sales/core/MIntervenants.h"
#include "sales/ui/FAjoutModIntervenant.h"
#include "sales/ui/FIntervenants.h"
#include "sales/ui/FIntervention.h"
#include "sales/ui/InstallationCommandesEditeur.h"
#include "support/ui/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {
// The accented literals are UTF-8 bytes, so they are decoded as such before being compared with
// what a window shows.
QString uIntv(const char* t) {
    return QString::fromUtf8(t);
}
// Counts the rows of the grid's model, so a search that narrows the list shows here. The grid must
// exist under that exact name, since the found pointer is used at once.
int lignesGrille(QWidget* w, const char* grille) {
    return w->findChild<QTableView*>(QString::fromLatin1(grille))->model()->rowCount();
}
} // namespace

TEST(IntervenantsFenetres, ListSearchesAndTheEntryCreatesAWorker) {
    Documents d;
    // The doubled apostrophe is SQL's escape: the stored name is d'Alès, in mixed case and with an
    // accent.
    ExecuterSql("INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM, INT_CP, INT_VILLE) VALUES "
                "('IN00001', 'd''Alès', 'Marc', '30100', 'ALES')");
    ExecuterSql("INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM, INT_CP, INT_VILLE) VALUES "
                "('IN00002', 'Durand', 'Anne', '69001', 'LYON')");
    TFrmIntervenants liste;
    Pilote p{&liste};
    p.montrer();
    // Its five searches fit the least screen.
    EXPECT_LE(liste.minimumSizeHint().width(), 1024);
    EXPECT_EQ(lignesGrille(&liste, "DBGrid1"), 2);
    // Typed in capitals, the name still has to find d'Alès, and its apostrophe has to pass through
    // the search: two rows become one.
    p.taper("EdRechNom", uIntv("D'ALÈS"));
    liste.AppliquerRecherche();
    EXPECT_EQ(lignesGrille(&liste, "DBGrid1"), 1);
    // An empty search lists everybody again. The count of 3 after the creation depends on this, as
    // Martin would not match D'ALÈS.
    p.taper("EdRechNom", QString());
    liste.AppliquerRecherche();

    // "Créer": the entry on a new worker, whose code is the next one; a postal code of several
    // communes offers them in the town's place, the one chosen fills both fields.
    ExecuterSql("INSERT INTO CODE_POSTAUX (CODE_POSTAL, VILLE, PAYS) VALUES ('Z9991', 'AVILLE', 'FR')");
    // Both codes begin with Z999, the text typed below, so one entry matches two communes.
    ExecuterSql("INSERT INTO CODE_POSTAUX (CODE_POSTAL, VILLE, PAYS) VALUES ('Z9992', 'BVILLE', 'FR')");
    // The checks on the entry window run only if it opens; this flag makes the test fail if it
    // does not.
    bool vu = false;
    inNextModal([&](QWidget* w) {
        vu = true;
        Pilote e{w};
        e.montrer();
        EXPECT_EQ(e.w<QLabel>("DBTxtCode")->text(), QStringLiteral("IN00003"));
        e.w<QComboBox>("CbCivilite")->setCurrentIndex(1);
        e.taper("EdNom", QStringLiteral("Martin"));
        e.taper("EdPrenom", QStringLiteral("Julie"));
        e.taper("EdAdresse1", QStringLiteral("3 rue des Lilas"));
        e.taper("EdCP", QStringLiteral("Z999"));
        // The towns are looked up when the postal code is left, not while it is typed: Z999 gives
        // two, so the list takes the place of the town's field.
        e.quitter("EdCP");
        auto* villes = e.w<QComboBox>("EdListVille");
        EXPECT_TRUE(villes->isVisible());
        EXPECT_FALSE(e.w<QWidget>("EdVille")->isVisible());
        EXPECT_EQ(villes->count(), 2);
        villes->setCurrentIndex(1);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it itself.
        emit villes->activated(1);
        e.quitter("EdListVille");
        EXPECT_TRUE(e.w<QWidget>("EdVille")->isVisible());
        e.taper("EdTel", QStringLiteral("04a78-12"));
        EXPECT_EQ(e.w<QLineEdit>("EdTel")->text(), QStringLiteral("047812")); // digits only
        EXPECT_FALSE(e.w<QWidget>("EdSiren")->isVisible());
        e.clic("BtnEnregistrer");
        attendreFermeture(w);
    });
    p.clic("BtnCreer");
    EXPECT_TRUE(vu);
    EXPECT_EQ(erreursMontrees(), QString());
    // In SQL, || with a NULL gives NULL, so this one comparison also proves that the five columns
    // are filled. The code saved is Z9992, from the commune chosen, not the Z999 typed.
    EXPECT_EQ(
        ValeurSql(QStringLiteral("SELECT INT_CIV || '|' || INT_NOM || '|' || INT_CP || '|' || INT_VILLE || "
                                 "'|' || INT_TEL FROM INTERVENANT WHERE INT_CODE = 'IN00003'"))
            .toString(),
        QStringLiteral("1|Martin|Z9992|BVILLE|047812"));
    EXPECT_EQ(lignesGrille(&liste, "DBGrid1"), 3);

    // "Supprimer" with the confirmation on: "Non" keeps the worker.
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET OPE_CONF_SUPP = 'T'");
    // The option was changed by SQL behind the program's back, so the settings objects are made
    // again to take it in.
    CreerObjetsParametres();
    MessageSeam::clear();
    // The answer is queued before the click, because the question comes up during it.
    MessageSeam::queueAnswer(false);
    p.clic("BtnSupprimer");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              uIntv("Etes-vous certain de vouloir supprimer cet intervenant ?")));
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM INTERVENANT")).toInt(), 3);
}

TEST(IntervenantsFenetres, EntryAloneRefusesAndCancels) {
    Documents d;
    FenetresEditeur fenetres;
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("TFrmAjoutModIntervenant")));
    bool vu = false;
    inNextModal([&](QWidget* w) {
        vu = true;
        Pilote e{w};
        // The table is empty here, so numbering starts at IN00001.
        EXPECT_EQ(e.w<QLabel>("DBTxtCode")->text(), QStringLiteral("IN00001"));
        e.clic("BtnEnregistrer");
        // The name is empty too, but only the missing title is reported.
        EXPECT_EQ(erreursMontrees(), uIntv("La civilité de l'intervenant est obligatoire"));
        EXPECT_TRUE(w->isVisible());
        e.clic("BtnFermer");
        attendreFermeture(w);
    });
    OuvrirFenetre(QStringLiteral("TFrmAjoutModIntervenant"));
    EXPECT_TRUE(vu);
    // Showing the code IN00001 reserved nothing: no row exists after the refusal and the close.
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM INTERVENANT")).toInt(), 0);
}

TEST(InterventionFenetre, CancelKeepsThePostedRowsAndAFlatRateCountsDays) {
    Documents d;
    d.nouveau();
    TClientDataSet& l = d.md->CdsLigFactAff();
    l.Append();
    Documents::champ(l, "ART_DESIGNATION", QStringLiteral("Forfait"));
    Documents::champ(l, "TYPE_ART", QStringLiteral("Services"));
    Documents::champ(l, "ARt_QTE", 2.0);
    Documents::champ(l, "ART_PU", 20.0);
    l.Post();
    TClientDataSet& i = d.md->CdsInterventions();
    // The line's first intervention counts a flat rate.
    i.Append();
    // These four fields tie the intervention to its line. They are read from the line's current
    // row, so the line is posted first and its cursor left there.
    for (const char* c : {"DF_NUM", "DF_TYPE", "DF_LIG", "ART_CODE"})
        i.FieldByName(QString::fromLatin1(c)).SetValue(l.FieldByName(QString::fromLatin1(c)).Value());
    Documents::champ(i, "INT_CODE", QStringLiteral("I01"));
    Documents::champ(i, "DATE_PRESTA", QDate(2024, 3, 12));
    Documents::champ(i, "UNIT_J_H", 2);
    Documents::champ(i, "INT_DUREE", 0.5);
    i.Post();
    TFrmIntervention f(*d.md);
    Pilote p{&f};
    p.montrer();
    EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("LblSaisie"))->text().contains(uIntv("journées")));
    p.clic("BtnAjouter");
    // The button itself appended the row, which is why the fields below are set without an Append.
    // Its unit is 1, not the 2 of the first intervention.
    EXPECT_EQ(i.FieldByName(QStringLiteral("UNIT_J_H")).AsInteger(), 1);
    Documents::champ(i, "INT_CODE", QStringLiteral("I02"));
    Documents::champ(i, "DATE_PRESTA", QDate(2024, 3, 13));
    Documents::champ(i, "INT_DUREE", 1.0);
    i.Post();
    // 0.5 + 1 for a quantity of 2: refused, the window stays.
    p.clic("BtnValider");
    EXPECT_EQ(erreursMontrees(),
              uIntv("La durée d'intervention saisie est incorrecte vis à vis de la quantité saisie "
                    "dans la facture"));
    EXPECT_TRUE(f.isVisible());
    p.clic("BtnAjouter");
    p.clic("BtnAnnuler");
    EXPECT_FALSE(f.isVisible());
    // The third row was begun but not posted, so cancelling drops it alone; the two posted ones
    // stay, even though their total had been refused.
    EXPECT_EQ(i.RecordCount(), 2);
}
