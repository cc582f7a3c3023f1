#include "payments/ui/FFacturesReglees.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/Ouvreurs.h"

#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/MFacturesReglees.h"
#include "payments/core/ReglementsFixture.h"
#include "payments/ui/FenetresPaiements.h"
#include "platform/data/ClientDataSet.h"
#include "support/ui/Entetes.h"
#include "support/ui/FocusChain.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void choisir(Pilote& p, const char* nom, const char* cle) {
    auto* c = p.w<TSDBLookupComboBox>(nom);
    c->setFocus();
    c->setCurrentIndex(c->findText(QString::fromLatin1(cle)));
    emit c->activated(c->currentIndex());
    p.quitter(nom);
}

// Step 2's date, mode, post, nature and reference typed in their controls.
void paiementTape(Pilote& q) {
    q.taper("EdDatePaiement", QStringLiteral("15032024"));
    q.quitter("EdDatePaiement");
    choisir(q, "EdModePaiement", "Virement");
    choisir(q, "EdBanque", "BQ2");
    q.taper("EdNatureRglt", QStringLiteral("Reglement groupe"));
    q.taper("EdRefRglt", QStringLiteral("VIR-88"));
    q.quitter("EdRefRglt");
}

// The deferred deletions of the closed steps done, as the event loop does them.
void liberer() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The payment of step 2 typed straight into its row.
void reglementSaisi(TMdFacturesReglees& md, int mode = kSolderFactures) {
    TClientDataSet& rep = *md.CdsRepartition;
    rep.Edit();
    Reglements::champs(rep, {{"CHOIX_REPART", mode},
                             {"DATE_PAIEMENT", QDate(2024, 3, 15)},
                             {"DF_TYPE_PAIEMENT", QStringLiteral("VIR")},
                             {"RBA_NOM", QStringLiteral("BQ2")},
                             {"NATURE_RGLT", QStringLiteral("Règlement groupé")},
                             {"REF_RGLT", QStringLiteral("VIR-88")}});
    rep.Post();
}

// The windows of the wizard still shown.
QStringList etapesVisibles() {
    QStringList l;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().startsWith(QLatin1String("FrmFacturesReglees")))
            l << w->objectName();
    l.sort();
    return l;
}

// "Etape suivante" of a step: the next step, then shown alone.
template <class Etape>
QPointer<Etape> avancer(const Pilote& depuis, const TFrmFacturesReglees& f,
                        Etape* (TFrmFacturesReglees::*etape)() const) {
    depuis.clic("BtnEtapeSuivante");
    QPointer<Etape> e = (f.*etape)();
    EXPECT_TRUE(e);
    if (e) {
        EXPECT_EQ(etapesVisibles(), QStringList{e->objectName()});
    }
    return e;
}

