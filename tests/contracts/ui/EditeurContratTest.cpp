// The contract editor and its windows, offscreen on the real database, driven by component
// names: its refusals, its lines and totals, its save, the quote made into a contract, the list's
// commands that open it, and the outputs of type "CO".
#include "contracts/core/ContratsFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/FAideBase.h"
#include "common/ui/FAideClient.h"
#include "common/ui/PlannerDatePicker.h"
#include "contracts/core/EditionContrat.h"
#include "contracts/core/MContrats.h"
#include "contracts/ui/DialoguesEditionContrat.h"
#include "contracts/ui/FAjoutLigContrat.h"
#include "contracts/ui/FAjoutModContrats.h"
#include "contracts/ui/FListeContrats.h"
#include "platform/os/Clock.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "support/ui/Frappe.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/OuvreurFactice.h"
#include "support/ui/Pilote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

QStringList ErreursEd() {
    return shownTexts(MessageSeam::Kind::Erreur);
}
// The named control holding the window's focus (a date picker's inner edit names its picker).
QString FocusEd(QWidget* w) {
    QWidget* f = w->focusWidget();
    while (f && f != w && f->objectName().isEmpty())
        f = f->parentWidget();
    return f && f != w ? f->objectName() : QString();
}
QString EcritEd() {
    return ContenuTables(
        {"CONTRATS", "LIGNE_CO", "FACTOPT", "INTERVENTIONS", "CLIENT", "CLI_ADR", "CONTACT_CLIENT"});
}

struct Editeur : Contrats {
    Editeur() {
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetSaisieReference(true);
        // the client look-up lists the clients with a site address
        ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('CL001', '69001', 'LYON')");
        ExecuterSql(
            "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, PERIODICITE_FACTURATION) "
            "VALUES ('ENTR', 'Entretien', '08', '04')");
        ExecuterSql(
            "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, PERIODICITE_FACTURATION) "
            "VALUES ('MENS', 'Mensuel', '04', '04')");
        ExecuterSql(
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF) VALUES ('VIS', "
            "'Visite', 'Visite annuelle', 'Services', 'T')");
        ExecuterSql(
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
            "MNT_A_ZERO, APPLIQUER_FORFAIT) VALUES ('VIS', 1, 'Standard', 100, 'T', 'F', 'F')");
    }
    // A stored draft CO-1 of one line of 100.00, of the type ENTR.
    static void brouillon() {
        Contrats::contrat("CO-1", "08", "04", QDate(2025, 2, 1), {LigneContrat{100, 1}}, {}, "F");
        ExecuterSql("UPDATE CONTRATS SET TYPE_CONTRAT = 'ENTR'");
    }
};

using ModeEd = TFrmAjoutModContrats_Light::Mode;

} // namespace

