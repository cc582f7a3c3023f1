#include "payments/ui/FenetresPaiements.h"
#include "common/core/ServicesBanques.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/BasePaiements.h"
#include "payments/core/MBanque.h"
#include "payments/core/MBordereau.h"
#include "payments/core/MListeBanque.h"
#include "payments/core/MModePaiement.h"
#include "payments/core/MVirement.h"
#include "payments/ui/FAideFactBordereau.h"
#include "payments/ui/FAjoutModBanque.h"
#include "payments/ui/FAjoutModListeBanque.h"
#include "payments/ui/FAjoutModPai.h"
#include "payments/ui/FBanque.h"
#include "payments/ui/FBordereau.h"
#include "payments/ui/FBordereauDet.h"
#include "payments/ui/FCommissionBQE.h"
#include "payments/ui/FCommissionBQEVar.h"
#include "payments/ui/FListeBanque.h"
#include "payments/ui/FLstVirement.h"
#include "payments/ui/FModePaiement.h"
#include "payments/ui/FSelBanque.h"
#include "payments/ui/FVirement.h"
#include "platform/report/PreviewWindow.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ui/FocusChain.h"
#include "support/ui/Frappe.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// The payments' windows on a real database with the company's settings, no question before a
// cancel or a deletion unless a test asks for one.
struct Fenetres : BasePaiements {
    Fenetres() {
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        MessageSeam::clear();
    }
    static void poste(const char* code, const char* defaut = "F") {
        ExecuterSql(
            "INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT, RBA_IBAN, RBA_BIC, RBA_BANQUE, RBA_GUICHET, "
            "RBA_COMPTE, RBA_CLERIB, RBA_DOMICI, BANQUE, RBA_TITU) VALUES (:C, :L, :D, 'FR76IBAN' || :C, "
            "'BIC' || :C, '30002', '00550', '0000157841Z', '25', 'Agence ' || :C, 'BNP', 'Atelier Lune')",
            {{"C", QString::fromLatin1(code)},
             {"L", QStringLiteral("Compte ") + QString::fromLatin1(code)},
             {"D", QString::fromLatin1(defaut)}});
    }
};

// Drives the next modal window of that class; it is closed afterwards if the drive left it open.
template <class T> void inNext(std::function<void(T*)> drive) {
    inNextModal([drive](QWidget* w) {
        auto* dlg = qobject_cast<T*>(w);
        ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
        drive(dlg);
        if (dlg->isVisible())
            static_cast<QDialog*>(dlg)->done(QDialog::Rejected);
    });
}

} // namespace