TEST(FrmFacturesReglees, ThreeStepsEqualSplitRecordedInvoiceByInvoice) {
    Reglements r;
    ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement')");
    r.document("FA-2024-0001", {{50}});
    r.document("FA-2024-0002", {{50}});
    r.document("FA-2024-0003", {{50}});
    TFrmFacturesReglees f;
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(p.w<QTableView>("DbgFD")->model()->rowCount(), 3);
    EXPECT_EQ(p.w<QLabel>("LblTotReste")->text(), QStringLiteral("150,00"));
    EXPECT_FALSE(p.w<QWidget>("BtnPremier")->isEnabled());
    EXPECT_EQ(entetesCoupees(&f), QStringList{});
    EXPECT_EQ(totauxHorsColonne(p.w<QTableView>("DbgFD"), {{p.w<QLabel>("LblTotMontant"), 6},
                                                           {p.w<QLabel>("LblTotRegle"), 7},
                                                           {p.w<QLabel>("LblTotAvoir"), 8},
                                                           {p.w<QLabel>("LblTotReste"), 9}}),
              QStringList{});

    MessageSeam::clear();
    p.clic("BtnEtapeSuivante");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur,
                              QStringLiteral("Vous devez sélectionner au moins une facture")));
    EXPECT_EQ(f.Etape2(), nullptr) << "nothing ticked: no step 2";
    p.clic("BtnTous");
    EXPECT_EQ(p.w<QPushButton>("BtnTous")->text(), QStringLiteral("Aucun"));

    QPointer<TFrmFacturesRegleesEtp2> w2 = avancer(p, f, &TFrmFacturesReglees::Etape2);
    ASSERT_TRUE(w2);
    Pilote q{w2};
    q.montrer();
    EXPECT_EQ(w2->windowTitle(), QStringLiteral("Etape 2/3 - Sélectionnez le mode de répartition"));
    EXPECT_FALSE(q.w<QWidget>("EdMntCommission")->isEnabled());
    EXPECT_FALSE(q.w<QWidget>("BtnAjoutTypeDepense")->isEnabled());
    EXPECT_EQ(tabOrder(q.w<QWidget>("EdDatePaiement"), 4),
              QStringList({"EdDatePaiement", "EdModePaiement", "EdBanque", "BtnAjoutBanque"}));
    q.taper("EdMntTotal", QStringLiteral("150,01"));
    q.quitter("EdMntTotal");
    MessageSeam::clear();
    q.clic("BtnEtapeSuivante");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Le montant encaissé à répartir ne peut être supérieur au total des "
                                         "factures sélectionnées, veuillez vérifier votre saisie")});
    EXPECT_EQ(q.focus(), QStringLiteral("EdMntTotal"));
    EXPECT_EQ(f.Etape3(), nullptr);
    q.taper("EdMntTotal", QStringLiteral("100"));
    q.quitter("EdMntTotal");
    q.w<QRadioButton>("RgRepartition_1")->click();
    paiementTape(q);

    QPointer<TFrmFacturesRegleesEtp3> w3 = avancer(q, f, &TFrmFacturesReglees::Etape3);
    ASSERT_TRUE(w3);
    Pilote s{w3};
    s.montrer();
    EXPECT_EQ(s.w<QLabel>("LblMntAEncaisser")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(entetesCoupees(w3), QStringList{});
    QAbstractItemModel* m = s.w<QTableView>("DbgFD")->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(0, 8).data().toString(), QStringLiteral("33,33"));
    EXPECT_EQ(m->index(2, 8).data().toString(), QStringLiteral("33,34"));
    // each invoice keeps a gap: partial payments, asked once each
    int dialogues = 0;
    const std::function<void(QWidget*)> partiel = [&](QWidget* d) {
        ++dialogues;
        Pilote{d}.clic("BtnPartiel");
        if (dialogues < 3)
            inNextModal(partiel);
    };
    inNextModal(partiel);
    MessageSeam::queueAnswer(true);
    s.clic("BtnTerminer");
    EXPECT_EQ(dialogues, 3);
    EXPECT_EQ(etapesVisibles(), QStringList{}) << "the run done closes the three steps";
    liberer();
    EXPECT_FALSE(w2);
    EXPECT_FALSE(w3);
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, QStringLiteral("Traitement terminé avec succès")));
    EXPECT_EQ(Reglements::texte(QStringLiteral(
                  "SELECT LIST(DF_NUM || '=' || CAST(RC_MONTANT AS NUMERIC(12, 2)), ' ') FROM (SELECT * FROM "
                  "RECETTE ORDER BY ID)")),
              QStringLiteral("FA-2024-0001=33.33 FA-2024-0002=33.33 FA-2024-0003=33.34"));
    EXPECT_EQ(Reglements::nb("SELECT COUNT(*) FROM FACTDEV WHERE DF_REGLEE = 'F' AND DF_VALIDE = 'T'"), 3);
}

// Forward and back through the steps: one shown at a time, the same windows shown again with
// what was typed in them, a new selection carried to the amount, step 3's lines kept while what
// they come from stays, built again once it changes.
// Step 1's columns: the number and name widths by the numbers' length (the designed ones for
// another length), the reference shown with the reference entry only, whatever the length.
TEST(FrmFacturesReglees, StepOneReferenceColumnFollowsTheSettingForEveryLength) {
    struct Cas {
        int longueur;
        bool reference;
        int numero, nom; // 0: the designed widths
    };
    const Cas table[] = {{8, true, 100, 173}, {15, false, 130, 324}, {10, true, 0, 0}, {10, false, 0, 0}};
    for (const Cas& c : table) {
        SCOPED_TRACE(std::to_string(c.longueur) + (c.reference ? " avec référence" : " sans référence"));
        Reglements r;
        r.document("FA-2024-0001", {{50}});
        ParamPref->SetLgNumFA(c.longueur);
        ParamPref->SetLgNumAC(c.longueur);
        ParamPref->SetLgNumAV(c.longueur);
        ParamGene->SetSaisieReference(c.reference);
        TFrmFacturesReglees f;
        Pilote p{&f};
        p.montrer();
        auto* g = p.w<QTableView>("DbgFD");
        EXPECT_EQ(g->isColumnHidden(4), !c.reference);
        if (c.reference) {
            EXPECT_EQ(g->columnWidth(4), 181);
        }
        EXPECT_EQ(g->columnWidth(2), c.numero ? c.numero : 130);
        EXPECT_EQ(g->columnWidth(5), c.nom ? c.nom : 200);
    }
}