// "Enregistrer" refused: the text, the control the user is sent to, nothing written, the window
// still open; then saved once everything is there.
TEST(EditeurContrat, TheSaveIsRefusedWithItsTextAndFocusThenStoresTheContract) {
    Editeur f;
    TContratEdition c = TContratEdition::Nouveau();
    TFrmAjoutModContrats_Light w(c, ModeEd::Creation);
    w.show();
    struct Cas {
        const char* nom;
        std::function<void()> faire;
        QString texte;
        QString focus;
    };
    const Cas cas[] = {
        {"sans client", [] {}, "Vous devez sélectionner ou saisir les coordonnées de votre client",
         "BtnSelectClient"},
        {"sans début",
         [&] {
             inNextModal([](QWidget* d) {
                 auto* choix = qobject_cast<TFrmSelClient*>(d);
                 ASSERT_NE(choix, nullptr);
                 choix->findChild<QLineEdit*>(QStringLiteral("EdRechClient"))
                     ->setText(QStringLiteral("CL001"));
                 choix->DBGrid1->doubleClicked(choix->DBGrid1->currentIndex());
                 EXPECT_FALSE(d->isVisible());
             });
             w.BtnSelectClient->click();
         },
         "La date du début de contrat est obligatoire", "EdDateDebutContrat"},
        {"sans type", [&] { w.EdDateDebutContrat->setDate(QDate(2025, 2, 1)); },
         "Le type du contrat est obligatoire", "EdTypeContrat"},
        {"facturation plus longue",
         [&] {
             choisir(w.EdTypeContrat, QStringLiteral("Mensuel"));
             choisir(w.EdPeriodiciteFacturation, QStringLiteral("Trimestrielle"));
         },
         "La périodicité de facturation doit être inférieure à la périodicité du contrat. Veuillez vérifier "
         "votre "
         "saisie",
         "EdPeriodiciteFacturation"},
        {"sans référence",
         [&] {
             choisir(w.EdPeriodiciteFacturation, QStringLiteral("Mensuelle"));
             taper(w.EdReference, QStringLiteral("  "));
         },
         "Le champ \"<B>Référence</B>\" est obligatoire", "EdReference"},
        {"sans ligne", [&] { taper(w.EdReference, QStringLiteral("Entretien")); },
         "Vous devez renseigner au moins une ligne sur le contrat", "DbgFactDev"},
    };
    const QString avant = EcritEd();
    for (const Cas& x : cas) {
        SCOPED_TRACE(x.nom);
        x.faire();
        MessageSeam::clear();
        w.BtnEnregistrer->click();
        EXPECT_EQ(ErreursEd(), QStringList{x.texte});
        EXPECT_EQ(FocusEd(&w), x.focus);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(EcritEd(), avant);
    }
    EXPECT_EQ(w.EdRaisoc->text(), "Dupont et Fils");
    MessageSeam::clear();
    // a line typed through the line window, then the save
    inNextModal([](QWidget* d) {
        auto* l = qobject_cast<TFrmAjoutLigContrat*>(d);
        ASSERT_NE(l, nullptr);
        taper(l->EdArtCode, QStringLiteral("VIS"));
        l->ValiderArticle();
        EXPECT_EQ(l->EdPrixUnitaire->text(), "100,00");
        taper(l->EdQuantite, QStringLiteral("2"));
        choisir(l->EdTypeArt, QStringLiteral("Services"));
        l->BtnEnregistrer->click();
        EXPECT_EQ(ErreursEd(), QStringList{});
        l->BtnFermer->click();
    });
    w.BtnAjout->click();
    EXPECT_EQ(w.HCMntTotHT->text(), "200,00 €");
    MessageSeam::clear();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << ErreursEd().join('|').toStdString();
    const QString num = w.Numero();
    EXPECT_NE(num, kNumTemporaire);
    EXPECT_EQ(w.EdNumero->text(), num);
    EXPECT_EQ(ValeurSql("SELECT CLI_CODE || '|' || TYPE_CONTRAT || '|' || PERIODICITE_CONTRAT || '|' || "
                        "PERIODICITE_FACTURATION || '|' || CAST(DF_MONTANT AS NUMERIC(12, 2)) FROM CONTRATS")
                  .toString(),
              "CL001|MENS|04|04|200.00");
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM LIGNE_CO WHERE DF_NUM_CO = :N", {{"N", num}}), 1);
}

// A payment mode held by its label (older contracts) shows as its mode and is saved as its code;
// a mode the list no longer holds is kept as it is, not blanked by the save.
TEST(EditeurContrat, APaymentModeHeldByItsLabelOrNoLongerListedSurvivesTheSave) {
    struct Cas {
        const char* stocke;
        const char* affiche;
        const char* enregistre;
    };
    for (const Cas& x : {Cas{"Chèque", "Chèque", "CHQ"}, Cas{"CB", "Carte bancaire", "CB"},
                         Cas{"ANCIEN", "ANCIEN", "ANCIEN"}, Cas{"", "", ""}}) {
        SCOPED_TRACE(x.stocke);
        Editeur f;
        Editeur::brouillon();
        ExecuterSql("UPDATE CONTRATS SET DF_TYPE_PAIEMENT = :M", {{"M", QString::fromUtf8(x.stocke)}});
        TFrmAjoutModContrats_Light w(TContratEdition::Charger(QStringLiteral("CO-1")), ModeEd::Modification);
        w.show();
        EXPECT_EQ(w.EdModePaiement->currentText(), QString::fromUtf8(x.affiche));
        {
            // nothing typed: closing asks nothing
            TFrmAjoutModContrats_Light v(TContratEdition::Charger(QStringLiteral("CO-1")),
                                         ModeEd::Modification);
            v.show();
            MessageSeam::clear();
            v.BtnFermer->click();
            EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList{});
            EXPECT_FALSE(v.isVisible());
        }
        taper(w.EdReference, QStringLiteral("Entretien"));
        MessageSeam::clear();
        ASSERT_TRUE(w.BtnEnregistrerClick()) << ErreursEd().join('|').toStdString();
        EXPECT_EQ(ValeurSql("SELECT COALESCE(DF_TYPE_PAIEMENT, '') FROM CONTRATS").toString(),
                  QString::fromUtf8(x.enregistre));
    }
}