TEST(FenetresPaiements, APaymentModeTypedInLowerCaseWithItsTermAndTheTabOrder) {
    Fenetres t;
    TFrmModePaiement frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), "Mode de paiement");
    inNext<TFrmAjoutModPai>([](TFrmAjoutModPai* dlg) {
        EXPECT_EQ(tabOrder(dlg->EdCode, 11),
                  QStringList({"EdCode", "EdLibelle", "CbPaiement", "RbReception", "Rb30", "Rb60", "Rb90",
                               "RbNbJours", "EdJours", "ChkFinMois", "RgRecette_0"}));
        EXPECT_FALSE(dlg->EdJours->isEnabled()) << "the days and the end of month are closed until term 4";
        taper(dlg->EdCode, QStringLiteral("traite"));
        EXPECT_EQ(dlg->EdCode->text(), "TRAITE") << "typed in upper case";
        taper(dlg->EdLibelle, QStringLiteral("Traite à 45 jours fin de mois"));
        choisir(dlg->CbPaiement, QStringLiteral("Chèque"));
        dlg->RbNbJours->click();
        EXPECT_TRUE(dlg->EdJours->isEnabled());
        EXPECT_TRUE(dlg->ChkFinMois->isEnabled());
        // term 4 without days: refused on the days
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{Obligatoire("Jours")});
        EXPECT_EQ(dlg->focusWidget(), dlg->EdJours);
        taper(dlg->EdJours, QStringLiteral("45"));
        dlg->ChkFinMois->click();
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnCreer->click();
    EXPECT_EQ(
        ValeurSql("SELECT CHOIX || '/' || JOURS || '/' || FIN_MOIS FROM TYPE_PAIEMENT WHERE CODE = 'TRAITE'")
            .toString(),
        "4/45/T");

    // back to "30": days and end of month cleared; the code cannot be changed
    inNext<TFrmAjoutModPai>([](TFrmAjoutModPai* dlg) {
        EXPECT_FALSE(dlg->EdCode->isEnabled());
        EXPECT_TRUE(dlg->RbNbJours->isChecked());
        dlg->Rb30->click();
        EXPECT_FALSE(dlg->EdJours->isEnabled());
        EXPECT_EQ(dlg->EdJours->text(), "") << "no days show as an empty box";
        dlg->BtnEnregistrer->click();
    });
    frm.BtnModifier->click();
    EXPECT_EQ(
        ValeurSql("SELECT CHOIX || '/' || JOURS || '/' || FIN_MOIS FROM TYPE_PAIEMENT WHERE CODE = 'TRAITE'")
            .toString(),
        "1/0/F");

    // a duplicate typed in lower case is refused and the table stays as it was
    const QString avant = ContenuTables({QStringLiteral("TYPE_PAIEMENT")});
    inNext<TFrmAjoutModPai>([](TFrmAjoutModPai* dlg) {
        taper(dlg->EdCode, QStringLiteral("chq"));
        taper(dlg->EdLibelle, QStringLiteral("Doublon"));
        choisir(dlg->CbPaiement, QStringLiteral("Chèque"));
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "Un mode de paiement avec un code identique"));
        QTest::keyClick(dlg->EdLibelle, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible()) << "Escape cancels";
    });
    frm.BtnCreer->click();
    EXPECT_EQ(ContenuTables({QStringLiteral("TYPE_PAIEMENT")}), avant);
}