TEST(FrmFacturesReglees, BackAndForth_OneStepShown_WhatWasTypedKept) {
    Reglements r;
    ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement')");
    r.document("FA-2024-0001", {{50}});
    r.document("FA-2024-0002", {{80}});
    TFrmFacturesReglees f;
    Pilote p{&f};
    p.montrer();
    p.clic("BtnSelection"); // the first invoice
    QPointer<TFrmFacturesRegleesEtp2> w2 = avancer(p, f, &TFrmFacturesReglees::Etape2);
    ASSERT_TRUE(w2);
    Pilote q{w2};
    q.montrer();
    const auto recu = [&f] {
        return f.Md()->CdsRepartition->FieldByName(QStringLiteral("MNT_TOTAL")).AsFloat();
    };
    EXPECT_DOUBLE_EQ(recu(), 50);
    paiementTape(q);

    q.clic("BtnEtapePrecedente");
    EXPECT_EQ(etapesVisibles(), QStringList{QStringLiteral("FrmFacturesReglees")});
    ASSERT_TRUE(w2) << "step 2 hidden, not closed";
    {
        TClientDataSet& l = *f.Md()->CdsFactures;
        QStringList coches;
        for (l.First(); !l.Eof(); l.Next())
            coches << l.FieldByName(QStringLiteral("SELECTION")).AsString();
        EXPECT_EQ(coches, (QStringList{QStringLiteral("T"), QStringLiteral("F")})) << "the ticks kept";
    }
    p.clic("BtnTous");
    EXPECT_EQ(avancer(p, f, &TFrmFacturesReglees::Etape2), w2) << "the same window shown again";
    q.montrer();
    EXPECT_DOUBLE_EQ(recu(), 130) << "the amount follows the selection";
    EXPECT_EQ(q.w<QLineEdit>("EdNatureRglt")->text(), QStringLiteral("Reglement groupe"));
    EXPECT_EQ(q.w<QLineEdit>("EdRefRglt")->text(), QStringLiteral("VIR-88"));
    EXPECT_EQ(q.w<TSDBLookupComboBox>("EdBanque")->currentText(), QStringLiteral("BQ2"));
    EXPECT_EQ(q.w<QLineEdit>("EdDatePaiement")->text(), QStringLiteral("15/03/2024"));

    QPointer<TFrmFacturesRegleesEtp3> w3 = avancer(q, f, &TFrmFacturesReglees::Etape3);
    ASSERT_TRUE(w3);
    Pilote s{w3};
    s.montrer();
    ASSERT_EQ(s.w<QTableView>("DbgFD")->model()->rowCount(), 2);
    s.taper("EdRcMontant", QStringLiteral("45"));
    s.clic("BtnEtapePrecedente");
    EXPECT_EQ(etapesVisibles(), QStringList{QStringLiteral("FrmFacturesRegleesEtp2")});
    q.montrer();
    EXPECT_EQ(q.w<QLineEdit>("EdNatureRglt")->text(), QStringLiteral("Reglement groupe"));
    q.taper("EdRefRglt", QStringLiteral("VIR-89"));
    q.quitter("EdRefRglt");
    EXPECT_EQ(avancer(q, f, &TFrmFacturesReglees::Etape3), w3);
    s.montrer();
    QAbstractItemModel* m = s.w<QTableView>("DbgFD")->model();
    EXPECT_EQ(m->index(0, 8).data().toString(), QStringLiteral("45,00"))
        << "only the reference changed: the lines kept";
    EXPECT_EQ(m->index(1, 8).data().toString(), QStringLiteral("80,00"));
    // another way of spreading builds the lines again: 65 each, the first capped at its rest,
    // the last taking what is left
    s.clic("BtnEtapePrecedente");
    q.montrer();
    q.w<QRadioButton>("RgRepartition_1")->click();
    EXPECT_EQ(avancer(q, f, &TFrmFacturesReglees::Etape3), w3);
    s.montrer();
    EXPECT_EQ(m->index(0, 8).data().toString(), QStringLiteral("50,00"));
    EXPECT_EQ(m->index(1, 8).data().toString(), QStringLiteral("80,00"));

    MessageSeam::queueAnswer(true);
    s.clic("BtnTerminer");
    EXPECT_EQ(etapesVisibles(), QStringList{});
    liberer();
    EXPECT_FALSE(w2);
    EXPECT_FALSE(w3);
    EXPECT_EQ(Reglements::texte(
                  QStringLiteral("SELECT LIST(DF_NUM || '=' || CAST(RC_MONTANT AS NUMERIC(12, 2)) || '/' "
                                 "|| RC_REF, ' ') FROM (SELECT * FROM RECETTE ORDER BY ID)")),
              QStringLiteral("FA-2024-0001=50.00/VIR-89 FA-2024-0002=80.00/VIR-89"));
    EXPECT_EQ(Reglements::nb("SELECT COUNT(*) FROM FACTDEV WHERE DF_REGLEE = 'T'"), 2);
}