// "+" beside the payment mode: off without the payments' entry and on a read-only contract; a
// mode saved there is listed and chosen, and the contract stores it; an entry left without saving
// keeps the mode chosen before.
TEST(EditeurContrat, TheNewPaymentModeIsListedAndChosen) {
    struct Cas {
        bool entree;
        const char* ajout; // the code the entry saves, none for a cancelled one
        const char* affiche;
        const char* enregistre;
    };
    for (const Cas& x : {Cas{false, nullptr, "Chèque", "CHQ"}, Cas{true, nullptr, "Chèque", "CHQ"},
                         Cas{true, "PRLV", "Prélèvement trimestriel", "PRLV"}}) {
        SCOPED_TRACE(x.ajout ? x.ajout : (x.entree ? "annulé" : "absent"));
        Editeur f;
        Editeur::brouillon();
        ExecuterSql("UPDATE CONTRATS SET DF_TYPE_PAIEMENT = 'CHQ'");
        std::optional<OuvreurFactice> entree;
        if (x.entree)
            entree.emplace(QStringLiteral("TFrmAjoutModPai"), [&] {
                if (x.ajout)
                    ExecuterSql(
                        "INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE, JOURS, FIN_MOIS, CHOIX) VALUES (:C, "
                        "'Prélèvement trimestriel', 0, 'F', 1)",
                        {{"C", QString::fromLatin1(x.ajout)}});
            });
        {
            TFrmAjoutModContrats_Light v(TContratEdition::Charger(QStringLiteral("CO-1")),
                                         ModeEd::Visualisation);
            v.show();
            EXPECT_FALSE(v.BtnAjoutModePaiement->isEnabled());
        }
        TFrmAjoutModContrats_Light w(TContratEdition::Charger(QStringLiteral("CO-1")), ModeEd::Modification);
        w.show();
        ASSERT_EQ(w.BtnAjoutModePaiement->isEnabled(), x.entree);
        taper(w.EdReference, QStringLiteral("Entretien"));
        if (x.entree) {
            MessageSeam::clear();
            w.BtnAjoutModePaiement->click();
            EXPECT_EQ(entree->ouvertures, 1);
            EXPECT_EQ(ErreursEd(), QStringList{});
        }
        EXPECT_EQ(w.EdModePaiement->currentText(), QString::fromUtf8(x.affiche));
        // what was typed before the entry is still there
        EXPECT_EQ(w.EdReference->text(), "Entretien");
        MessageSeam::clear();
        ASSERT_TRUE(w.BtnEnregistrerClick()) << ErreursEd().join('|').toStdString();
        EXPECT_EQ(ValeurSql("SELECT DF_TYPE_PAIEMENT || '|' || DF_REF FROM CONTRATS").toString(),
                  QString::fromLatin1(x.enregistre) + "|Entretien");
    }
}

// The line window's "Ajouter un article" and "Ajouter une unité": the article saved in the
// catalogue goes on the new line with its price, the unit saved is chosen; both reach the stored
// contract. A line already made keeps its article: no new article there.
TEST(EditeurContrat, TheLineTakesTheArticleAndTheUnitJustCreated) {
    Editeur f;
    Editeur::brouillon();
    OuvreurFactice article(QStringLiteral("TFrmAjoutModArticles_2"), [] {
        ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF) VALUES "
                    "('AUDIT', 'Audit', 'Audit de sécurité', 'Services', 'T')");
        ExecuterSql(
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
            "MNT_A_ZERO, APPLIQUER_FORFAIT) VALUES ('AUDIT', 1, 'Standard', 350, 'T', 'F', 'F')");
    });
    OuvreurFactice unite(QStringLiteral("TFrmAjoutModUnite"),
                         [] { ExecuterSql("INSERT INTO UNITE (CODE, LIBELLE) VALUES ('JR', 'Jour')"); });
    TFrmAjoutModContrats_Light w(TContratEdition::Charger(QStringLiteral("CO-1")), ModeEd::Modification);
    w.show();
    inNextModal([](QWidget* d) {
        auto* l = qobject_cast<TFrmAjoutLigContrat*>(d);
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->BtnAjoutArticle->isEnabled());
        EXPECT_TRUE(l->BtnAjoutUnite->isEnabled());
        l->BtnFermer->click();
    });
    w.BtnModif->click();
    inNextModal([](QWidget* d) {
        auto* l = qobject_cast<TFrmAjoutLigContrat*>(d);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->BtnAjoutArticle->isEnabled());
        l->BtnAjoutArticle->click();
        EXPECT_EQ(l->EdArtCode->text(), "AUDIT");
        EXPECT_EQ(l->EdPrixUnitaire->text(), "350,00");
        EXPECT_EQ(l->focusWidget(), l->EdArtCode);
        l->BtnAjoutUnite->click();
        EXPECT_EQ(l->EdUnite->currentData().toString(), "JR");
        choisir(l->EdTypeArt, QStringLiteral("Services"));
        MessageSeam::clear();
        l->BtnEnregistrer->click();
        EXPECT_EQ(ErreursEd(), QStringList{});
        l->BtnFermer->click();
    });
    w.BtnAjout->click();
    EXPECT_EQ(w.HCMntTotHT->text(), "450,00 €");
    MessageSeam::clear();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << ErreursEd().join('|').toStdString();
    EXPECT_EQ(
        ValeurSql("SELECT ART_CODE || '|' || COALESCE(UNITE, '') || '|' || CAST(ART_PU AS NUMERIC(12, 2)) "
                  "FROM LIGNE_CO WHERE DF_NUM_CO = 'CO-1' AND DF_LIG = 2")
            .toString(),
        "AUDIT|JR|350.00");
}