TEST(FenetresPaiements, TheQuickAddOfAModeWithTheListClosedMakesItsOwnRow) {
    Fenetres t;
    InstallerFenetresPaiements();
    ASSERT_TRUE(OuvreurDisponible("TFrmAjoutModPai"));
    inNext<TFrmAjoutModPai>([](TFrmAjoutModPai* dlg) {
        EXPECT_TRUE(dlg->EdCode->isEnabled());
        EXPECT_EQ(dlg->RgRecette->ItemIndex(), 2) << "a new mode serves both";
        EXPECT_TRUE(dlg->RbReception->isChecked());
        taper(dlg->EdCode, QStringLiteral("LCR"));
        taper(dlg->EdLibelle, QStringLiteral("Lettre de change"));
        choisir(dlg->CbPaiement, QStringLiteral("Prélèvement"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    EXPECT_TRUE(OuvrirFenetre("TFrmAjoutModPai"));
    EXPECT_EQ(
        ValeurSql("SELECT LIBELLE || '/' || PAIEMENT || '/' || CHOIX FROM TYPE_PAIEMENT WHERE CODE = 'LCR'")
            .toString(),
        "Lettre de change/Prélèvement/0");
}

TEST(FenetresPaiements, CommissionWindowBandsGapsAndDeletionWithoutAsking) {
    Fenetres t;
    TFrmModePaiement frm;
    frm.show();
    ASSERT_TRUE(frm.Module()->QrModePai->Locate("CODE", "CB"));
    frm.EtatBoutons();
    ASSERT_TRUE(frm.BtnCommission->isEnabled());
    inNext<TFrmCommissionBQE>([&](TFrmCommissionBQE* c) {
        EXPECT_EQ(c->windowTitle(), "Paramétrage des commissions bancaires");
        EXPECT_FALSE(c->EdComFixeMnt->isEnabled());
        EXPECT_FALSE(c->BtnCreer->isEnabled()) << "bands only with the variable part";
        EXPECT_FALSE(c->BtnAjoutFournisseur->isEnabled()) << "the suppliers' window is not there yet";
        c->ChkComFixe->click();
        EXPECT_TRUE(c->EdComFixeMnt->isEnabled());
        c->ChkComVariable->click();
        EXPECT_TRUE(c->BtnCreer->isEnabled());
        // two bands with a gap, typed in the band window
        for (const auto& [de, a] : {std::pair{"0", "100"}, std::pair{"100,02", "200"}}) {
            inNext<TFrmCommissionBQEVar>([de = de, a = a](TFrmCommissionBQEVar* b) {
                EXPECT_TRUE(b->EdComVarDe->isEnabled());
                taper(b->EdComVarDe, QString::fromLatin1(de));
                taper(b->EdComVarA, QString::fromLatin1(a));
                taper(b->EdComVarValeur, QStringLiteral("1"));
                choisir(b->CbComVarUnite, QStringLiteral("En €uros"));
                b->BtnEnregistrer->click();
                EXPECT_FALSE(b->EdComVarDe->isEnabled()) << "saved: the bounds are its key";
                b->BtnFermer->click();
                EXPECT_FALSE(b->isVisible());
            });
            c->BtnCreer->click();
        }
        EXPECT_EQ(BasePaiements::nb("SELECT COUNT(*) FROM COMMISSION_BQE_VAR WHERE CODE = 'CB'"), 2);
        // leaving with the gap is refused, the window stays
        MessageSeam::clear();
        c->BtnFermer->click();
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::Erreur),
            QStringList{"Vous n'avez pas défini d'intervalle entre 100,01 € et 100,01 € Veuillez vérifier "
                        "votre saisie"});
        // the setting off: "Supprimer" deletes the current band without asking
        c->GrdComVar->setFocus();
        frm.Module()->QrCommissionBQEVar->Last();
        c->BtnSupprimer->click();
        EXPECT_EQ(BasePaiements::nb("SELECT COUNT(*) FROM COMMISSION_BQE_VAR WHERE CODE = 'CB'"), 1);
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::InfoAsk).isEmpty());
        // the expense type is required before the row is written
        MessageSeam::clear();
        c->BtnEnregistrer->click();
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).value(0), Obligatoire("Type de dépense"));
        choisir(c->CbTypeDepense, QStringLiteral("AVOIR - Remboursement d'avoir"));
        taper(c->EdComFixeMnt, QStringLiteral("0,35"));
        choisir(c->CbComFixeUnite, QStringLiteral("En €uros"));
        c->BtnEnregistrer->click();
        EXPECT_FALSE(c->isVisible());
    });
    frm.BtnCommission->click();
    EXPECT_EQ(ValeurSql("SELECT COMM_FIXE || COMM_FIXE_UNITE || COMM_VARIABLE || TYPE_DEPENSE_COMM FROM "
                        "COMMISSION_BQE WHERE CODE = 'CB'")
                  .toString(),
              "TMTAVOIR");
}