// Escape, "Fermer" or the title bar's close on any step ends the whole run: no step left shown
// or hidden, nothing recorded.
TEST(FrmFacturesReglees, ClosingAnyStep_TheThreeClosedNothingRecorded) {
    enum Facon { Echap, Fermer, Barre };
    for (const int etape : {1, 2, 3})
        for (const Facon facon : {Echap, Fermer, Barre}) {
            SCOPED_TRACE(QStringLiteral("step %1, way %2").arg(etape).arg(int(facon)).toStdString());
            Reglements r;
            ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement')");
            r.document("FA-2024-0001", {{50}});
            TFrmFacturesReglees f;
            Pilote p{&f};
            p.montrer();
            p.clic("BtnTous");
            QPointer<TFrmFacturesRegleesEtp2> w2;
            QPointer<TFrmFacturesRegleesEtp3> w3;
            QWidget* courante = &f;
            if (etape >= 2) {
                p.clic("BtnEtapeSuivante");
                w2 = f.Etape2();
                ASSERT_TRUE(w2);
                courante = w2;
            }
            if (etape == 3) {
                reglementSaisi(*f.Md());
                Pilote{w2}.clic("BtnEtapeSuivante");
                w3 = f.Etape3();
                ASSERT_TRUE(w3);
                courante = w3;
            }
            if (etape == 1 && facon != Fermer) {
                // back from step 2 first: the hidden step 2 must close with step 1
                p.clic("BtnEtapeSuivante");
                w2 = f.Etape2();
                ASSERT_TRUE(w2);
                Pilote{w2}.clic("BtnEtapePrecedente");
            }
            Pilote c{courante};
            c.montrer();
            if (facon == Echap)
                c.touche(Qt::Key_Escape);
            else if (facon == Fermer)
                c.clic("BtnFermer");
            else
                courante->close();
            EXPECT_EQ(etapesVisibles(), QStringList{});
            EXPECT_FALSE(f.isVisible());
            liberer();
            EXPECT_FALSE(w2);
            EXPECT_FALSE(w3);
            EXPECT_EQ(Reglements::nb("SELECT COUNT(*) FROM RECETTE"), 0);
        }
}

// Through its menu's opener: the run waits on the wizard, not on a hidden step, and returns once
// a later step closed it; the windows are freed.
TEST(FrmFacturesReglees, OpenedByItsOpener_ReturnsWhenALaterStepCloses) {
    Reglements r;
    r.document("FA-2024-0001", {{50}});
    InstallerFenetresPaiements();
    bool vu = false;
    inNextModal([&](QWidget* w) {
        vu = true;
        ASSERT_EQ(w->objectName(), QStringLiteral("FrmFacturesReglees"));
        Pilote p{w};
        p.clic("BtnTous");
        p.clic("BtnEtapeSuivante");
        QWidget* w2 = QApplication::activeModalWidget();
        ASSERT_NE(w2, nullptr);
        EXPECT_EQ(w2->objectName(), QStringLiteral("FrmFacturesRegleesEtp2"));
        EXPECT_FALSE(w->isVisible());
        Pilote{w2}.clic("BtnEtapePrecedente");
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        p.clic("BtnEtapeSuivante");
        Pilote{QApplication::activeModalWidget()}.clic("BtnFermer");
    });
    // A run that would not end fails here instead of hanging the tests.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] {
        ADD_FAILURE() << "the wizard still runs";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w);
                d && d->objectName() == QLatin1String("FrmFacturesReglees"))
                d->reject();
    });
    garde.start(20000);
    EXPECT_TRUE(OuvrirFenetre(QStringLiteral("TFrmFacturesReglees")));
    EXPECT_TRUE(vu);
    liberer();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName().startsWith(QLatin1String("FrmFacturesReglees")))
            << w->objectName().toStdString();
}