// A line of 100.00 changed to 80.00 lowers the total by 20.00; a change dropped on closing leaves
// it; the line's own refusal keeps its window open on the field.
TEST(EditeurContrat, ALineEditedMovesTheTotalByItsDifferenceAndACancelledOneNot) {
    Editeur f;
    Editeur::brouillon();
    TFrmAjoutModContrats_Light w(TContratEdition::Charger(QStringLiteral("CO-1")), ModeEd::Modification);
    w.show();
    EXPECT_EQ(w.HCMntTotHT->text(), "100,00 €");
    EXPECT_EQ(w.HCMntTot->text(), "100,00 €");
    inNextModal([](QWidget* d) {
        auto* l = qobject_cast<TFrmAjoutLigContrat*>(d);
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->EdArtCode->isEnabled());
        taper(l->EdPrixUnitaire, QStringLiteral("0"));
        MessageSeam::clear();
        l->BtnEnregistrer->click();
        EXPECT_EQ(ErreursEd(), QStringList{"Le champ \"<B>Prix unitaire</B>\" est obligatoire"});
        EXPECT_EQ(l->focusWidget(), l->EdPrixUnitaire);
        taper(l->EdPrixUnitaire, QStringLiteral("80"));
        l->BtnEnregistrer->click();
        EXPECT_TRUE(l->isVisible());
        l->BtnFermer->click(); // nothing changed since: no question
        EXPECT_FALSE(l->isVisible());
    });
    ASSERT_TRUE(w.BtnModif->isEnabled());
    w.BtnModif->click();
    EXPECT_EQ(w.HCMntTotHT->text(), "80,00 €");
    EXPECT_EQ(w.DbgFactDev->item(0, 9)->text(), "80,00");

    inNextModal([](QWidget* d) {
        auto* l = qobject_cast<TFrmAjoutLigContrat*>(d);
        taper(l->EdPrixUnitaire, QStringLiteral("50"));
        MessageSeam::queueAnswer(false); // "Voulez-vous enregistrer votre saisie…": no
        QTest::keyClick(l, Qt::Key_Escape);
        EXPECT_FALSE(l->isVisible());
    });
    w.BtnModif->click();
    EXPECT_EQ(w.HCMntTotHT->text(), "80,00 €");
    // nothing stored until the save; "Annuler" leaves the stored contract as it was
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT ART_PU FROM LIGNE_CO WHERE DF_NUM_CO = 'CO-1'").toDouble(), 100);
    const QString avant = EcritEd();
    w.BtnAnnuler->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(EcritEd(), avant);
}

// Lines added, moved and deleted keep DF_LIG = DF_NB_LIG = their position once stored; the line
// commands follow the current line.
TEST(EditeurContrat, LineCommandsFollowTheLineAndTheStoredOrderIsTheShownOne) {
    Editeur f;
    Contrats::contrat("CO-1", "08", "04", QDate(2025, 2, 1),
                      {LigneContrat{10, 1}, LigneContrat{20, 1}, LigneContrat{30, 1}}, {}, "F");
    ExecuterSql("UPDATE CONTRATS SET TYPE_CONTRAT = 'ENTR'");
    TFrmAjoutModContrats_Light w(TContratEdition::Charger(QStringLiteral("CO-1")), ModeEd::Modification);
    w.show();
    w.SelectionnerLigne(0);
    EXPECT_FALSE(w.BtnUp->isEnabled());
    EXPECT_TRUE(w.BtnDown->isEnabled());
    EXPECT_FALSE(w.BtnFirst->isEnabled());
    EXPECT_TRUE(w.BtnLast->isEnabled());
    w.BtnDown->click(); // 20, 10, 30
    EXPECT_EQ(w.LigneCourante(), 1);
    w.BtnLast->click();
    EXPECT_FALSE(w.BtnDown->isEnabled());
    EXPECT_FALSE(w.BtnSuiv->isEnabled());
    w.BtnUp->click(); // 20, 30, 10
    w.SelectionnerLigne(0);
    w.BtnSupp->click(); // 30, 10
    EXPECT_EQ(w.HCMntTotHT->text(), "40,00 €");
    ASSERT_TRUE(w.BtnEnregistrerClick()) << ErreursEd().join('|').toStdString();
    QStringList stockees;
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT DF_LIG || '/' || DF_NB_LIG || '=' || CAST(ART_PU AS INTEGER) AS X FROM LIGNE_CO "
        "WHERE DF_NUM_CO = 'CO-1' ORDER BY DF_LIG"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        stockees << q.FieldByName(QStringLiteral("X")).AsString();
    EXPECT_EQ(stockees, (QStringList{"1/1=30", "2/2=10"}));
}