TEST(FenetresPaiements, BankNamesAddedAndTheNameOfAPostKept) {
    Fenetres t;
    Fenetres::poste("BQ1");
    ExecuterSql("INSERT INTO LISTE_BANQUE (BANQUE) VALUES ('BNP')");
    TFrmListeBanque frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), "Liste des banques");
    EXPECT_FALSE(frm.BtnModifier->isVisible()) << "a name is never modified";
    inNext<TFrmAjoutModListeBanque>([](TFrmAjoutModListeBanque* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Ajout d'une banque");
        taper(dlg->EdBanque, QStringLiteral(" BNP "));
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Cette banque saisie existe déjà, veuillez vérifier votre saisie"});
        taper(dlg->EdBanque, QStringLiteral("Crédit Agricole"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnCreer->click();
    EXPECT_EQ(frm.Module()->Tbl->FieldByName("BANQUE").AsString(), "Crédit Agricole");
    ASSERT_TRUE(frm.Module()->Tbl->Locate("BANQUE", "BNP"));
    MessageSeam::clear();
    frm.BtnSupprimer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Cette banque est utilisé dans l'application, <B>suppression impossible</B>"});
    EXPECT_EQ(BasePaiements::nb("SELECT COUNT(*) FROM LISTE_BANQUE"), 2);
}

TEST(FenetresPaiements, APostCardTheDefaultFlagAndEscape) {
    Fenetres t;
    Fenetres::poste("A", "T");
    ParamEnt->SetBanqueDefaut(QStringLiteral("A"));
    ExecuterSql("INSERT INTO LISTE_BANQUE (BANQUE) VALUES ('La Poste')");
    TFrmBanque frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), "Postes de trésorerie / banques");
    inNext<TFrmAjoutModBanque>([](TFrmAjoutModBanque* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Banque");
        EXPECT_TRUE(dlg->EdRbaNom->isEnabled());
        EXPECT_EQ(tabOrder(dlg->EdRbaNom, 6), QStringList({"EdRbaNom", "EdRbaLib", "ChkRbaDefaut", "CbBanque",
                                                           "BtnAjoutBanque", "EdRbaBanque"}));
        taper(dlg->EdRbaNom, QStringLiteral("CCP"));
        taper(dlg->EdRbaLib, QStringLiteral("Compte postal"));
        choisir(dlg->CbBanque, QStringLiteral("La Poste"));
        dlg->ChkRbaDefaut->click();
        taper(dlg->EdPrefTel, QStringLiteral("+33"));
        taper(dlg->EdTel, QStringLiteral("612345678"));
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->focusWidget(), dlg->EdTel);
        taper(dlg->EdTel, QStringLiteral("145678912"));
        taper(dlg->EdSoldeInitial, QStringLiteral("-12,5"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnCreer->click();
    EXPECT_EQ(ValeurSql("SELECT LIST(RBA_NOM) FROM BANQUE WHERE RBA_DEFAUT = 'T'").toString(), "CCP");
    EXPECT_EQ(ParamEnt->BanqueDefaut(), "CCP");
    EXPECT_EQ(ValeurSql("SELECT SOLDE_INITIAL FROM BANQUE WHERE RBA_NOM = 'CCP'").toDouble(), -12.5);

    // modified: the code is locked; Escape drops the change
    ASSERT_TRUE(frm.Module()->TblBanque->Locate("RBA_NOM", "A"));
    inNext<TFrmAjoutModBanque>([](TFrmAjoutModBanque* dlg) {
        EXPECT_FALSE(dlg->EdRbaNom->isEnabled());
        taper(dlg->EdRbaLib, QStringLiteral("Changé"));
        QTest::keyClick(dlg->EdRbaLib, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnModifier->click();
    EXPECT_EQ(ValeurSql("SELECT RBA_LIB FROM BANQUE WHERE RBA_NOM = 'A'").toString(), "Compte A");
}

TEST(FenetresPaiements, TheAccountPickersGiveTheChosenPostOrNothing) {
    Fenetres t;
    Fenetres::poste("A");
    Fenetres::poste("B");
    InstallerFenetresPaiements();
    inNext<TFrmSelBanque>([](TFrmSelBanque* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Liste des comptes bancaires");
        QTest::keyClick(dlg->DbgExercice, Qt::Key_Escape);
    });
    EXPECT_EQ(ServicesBanques().SelectBanque(), std::nullopt);
    inNext<TFrmSelBanque>([](TFrmSelBanque* dlg) {
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        dlg->Navigation.last->click();
        dlg->DbgExercice->setFocus();
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(ServicesBanques().SelectBanque(),
              (CompteBancaireRIB{"BNP", "30002", "00550", "0000157841Z", "25", "Agence B"}));
    inNext<TFrmSelBanqueIBAN>([](TFrmSelBanqueIBAN* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Sélection de la banque");
        dlg->BtnValider->click();
    });
    EXPECT_EQ(ServicesBanques().SelectBanqueIBAN(),
              (CompteBancaireIBAN{"BNP", "30002", "FR76IBANA", "BICA"}));
    InstallerServicesBanques(nullptr);
}

TEST(FenetresPaiements, ASlipNumberedAtOnceRefusedWithoutADateAndPrintedWithTheIbanLayout) {
    Fenetres t;
    Fenetres::poste("BQ1");
    ExecuterSql("INSERT INTO LISTE_BANQUE (BANQUE) VALUES ('LCL')");
    // An invoice of 160,00 paid 100,00 by cheque so far.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_VALIDE, DF_ANNULEE, CLI_RAISOC, DF_DATE, DF_MONTANT) "
        "VALUES ('FA-2024-0001', 'FA', 'T', 'F', 'Dupont SARL', '2024-05-02', 160)");
    ExecuterSql("INSERT INTO RECETTE (ID, ID_EXERCICE, ORDER_ID, DF_NUM, RC_MONTANT) VALUES (1, 1, 0, "
                "'FA-2024-0001', 100)");
    TFrmBordereau frm;
    frm.show();
    const QString avant = ContenuTables({QStringLiteral("BORDEREAU")});
    inNext<TFrmBordereauDet>([](TFrmBordereauDet* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Borderau de remise de chèques");
        EXPECT_EQ(dlg->DbId->text(), "1") << "numbered at once";
        EXPECT_EQ(dlg->focusWidget(), dlg->DtpDateRemise);
        dlg->BtnEnregistrer->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"La date de remise du bordereau est obligatoire"});
        QTest::keyClick(dlg->DtpDateRemise, Qt::Key_Escape);
    });
    frm.BtnCreer->click();
    EXPECT_EQ(ContenuTables({QStringLiteral("BORDEREAU")}), avant) << "cancelled: nothing written";

    inNext<TFrmBordereauDet>([&frm](TFrmBordereauDet* dlg) {
        taper(dlg->DtpDateRemise, QStringLiteral("03/06/2024"));
        choisir(dlg->CbPoste, QStringLiteral("BQ1"));
        EXPECT_EQ(dlg->DbRbaIban->text(), "FR76IBANBQ1") << "the post's details before any save";
        choisir(dlg->Lignes[0].banque, QStringLiteral("LCL"));
        taper(dlg->Lignes[0].emetteur, QStringLiteral("Martin"));
        taper(dlg->Lignes[0].montant, QStringLiteral("50,5"));
        // the invoice picker of line 5
        inNext<TFrmAideFactBordereau>([](TFrmAideFactBordereau* aide) {
            EXPECT_EQ(aide->windowTitle(), "Sélection de la facture");
            taper(aide->EdRechClient, QStringLiteral("dupont"));
            EXPECT_TRUE(aide->BtnValider->isEnabled());
            aide->BtnValider->click();
        });
        dlg->Lignes[4].aide->click();
        EXPECT_EQ(dlg->Lignes[4].facture->text(), "FA-2024-0001");
        EXPECT_EQ(dlg->Lignes[4].emetteur->text(), "Dupont SARL");
        EXPECT_EQ(dlg->Lignes[4].montant->text(), "100,00") << "what the invoice received";
        EXPECT_EQ(dlg->DbNbrCheque->text(), "2") << "a cheque whose bank is not chosen yet counts";
        EXPECT_EQ(dlg->DbMntRemise->text(), "150,50");
        dlg->RgImpRibIban->Item(1)->click();
        bool iban = false;
        inNext<rpt::PreviewWindow>(
            [&iban](rpt::PreviewWindow* apercu) { iban = apercu->preview()->pageCount() == 1; });
        dlg->BtnImprimer->click();
        EXPECT_TRUE(iban);
        EXPECT_EQ(frm.Module()->CdsBordereau->FieldByName("NBR_CHEQUE").AsInteger(), 2)
            << "on the printed slip";
        MessageSeam::clear();
        dlg->BtnFermer->click();
        EXPECT_TRUE(MessageSeam::shown().isEmpty()) << "saved: nothing to ask";
    });
    frm.BtnCreer->click();
    EXPECT_EQ(ValeurSql("SELECT RBA_CODE || '|' || BQE_1 || '|' || CAST(MNT_5 AS INTEGER) || '|' || "
                        "IMP_RIB_IBAN FROM BORDEREAU WHERE "
                        "ID = 1")
                  .toString(),
              "BQ1|LCL|100|1")
        << "\"Imprimer\" saved the slip first";
    EXPECT_EQ(frm.Module()->TblBordereau->FieldByName("NBR_CHEQUE").AsInteger(), 2) << "the list's count";

    // Escape with a change not saved asks first: "Non" lets it go, "Oui" saves it.
    const auto montant1 = [] { return ValeurSql("SELECT MNT_1 FROM BORDEREAU WHERE ID = 1").toDouble(); };
    for (const bool oui : {false, true}) {
        inNext<TFrmBordereauDet>([oui](TFrmBordereauDet* dlg) {
            taper(dlg->Lignes[0].montant, QStringLiteral("60"));
            MessageSeam::clear();
            MessageSeam::queueAnswer(oui);
            QTest::keyClick(dlg->Lignes[0].montant, Qt::Key_Escape);
            ASSERT_EQ(MessageSeam::shown().size(), 1);
            EXPECT_EQ(MessageSeam::shown().at(0).text, "Attention, des modifications sont en cours");
            EXPECT_EQ(MessageSeam::shown().at(0).question, "Voulez-vous les enregistrer avant de quitter ?");
            EXPECT_FALSE(dlg->isVisible());
        });
        frm.BtnModifier->click();
        EXPECT_DOUBLE_EQ(montant1(), oui ? 60 : 50.5);
    }
}

TEST(FenetresPaiements, ATransferOfTheYearAndOnlyItsNatureOnceSaved) {
    Fenetres t;
    Fenetres::poste("A");
    Fenetres::poste("B");
    ExecuterSql(
        "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE) VALUES (7, '2024-01-01', '2024-12-31', "
        "'F')");
    ScopedMember exercice(WExercice, 7);
    ScopedMember debut(WDtDebEx, QDate(2024, 1, 1));
    ScopedMember fin(WDtFinEx, QDate(2024, 12, 31));
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2024, 6, 12), QTime(9, 0), Qt::UTC));
    TFrmLstVirement frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), "Liste des virements entre vos comptes");
    inNext<TFrmVirement>([](TFrmVirement* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Virement");
        EXPECT_EQ(tabOrder(dlg->DtpDateVir, 5),
                  QStringList({"DtpDateVir", "CbCompteDeb", "CbCompteCred", "EdMontant", "EdNature"}));
        EXPECT_EQ(dlg->DtpDateVir->text(), "12/06/2024");
        taper(dlg->DtpDateVir, QStringLiteral("01/01/2025"));
        choisir(dlg->CbCompteDeb, QStringLiteral("A"));
        choisir(dlg->CbCompteCred, QStringLiteral("A"));
        taper(dlg->EdNature, QStringLiteral("Épargne"));
        dlg->BtnEnregistrer->click();
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::Erreur),
            QStringList{"La date du virement doit être comprise dans la période de l'exercice comptable"});
        taper(dlg->DtpDateVir, QStringLiteral("31/12/2024"));
        MessageSeam::clear();
        dlg->BtnEnregistrer->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Le compte débiteur et le compte créditeur doivent être différents"});
        choisir(dlg->CbCompteCred, QStringLiteral("B"));
        EXPECT_EQ(dlg->LblCompteCredLib->text(), "Compte B");
        MessageSeam::clear();
        dlg->BtnEnregistrer->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{Obligatoire("Montant du virement")});
        taper(dlg->EdMontant, QStringLiteral("200"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnCreer->click();
    EXPECT_EQ(BasePaiements::nb("SELECT COUNT(*) FROM VIREMENT WHERE ID_EXERCICE = 7"), 1);

    inNext<TFrmVirement>([](TFrmVirement* dlg) {
        EXPECT_FALSE(dlg->DtpDateVir->isEnabled());
        EXPECT_FALSE(dlg->CbCompteDeb->isEnabled());
        EXPECT_FALSE(dlg->CbCompteCred->isEnabled());
        EXPECT_FALSE(dlg->EdMontant->isEnabled());
        EXPECT_EQ(dlg->focusWidget(), dlg->EdNature);
        taper(dlg->EdNature, QStringLiteral("Épargne de précaution"));
        dlg->BtnEnregistrer->click();
    });
    frm.BtnModifier->click();
    EXPECT_EQ(ValeurSql("SELECT VIR_NATURE || '|' || CAST(VIR_MONTANT AS INTEGER) || '|' || CAST(DATE_VIR AS "
                        "DATE) FROM VIREMENT")
                  .toString(),
              "Épargne de précaution|200|2024-12-31");
}