TEST(FrmFacturesReglees, AFailingInvoice_TheStepStaysWithWhatIsLeftAndATryAgainPaysItOnce) {
    Reglements r;
    ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement')");
    r.document("FA-2024-0001", {{120}});
    r.document("FA-2024-0002", {{80}});
    ExecuterSql("CREATE EXCEPTION E_FACTURE_TEST 'facture refusée'");
    ExecuterSql("CREATE TRIGGER T_FACTURE_TEST FOR RECETTE BEFORE INSERT AS BEGIN IF (NEW.DF_NUM = "
                "'FA-2024-0002') THEN EXCEPTION E_FACTURE_TEST; END");
    TFrmFacturesReglees f;
    Pilote p{&f};
    p.montrer();
    p.clic("BtnTous");
    p.clic("BtnEtapeSuivante");
    ASSERT_TRUE(f.Etape2());
    reglementSaisi(*f.Md());
    Pilote{f.Etape2()}.clic("BtnEtapeSuivante");
    QPointer<TFrmFacturesRegleesEtp3> w3 = f.Etape3();
    ASSERT_TRUE(w3);
    Pilote s{w3};
    s.montrer();
    MessageSeam::queueAnswer(true);
    s.clic("BtnTerminer");
    ASSERT_TRUE(w3 && w3->isVisible()) << "the failure stops the run on its step";
    QAbstractItemModel* m = s.w<QTableView>("DbgFD")->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("FA-2024-0002"));
    EXPECT_EQ(s.w<QLabel>("LblMntAEncaisser")->text(), QStringLiteral("80,00")) << "what is left to spread";
    EXPECT_EQ(Reglements::nb("SELECT COUNT(*) FROM RECETTE"), 1);
    ExecuterSql("DROP TRIGGER T_FACTURE_TEST");
    MessageSeam::queueAnswer(true);
    s.clic("BtnTerminer");
    EXPECT_EQ(etapesVisibles(), QStringList{});
    EXPECT_EQ(Reglements::texte(
                  QStringLiteral("SELECT LIST(DF_NUM, ' ') FROM (SELECT DF_NUM FROM RECETTE ORDER BY ID)")),
              QStringLiteral("FA-2024-0001 FA-2024-0002"));
    EXPECT_EQ(Reglements::nb("SELECT COUNT(*) FROM FACTDEV WHERE DF_REGLEE = 'T'"), 2);
}