// A validated contract shows read-only: nothing that changes it is enabled, a double click says
// so; its buttons by state; the print and preview follow the outputs registered for "CO".
TEST(EditeurContrat, AValidatedContractIsReadOnlyAndTheOutputsFollowTheirRegistration) {
    Editeur f;
    Contrats::contrat("CO-2", "08", "04", QDate(2025, 2, 1));
    TFrmAjoutModContrats_Light w(TContratEdition::Charger(QStringLiteral("CO-2")), ModeEd::Visualisation);
    w.show();
    for (QWidget* x : std::initializer_list<QWidget*>{w.BtnSelectClient, w.BtnSelectDevisBdc, w.EdReference,
                                                      w.EdTypeContrat, w.EdPeriodicite, w.BtnAjout,
                                                      w.BtnModif, w.BtnSupp, w.BtnEnregistrer, w.BtnValider})
        EXPECT_FALSE(x->isEnabled()) << x->objectName().toStdString();
    EXPECT_TRUE(w.BtnFacturer->isEnabled());
    EXPECT_TRUE(w.BtnCloturer->isEnabled());
    EXPECT_TRUE(w.CbxFactureFinalisee->isChecked());
    MessageSeam::clear();
    emit w.DbgFactDev->cellDoubleClicked(0, 0);
    EXPECT_EQ(ErreursEd(), QStringList{"Ce contrat n'est plus modifiable"});
    EXPECT_FALSE(w.BtnApercu->isEnabled());
    EXPECT_FALSE(w.BtnImprimer->isEnabled());

    QStringList apercus;
    EnregistrerApercuDocument(QStringLiteral("CO"), [&](QWidget*, const TDocumentApercu& d) {
        apercus << d.DfType + QLatin1Char(' ') + d.DfNum + QLatin1Char(' ') + d.CliCode;
    });
    TFrmAjoutModContrats_Light v(TContratEdition::Charger(QStringLiteral("CO-2")), ModeEd::Visualisation);
    v.show();
    EXPECT_TRUE(v.BtnApercu->isEnabled());
    EXPECT_FALSE(v.BtnImprimer->isEnabled());
    v.BtnApercu->click();
    EXPECT_EQ(apercus, QStringList{"CO CO-2 CL001"});
    EnregistrerApercuDocument(QStringLiteral("CO"), nullptr);
}

// A quote made into a contract: its header, lines and own fees come into the editor, nothing is
// written; "Annuler" leaves no row; a save stores them under the new contract's number.
TEST(EditeurContrat, AQuoteIntoAContractWritesNothingUntilTheSave) {
    Editeur f;
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_REF, CLI_CODE, CLI_RAISOC, COD_CIV, "
        "CIVILITE, DF_TYPE_REMISE, DF_REMISE, DF_VALIDE) VALUES ('DV-1', 'DV', 1, '2025-01-05', 'Devis "
        "chaudière', "
        "'CL001', 'Dupont et Fils', 'SARL', 0, 'A', 0, 'F')");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_QTE, ART_PU, DF_MNT_LIG, "
        "DF_REMISE, DF_TYPE_REMISE, TYPE_ART, ART_DESIGNATION, ART_DESIGNATION_TXT) VALUES ('DV-1', 'DV', 7, "
        "1, "
        "'VIS', 2, 45, 90, 0, 'A', 'Services', 'Visite', 'Visite')");
    ExecuterSql(
        "INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE) VALUES ('DV-1', "
        "'DV', 0, 15, 0)");
    auto choisirDevis = [] {
        inNextModal([](QWidget* d) {
            auto* choix = qobject_cast<TFrmAideBase*>(d);
            ASSERT_NE(choix, nullptr);
            inNextModal([](QWidget* e) {
                auto* entete = qobject_cast<TFrmContrat*>(e);
                ASSERT_NE(entete, nullptr);
                EXPECT_EQ(entete->objectName(), "FrmContrat2");
                // the header's refusals in their order
                MessageSeam::clear();
                entete->BtnEnregistrer->click();
                EXPECT_EQ(ErreursEd(), QStringList{"La date du début de contrat est obligatoire"});
                entete->EdDateDebut->setDate(QDate(2025, 3, 1));
                MessageSeam::clear();
                entete->BtnEnregistrer->click();
                EXPECT_EQ(ErreursEd(), QStringList{"La périodicité du contrat est obligatoire"});
                choisir(entete->EdTypeContrat, QStringLiteral("Mensuel"));
                entete->BtnEnregistrer->click();
                EXPECT_FALSE(entete->isVisible());
            });
            choix->DBGrid1->doubleClicked(choix->DBGrid1->currentIndex());
        });
    };
    const QString avant = EcritEd();
    {
        TFrmAjoutModContrats_Light w(TContratEdition::Nouveau(), ModeEd::Creation);
        w.show();
        choisirDevis();
        w.BtnSelectDevisBdc->click();
        EXPECT_EQ(w.EdRaisoc->text(), "Dupont et Fils");
        EXPECT_EQ(w.EdReference->text(), "Devis chaudière");
        EXPECT_EQ(w.EdDateDebutContrat->Date(), QDate(2025, 3, 1));
        EXPECT_EQ(w.DbgFactDev->rowCount(), 1);
        EXPECT_EQ(w.HCMntTotHT->text(), "90,00 €");
        EXPECT_EQ(w.LblMntFactOpt->text(), "15,00 €");
        EXPECT_EQ(EcritEd(), avant);
        w.BtnAnnuler->click();
    }
    EXPECT_EQ(EcritEd(), avant);

    TFrmAjoutModContrats_Light w(TContratEdition::Nouveau(), ModeEd::Creation);
    w.show();
    choisirDevis();
    w.BtnSelectDevisBdc->click();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << ErreursEd().join('|').toStdString();
    EXPECT_EQ(ValeurSql("SELECT CAST(DF_MONTANT AS NUMERIC(12, 2)) || '|' || CAST(DF_ACOMPTE AS INTEGER) || "
                        "'|' || DF_VALIDE FROM "
                        "CONTRATS WHERE DF_NUM_CO = :N",
                        {{"N", w.Numero()}})
                  .toString(),
              "105.00|0|F");
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM LIGNE_CO WHERE DF_NUM_CO = :N AND DF_LIG = 1",
                               {{"N", w.Numero()}}),
              1);
}

