#include "payments/ui/FFacturesReglees.h"

#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/MFacturesReglees.h"
#include "payments/core/ReglementsFixture.h"
#include "platform/data/ClientDataSet.h"
#include "support/ui/FocusChain.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

void choisir(Pilote& p, const char* nom, const char* cle) {
    auto* c = p.w<TSDBLookupComboBox>(nom);
    c->setFocus();
    c->setCurrentIndex(c->findText(QString::fromLatin1(cle)));
    emit c->activated(c->currentIndex());
    p.quitter(nom);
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

    MessageSeam::clear();
    p.clic("BtnEtapeSuivante");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QStringLiteral("Vous devez sélectionner au moins une facture")));
    p.clic("BtnTous");
    EXPECT_EQ(p.w<QPushButton>("BtnTous")->text(), QStringLiteral("Aucun"));

    bool etape2 = false, etape3 = false;
    inNextModal([&](QWidget* w2) {
        etape2 = true;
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
        q.taper("EdMntTotal", QStringLiteral("100"));
        q.quitter("EdMntTotal");
        q.w<QRadioButton>("RgRepartition_1")->click();
        q.taper("EdDatePaiement", QStringLiteral("15032024"));
        q.quitter("EdDatePaiement");
        choisir(q, "EdModePaiement", "VIR");
        choisir(q, "EdBanque", "BQ2");
        q.taper("EdNatureRglt", QStringLiteral("Reglement groupe"));
        q.taper("EdRefRglt", QStringLiteral("VIR-88"));
        q.quitter("EdRefRglt");
        inNextModal([&](QWidget* w3) {
            etape3 = true;
            Pilote s{w3};
            s.montrer();
            EXPECT_EQ(s.w<QLabel>("LblMntAEncaisser")->text(), QStringLiteral("100,00"));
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
            EXPECT_FALSE(w3->isVisible());
        });
        q.clic("BtnEtapeSuivante");
        EXPECT_FALSE(w2->isVisible());
    });
    p.clic("BtnEtapeSuivante");
    EXPECT_TRUE(etape2);
    EXPECT_TRUE(etape3);
    EXPECT_FALSE(f.isVisible()) << "the run done closes the three steps";
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, QStringLiteral("Traitement terminé avec succès")));
    EXPECT_EQ(Reglements::texte(QStringLiteral(
                  "SELECT LIST(DF_NUM || '=' || CAST(RC_MONTANT AS NUMERIC(12, 2)), ' ') FROM (SELECT * FROM "
                  "RECETTE ORDER BY ID)")),
              QStringLiteral("FA-2024-0001=33.33 FA-2024-0002=33.33 FA-2024-0003=33.34"));
    EXPECT_EQ(Reglements::nb("SELECT COUNT(*) FROM FACTDEV WHERE DF_REGLEE = 'F' AND DF_VALIDE = 'T'"), 3);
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
    TMdFacturesReglees& md = *f.Md();
    bool vu = false;
    inNextModal([&](QWidget* w2) {
        TClientDataSet& rep = *md.CdsRepartition;
        rep.Edit();
        Reglements::champs(rep, {{"DATE_PAIEMENT", QDate(2024, 3, 15)},
                                 {"DF_TYPE_PAIEMENT", QStringLiteral("VIR")},
                                 {"RBA_NOM", QStringLiteral("BQ2")},
                                 {"NATURE_RGLT", QStringLiteral("Règlement groupé")},
                                 {"REF_RGLT", QStringLiteral("VIR-88")}});
        rep.Post();
        inNextModal([&](QWidget* w3) {
            vu = true;
            Pilote s{w3};
            s.montrer();
            MessageSeam::queueAnswer(true);
            s.clic("BtnTerminer");
            ASSERT_TRUE(w3->isVisible()) << "the failure stops the run on its step";
            QAbstractItemModel* m = s.w<QTableView>("DbgFD")->model();
            ASSERT_EQ(m->rowCount(), 1);
            EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("FA-2024-0002"));
            EXPECT_EQ(s.w<QLabel>("LblMntAEncaisser")->text(), QStringLiteral("80,00")) << "what is left to spread";
            EXPECT_EQ(Reglements::nb("SELECT COUNT(*) FROM RECETTE"), 1);
            ExecuterSql("DROP TRIGGER T_FACTURE_TEST");
            MessageSeam::queueAnswer(true);
            s.clic("BtnTerminer");
            EXPECT_FALSE(w3->isVisible());
        });
        Pilote{w2}.clic("BtnEtapeSuivante");
    });
    p.clic("BtnEtapeSuivante");
    EXPECT_TRUE(vu);
    EXPECT_EQ(Reglements::texte(QStringLiteral("SELECT LIST(DF_NUM, ' ') FROM (SELECT DF_NUM FROM RECETTE ORDER BY ID)")),
              QStringLiteral("FA-2024-0001 FA-2024-0002"));
    EXPECT_EQ(Reglements::nb("SELECT COUNT(*) FROM FACTDEV WHERE DF_REGLEE = 'T'"), 2);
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