// The client's credit used on a step-3 line, typed in the line's "Avoir" cell as the user does:
// a credit above the client's open credit notes or above what the invoice waits for is refused
// with its message and the cell keeps what it held; a credit taken is kept negative, the line's
// rest and amount to cash follow it, the line counts as using credit, and only that credit is
// used when the run is recorded.
TEST(FrmFacturesReglees, StepThreeCreditTypedInItsCell) {
    Reglements r;
    ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement')");
    r.document("FA-2023-0009", {{200}});
    r.avoir("AV-0001", "FA-2023-0009", 30);
    r.avoir("AV-0002", "FA-2023-0009", 50);
    r.document("FA-2024-0001", {{120}}, "FA", "T");
    r.document("FA-2024-0002", {{60}}, "FA", "T");
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T' WHERE DF_NUM = 'FA-2023-0009'");
    TFrmFacturesReglees f;
    Pilote p{&f};
    MessageSeam::clear();
    p.montrer(); // the credit offered on each invoice, answered "Non": the lines start without it
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk).size(), 2);
    p.clic("BtnTous");
    QPointer<TFrmFacturesRegleesEtp2> w2 = avancer(p, f, &TFrmFacturesReglees::Etape2);
    ASSERT_TRUE(w2);
    reglementSaisi(*f.Md());
    QPointer<TFrmFacturesRegleesEtp3> w3 = avancer(Pilote{w2}, f, &TFrmFacturesReglees::Etape3);
    ASSERT_TRUE(w3);
    Pilote s{w3};
    s.montrer();
    auto* g = s.w<QTableView>("DbgFD");
    QAbstractItemModel* m = g->model();
    ASSERT_EQ(m->rowCount(), 2);
    const int cAvoir = 6, cReste = 7, cRc = 8;
    ASSERT_EQ(m->headerData(cAvoir, Qt::Horizontal).toString(), QStringLiteral("Avoir"));
    ASSERT_EQ(m->headerData(cReste, Qt::Horizontal).toString(), QStringLiteral("En attente"));
    ASSERT_EQ(m->headerData(cRc, Qt::Horizontal).toString(), QStringLiteral("A Encaisser"));

    const QString auDela =
        QStringLiteral("Le montant du règlement de la facture FA-2024-0002 est supérieur au "
                       "montant restant à régler, veuillez vérifier votre saisie");
    struct Cas {
        int ligne;
        const char* saisi;
        QString refus; // empty: taken
        const char *avoir, *reste, *drapeau;
    };
    const Cas table[] = {
        {0, "80,01", MessageAvoirSuperieurRestant(), "0,00", "120,00", "F"}, // the client holds 80
        {0, "-90", MessageAvoirSuperieurRestant(), "0,00", "120,00", "F"},   // either sign
        {1, "60,01", auDela, "0,00", "60,00", "F"},                          // the invoice waits for 60
        {0, "40", {}, "-40,00", "80,00", "T"},                               // typed positive: a credit
        {1, "-60", {}, "-60,00", "0,00", "T"},
        {1, "0", {}, "0,00", "60,00", "F"}, // the credit taken off again
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(
            QStringLiteral("line %1, %2").arg(c.ligne).arg(QString::fromLatin1(c.saisi)).toStdString());
        MessageSeam::clear();
        const QModelIndex i = m->index(c.ligne, cAvoir);
        g->setFocus();
        g->setCurrentIndex(i);
        g->edit(i);
        auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editeur, nullptr) << "the cell opens for typing";
        editeur->selectAll();
        QTest::keyClicks(editeur, QString::fromLatin1(c.saisi));
        QTest::keyClick(editeur, Qt::Key_Return);
        QApplication::processEvents();
        if (c.refus.isEmpty()) {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{});
        } else {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.refus});
        }
        EXPECT_EQ(m->index(c.ligne, cAvoir).data().toString(), QString::fromLatin1(c.avoir));
        EXPECT_EQ(m->index(c.ligne, cReste).data().toString(), QString::fromLatin1(c.reste));
        EXPECT_EQ(m->index(c.ligne, cRc).data().toString(), QString::fromLatin1(c.reste))
            << "settling: the rest";
        TClientDataSet& e = *f.Md()->CdsFacturesEtp3;
        ASSERT_TRUE(e.Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-000%1").arg(c.ligne + 1)));
        EXPECT_EQ(e.FieldByName(QStringLiteral("AVOIR")).AsString(), QString::fromLatin1(c.drapeau));
    }

    MessageSeam::queueAnswer(true);
    s.clic("BtnTerminer");
    EXPECT_EQ(etapesVisibles(), QStringList{});
    EXPECT_EQ(Reglements::texte(
                  QStringLiteral("SELECT LIST(DF_NUM || '=' || CAST(RC_MONTANT AS NUMERIC(12, 2)), ' ') "
                                 "FROM (SELECT * FROM RECETTE ORDER BY ID)")),
              QStringLiteral("FA-2024-0001=80.00 FA-2024-0002=60.00"));
    EXPECT_EQ(Reglements::nb(
                  "SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM STARTING WITH 'FA-2024' AND DF_REGLEE = 'T'"),
              2);
    EXPECT_EQ(Reglements::texte(
                  QStringLiteral("SELECT LIST(DF_AVOIR || ':' || DF_RBT || ':' || CAST(MNT_REMBOURSE AS "
                                 "NUMERIC(12, 2)), ' ') FROM (SELECT * FROM CLI_AVOIR ORDER BY DF_AVOIR)")),
              QStringLiteral("AV-0001:T:30.00 AV-0002:F:10.00"))
        << "40 of credit on the first invoice, none on the second";
}

TEST(FrmFacturesReglees, NothingToCash_TheMessageAndTheControlsOff) {
    Reglements r;
    MessageSeam::clear();
    TFrmFacturesReglees f;
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Aucunes factures ne peuvent faire l'objet d'un encaissement")});
    for (const char* nom : {"BtnTous", "BtnSelection", "BtnEtapeSuivante", "DbgFD", "BtnDernier"})
        EXPECT_FALSE(p.w<QWidget>(nom)->isEnabled()) << nom;
    EXPECT_EQ(p.w<QLabel>("LblTotReste")->text(), QStringLiteral("0,00"));
    p.touche(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

} // namespace