// The list's "Créer", "Modifier", "Visualiser" open the editor in its mode; "Valider" refuses a
// contract the editor's save would refuse, and writes nothing.
TEST(EditeurContrat, TheListOpensTheEditorAndValidatesByItsRule) {
    Editeur f;
    Editeur::brouillon();
    Contrats::contrat("CO-2", "08", "04", QDate(2025, 2, 1));
    TFrmListeContrats frm;
    frm.show();
    TDataSet& tbl = *frm.Module()->TblContrats;
    ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-1")));
    frm.MajBoutons();
    inNextModal([](QWidget* d) {
        auto* e = qobject_cast<TFrmAjoutModContrats_Light*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->LectureSeule());
        EXPECT_EQ(e->EdNumero->text(), "CO-1");
        taper(e->EdReference, QStringLiteral("Révisée"));
        MessageSeam::queueAnswer(true); // "des modifications sont en cours": saved
        e->BtnFermer->click();
    });
    frm.BtnModifier->click();
    EXPECT_EQ(ValeurSql("SELECT DF_REF FROM CONTRATS WHERE DF_NUM_CO = 'CO-1'").toString(), "Révisée");

    ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-2")));
    frm.MajBoutons();
    inNextModal([](QWidget* d) {
        auto* e = qobject_cast<TFrmAjoutModContrats_Light*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->LectureSeule());
        QTest::keyClick(e, Qt::Key_Escape);
    });
    frm.BtnVisualiser->click();

    inNextModal([](QWidget* d) {
        auto* e = qobject_cast<TFrmAjoutModContrats_Light*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->EdNumero->text(), kNumTemporaire);
        e->BtnFermer->click();
    });
    frm.BtnCreer->click();
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CONTRATS"), 2);

    // a draft its save would refuse is not validated
    ExecuterSql("UPDATE CONTRATS SET PERIODICITE_FACTURATION = '08', PERIODICITE_CONTRAT = '04' WHERE "
                "DF_NUM_CO = 'CO-1'");
    frm.FiltrerContrats();
    ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-1")));
    frm.MajBoutons();
    MessageSeam::clear();
    frm.BtnConfirmer->click();
    EXPECT_EQ(ErreursEd(),
              QStringList{"La périodicité de facturation doit être inférieure à la périodicité du contrat. "
                          "Veuillez vérifier votre saisie"});
    EXPECT_EQ(ValeurSql("SELECT DF_VALIDE FROM CONTRATS WHERE DF_NUM_CO = 'CO-1'").toString(), "F");
}

// The options refuse an escompte above 100 % on its field and show its amount; the comment's
// "Annuler" gives back the comment as it was.
TEST(EditeurContrat, OptionsAndCommentDialogs) {
    Editeur f;
    Editeur::brouillon();
    const TContratEdition c = TContratEdition::Charger(QStringLiteral("CO-1"));
    TFrmContratOptions o(c);
    o.show();
    taper(o.EdEscompte, QStringLiteral("100,01"));
    MessageSeam::clear();
    o.BtnValider->click();
    EXPECT_EQ(ErreursEd(), QStringList{"<B>Le taux de l'escompte</B> ne peut être supérieur à 100,00%"});
    EXPECT_EQ(o.focusWidget(), o.EdEscompte);
    taper(o.EdEscompte, QStringLiteral("2"));
    taper(o.EdFraisPort, QStringLiteral("10"));
    EXPECT_EQ(o.LblMntEscompte->text(), "2,00 €");
    EXPECT_EQ(o.LblTotal->text(), "8,00 €");
    o.BtnValider->click();
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(o.Options().escompte, 2);

    TFrmComment_Contrat k(QStringLiteral("<p>Accès par la cour</p>"));
    k.show();
    k.EdCommentaire->Texte()->setPlainText(QStringLiteral("   "));
    EXPECT_EQ(k.Commentaire(), QString()); // blank: stored empty
    MessageSeam::queueAnswer(true);
    k.BtnAnnuler->click();
    EXPECT_EQ(k.result(), QDialog::Rejected);
}

// The sales editor's "Contrat": an invoice shows its contracts or says it has none; a quote's
// header cancelled, or its typed number cancelled, writes nothing; a header given stores the
// contract of the quote and says so.
TEST(EditeurContrat, TheSalesEditorsContractCommand) {
    Editeur f;
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_REF, CLI_CODE, CLI_RAISOC, COD_CIV, "
        "CIVILITE, DF_TYPE_REMISE, DF_REMISE, DF_VALIDE) VALUES ('DV-1', 'DV', 1, '2025-01-05', 'Devis "
        "chaudière', 'CL001', 'Dupont et Fils', 'SARL', 0, 'A', 0, 'F')");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_QTE, ART_PU, DF_MNT_LIG, "
        "DF_REMISE, DF_TYPE_REMISE, TYPE_ART, ART_DESIGNATION, ART_DESIGNATION_TXT) VALUES ('DV-1', 'DV', 1, "
        "1, 'VIS', 2, 45, 90, 0, 'A', 'Services', 'Visite', 'Visite')");

    // an invoice without a contract, then one of a contract's terms
    MessageSeam::clear();
    ContratDepuisDocument(QStringLiteral("FA"), QStringLiteral("FA-9"), 1);
    EXPECT_EQ(ErreursEd(), QStringList{"Vous n'avez aucun contrat associé à cette facture"});
    Editeur::brouillon();
    ExecuterSql(
        "INSERT INTO CONTRATS_FACTURE (DF_NUM_CO, DF_NUM, DATE_DEBUT_CONTRAT, DATE_FIN_CONTRAT) VALUES "
        "('CO-1', 'FA-9', '2025-02-01', '2025-02-28')");
    bool vu = false;
    inNextModal([&](QWidget* d) {
        vu = qobject_cast<TFrmContratsAssocies*>(d) != nullptr;
        qobject_cast<QDialog*>(d)->reject();
    });
    ContratDepuisDocument(QStringLiteral("FA"), QStringLiteral("FA-9"), 1);
    EXPECT_TRUE(vu);

    // the quote's header cancelled: nothing written
    const QString avant = EcritEd();
    const QString prochain =
        MdBaseFactDev->NumeroSuivantType(QStringLiteral("CO"), Clock::today()).value_or("");
    ASSERT_FALSE(prochain.isEmpty());
    inNextModal([&](QWidget* d) {
        auto* e = qobject_cast<TFrmContrat*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->objectName(), "FrmContrat");
        EXPECT_EQ(e->EdNumContrat->text(), prochain);
        EXPECT_TRUE(e->EdNumContrat->isReadOnly());
        e->BtnAnnuler->click();
    });
    ContratDepuisDocument(QStringLiteral("DV"), QStringLiteral("DV-1"), 1);
    EXPECT_EQ(EcritEd(), avant);

    // contract numbers typed: the number asked first; cancelled, the header never opens
    WSaisieManuelleCO = true;
    QStringList ouvertes;
    inNextModal([&](QWidget* d) {
        ouvertes << d->objectName();
        qobject_cast<QDialog*>(d)->reject();
    });
    ContratDepuisDocument(QStringLiteral("DV"), QStringLiteral("DV-1"), 1);
    EXPECT_EQ(ouvertes, QStringList{"FrmNumFact"});
    EXPECT_EQ(EcritEd(), avant);
    WSaisieManuelleCO = false;

    // a header given: the contract of the quote, and the box saying so
    MessageSeam::clear();
    inNextModal([](QWidget* d) {
        auto* e = qobject_cast<TFrmContrat*>(d);
        ASSERT_NE(e, nullptr);
        e->EdDateDebut->setDate(QDate(2025, 3, 1));
        choisir(e->EdTypeContrat, QStringLiteral("Mensuel"));
        e->BtnEnregistrer->click();
    });
    ContratDepuisDocument(QStringLiteral("DV"), QStringLiteral("DV-1"), 1);
    const QString num =
        ValeurSql("SELECT DF_NUM_CO FROM CONTRATS WHERE DF_NUM_CO <> 'CO-1' AND DF_REF = 'Devis chaudière'")
            .toString();
    EXPECT_EQ(num, prochain);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Le contrat " + num + " a été créé"});
    EXPECT_EQ(ValeurSql("SELECT TYPE_CONTRAT || '|' || PERIODICITE_CONTRAT || '|' || CAST(DF_MONTANT AS "
                        "NUMERIC(12, 2)) FROM CONTRATS WHERE DF_NUM_CO = :N",
                        {{"N", num}})
                  .toString(),
              "MENS|04|90.00");
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM LIGNE_CO WHERE DF_NUM_CO = :N", {{"N", num}}), 1);
}

// The contract's dates are typed as the sales editor's: the separators come by themselves, and a
// date that cannot be is told on leaving the field, which keeps the focus.
TEST(EditeurContrat, TheDatesTakeTheirSeparatorsAndAnImpossibleDateIsToldOnLeaving) {
    Editeur f;
    TContratEdition c = TContratEdition::Nouveau();
    TFrmAjoutModContrats_Light w(c, ModeEd::Creation);
    Pilote p{&w};
    p.montrer();
    p.taper("EdDateDebutContrat", QStringLiteral("01012027"));
    EXPECT_EQ(w.EdDateDebutContrat->text(), "01/01/2027");
    MessageSeam::clear();
    p.taper("EdDateFinContrat", QStringLiteral("3102"));
    EXPECT_EQ(w.EdDateFinContrat->text(), "31/02");
    p.quitter("EdDateFinContrat");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("La date saisie est incorrecte, veuillez vérifier votre saisie")});
    EXPECT_EQ(p.focus(), "EdDateFinContrat");
}

// A monthly personal-services line states its period and its quantity in its designation, after
// the article's own: hours for an hour-based unit, a flat amount for a flat one; the text follows
// a new date, quantity or unit.
TEST(EditeurContrat, AMonthlyPersonalServiceLineStatesItsPeriodInItsDesignation) {
    Editeur f;
    ParamEnt->SetSpDescriptionSap(true);
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF, SERV_PERS, "
        "UNIT_J_H, "
        "SP_DESCRIPTION_SAP) VALUES ('MEN', 'Ménage', 'Ménage et repassage', 'Services', 'T', 'T', 0, 'T')");
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
                "MNT_A_ZERO, APPLIQUER_FORFAIT) VALUES ('MEN', 1, 'Standard', 25, 'T', 'F', 'F')");
    TContratEdition c = TContratEdition::Nouveau();
    TFrmAjoutLigContrat l(c, std::nullopt);
    Pilote p{&l};
    p.montrer();
    p.taper("EdArtCode", QStringLiteral("MEN"));
    p.quitter("EdArtCode");
    l.RbMensuelle->click();
    const auto texte = [&l] { return l.EdDesignation->TexteBrut(); };
    p.taper("EdDateDebutPerFact", QStringLiteral("01032025"));
    p.quitter("EdDateDebutPerFact");
    EXPECT_FALSE(texte().contains(QStringLiteral("Période"))) << "no end date yet";
    p.taper("EdDateFinPerFact", QStringLiteral("31032025"));
    p.quitter("EdDateFinPerFact");
    EXPECT_EQ(texte(), QStringLiteral("Ménage et repassage"
                                      "Période des prestations : 01/03/2025 au 31/03/2025 - Durée : 1 h"));
    p.taper("EdQuantite", QStringLiteral("10,5"));
    p.quitter("EdQuantite");
    EXPECT_EQ(texte(),
              QStringLiteral("Ménage et repassage"
                             "Période des prestations : 01/03/2025 au 31/03/2025 - Durée : 10 h et 30 min"));
    l.RbForfait->click();
    EXPECT_EQ(texte(),
              QStringLiteral("Ménage et repassage"
                             "Période des prestations : 01/03/2025 au 31/03/2025 - Forfait : 10,50"));
    // Without the automatic description the designation is the user's.
    ParamEnt->SetSpDescriptionSap(false);
    p.taper("EdDateFinPerFact", QStringLiteral("30032025"));
    p.quitter("EdDateFinPerFact");
    EXPECT_TRUE(texte().endsWith(QStringLiteral("31/03/2025 - Forfait : 10,50")));
}
