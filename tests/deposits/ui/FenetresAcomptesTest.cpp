#include "deposits/ui/FenetresAcomptes.h"
#include "common/core/ServicesReglements.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "deposits/core/AcomptesFixture.h"
#include "deposits/ui/FAjoutModFacture_AC.h"
#include "deposits/ui/FConfCorrection.h"
#include "deposits/ui/FEncaisAC.h"
#include "deposits/ui/FFactures_AC.h"
#include "deposits/ui/FSelAcompte.h"
#include "payments/ui/FenetresPaiements.h"
#include "platform/data/DataSource.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAjoutModFactures_Light.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString valeur(const char* sql) {
    return ValeurSql(QString::fromUtf8(sql)).toString();
}

// The deposits of FA1 (1000, validated) in every state, the windows installed as the program
// installs them.
struct FenetresAcomptes : Acomptes {
    FenetresAcomptes() {
        InstallerFenetresPaiements();
        InstallerFenetresAcomptes();
        document("FA1", {{1000}});
        acompte("AC-1", "FA1", 100);                          // draft
        acompte("AC-2", "FA1", 200, "T");                     // validated
        acompte("AC-3", "FA1", 300, "T", "T");                // paid
        acompte("AC-4", "NUM_TEMPO", 40, "T", "F", "F", "M"); // stand-alone
        ExecuterSql("EXECUTE PROCEDURE MAJ_ACOMPTE_FACTURE('FA1')");
    }
    ~FenetresAcomptes() {
        InstallerServicesReglements(nullptr);
        DialoguesEditeurFacture().AcomptesClient = nullptr;
    }
};

} // namespace

TEST(FrmFactures_AC, TheButtonsFollowTheCurrentDeposit) {
    FenetresAcomptes f;
    TFrmFactures_AC w;
    Pilote p{&w};
    p.montrer();
    ASSERT_EQ(w.Module().TblFactureAC->RecordCount(), 4);
    const auto sur = [&](const char* num) {
        ASSERT_TRUE(w.Module().TblFactureAC->Locate(QStringLiteral("DF_NUM"), QString::fromLatin1(num)));
        w.MajBoutons();
    };
    sur("AC-1");
    EXPECT_TRUE(w.BtnConfirmer->isEnabled());
    EXPECT_TRUE(w.BtnModifier->isVisible());
    EXPECT_FALSE(w.BtnVisualiser->isVisible());
    EXPECT_FALSE(w.BtnAvoir->isEnabled());
    EXPECT_TRUE(w.BtnEncaisser->isEnabled()); // the cash-in dialog is installed
    sur("AC-2");
    EXPECT_FALSE(w.BtnConfirmer->isEnabled());
    EXPECT_TRUE(w.BtnCorriger->isEnabled());
    EXPECT_TRUE(w.BtnVisualiser->isVisible());
    EXPECT_TRUE(w.BtnAvoir->isEnabled());
    sur("AC-3");
    EXPECT_FALSE(w.BtnEncaisser->isEnabled());
    EXPECT_FALSE(w.BtnSupprimer->isEnabled());
    // No deposit layout registered here: printing stays off.
    EXPECT_FALSE(w.BtnImprimer->isEnabled());
    // The search by client code alone.
    p.taper("EdRechClient", QStringLiteral("cl9"));
    w.FiltrerAcomptes();
    EXPECT_TRUE(w.Module().TblFactureAC->IsEmpty());
    EXPECT_FALSE(w.BtnModifier->isEnabled());
    EXPECT_FALSE(w.BtnImprimer->isEnabled());
}

// "Corriger la facture" on a validated deposit whose invoice has a payment asks first: "Annuler",
// Escape and the window's close keep the deposit and the payment as they were; "Corriger" releases
// the payment and puts the deposit back to a draft.
TEST(FrmFactures_AC, CorrectingADepositWhoseInvoiceIsPaidAsksFirst) {
    FenetresAcomptes f;
    Reglements::recu(8, "FA1", 200, "FA");
    TFrmFactures_AC w;
    Pilote p{&w};
    p.montrer();
    const auto etat = [] {
        return valeur("SELECT DF_VALIDE FROM FACTACT WHERE DF_NUM = 'AC-2'") + '|' +
               valeur("SELECT LIST(DF_NUM, ',') FROM (SELECT DF_NUM FROM RECETTE WHERE ID = 8)");
    };
    const QString avant = etat();
    ASSERT_EQ(avant, "T|FA1");
    enum class Reponse { Annuler, Echap, Fermer, Corriger };
    for (const Reponse r : {Reponse::Annuler, Reponse::Echap, Reponse::Fermer, Reponse::Corriger}) {
        SCOPED_TRACE(static_cast<int>(r));
        ASSERT_TRUE(w.Module().TblFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-2")));
        w.MajBoutons();
        ASSERT_TRUE(w.BtnCorriger->isEnabled());
        bool vue = false;
        inNextModal([&](QWidget* d) {
            auto* c = qobject_cast<TFrmConfCorrection*>(d);
            ASSERT_NE(c, nullptr);
            vue = true;
            EXPECT_EQ(c->windowTitle(), "Confirmation");
            EXPECT_EQ(c->BtnCorriger->toolTip(), "Cliquer sur ce bouton pour corriger la saisie");
            EXPECT_EQ(c->focusWidget(), c->BtnAnnuler);
            switch (r) {
            case Reponse::Annuler:
                c->BtnAnnuler->click();
                break;
            case Reponse::Echap:
                QTest::keyClick(c, Qt::Key_Escape);
                break;
            case Reponse::Fermer:
                c->close();
                break;
            case Reponse::Corriger:
                c->BtnCorriger->click();
                break;
            }
        });
        MessageSeam::clear();
        p.clic("BtnCorriger");
        EXPECT_TRUE(vue);
        if (r != Reponse::Corriger) {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
                      QStringList{"La correction de la facture d'acompte a été abandonnée"});
            EXPECT_EQ(etat(), avant);
        }
    }
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Info),
        QStringList{"Le(s) règlement(s) affecté(s) à cette facture d'acompte et de la facture associée ont "
                    "été désaffectés"});
    EXPECT_EQ(etat(), "F|TEMPO");
}

TEST(FrmFactures_AC, ValidatingAndDeletingWriteAtOnce) {
    FenetresAcomptes f;
    TFrmFactures_AC w;
    Pilote p{&w};
    p.montrer();
    ASSERT_TRUE(w.Module().TblFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-1")));
    w.MajBoutons();
    p.clic("BtnConfirmer");
    EXPECT_EQ(valeur("SELECT DF_VALIDE FROM FACTACT WHERE DF_NUM = 'AC-1'"), "T");
    // A validated deposit is not deleted.
    MessageSeam::clear();
    p.clic("BtnSupprimer");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Vous ne pouvez pas supprimer un acompte validé")});

    // A draft is cancelled by a credit note, its row kept; the invoice's sum follows.
    Acomptes::acompte("AC-5", "FA1", 50);
    ExecuterSql("EXECUTE PROCEDURE MAJ_ACOMPTE_FACTURE('FA1')");
    w.FiltrerAcomptes(QStringLiteral("AC-5"));
    MessageSeam::clear();
    MessageSeam::queueAnswer(true); // "Etes-vous certain de vouloir annuler cet acompte ?"
    MessageSeam::queueAnswer(true); // the cancellation credit note
    p.clic("BtnSupprimer");
    EXPECT_EQ(valeur("SELECT DF_ANNULEE || DF_AC_AV_ASS FROM FACTACT WHERE DF_NUM = 'AC-5'"), "TAA-00001");
    EXPECT_EQ(valeur("SELECT CAST(DF_ACOMPTE AS INTEGER) FROM FACTDEV WHERE DF_NUM = 'FA1'"), "600");
    EXPECT_EQ(w.Module().TblFactureAC->FieldByName(QStringLiteral("DF_NUM")).AsString(), "AC-5");
}

// A deposit of a draft invoice is validated with its invoice: declined, it stays a draft, and
// the next deposit validated in the same window validates that one alone.
TEST(FrmFactures_AC, ADeclinedValidationIsNotCarriedToTheNextOne) {
    FenetresAcomptes f;
    Acomptes::document("FA2", {{500}});
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'F', DF_DATE_ECHEANCE = '2024-03-31' WHERE DF_NUM = 'FA2'");
    Acomptes::acompte("AC-6", "FA2", 60);
    Acomptes::acompte("AC-7", "FA2", 70);
    TFrmFactures_AC w;
    Pilote p{&w};
    p.montrer();
    const auto valider = [&](const char* num, bool oui) {
        w.FiltrerAcomptes(QString::fromLatin1(num));
        w.MajBoutons();
        MessageSeam::clear();
        MessageSeam::queueAnswer(true); // "Souhaitez-vous la valider ?"
        MessageSeam::queueAnswer(oui);  // "Confirmez-vous la validation ?"
        p.clic("BtnConfirmer");
    };
    valider("AC-6", false);
    EXPECT_EQ(valeur("SELECT DF_VALIDE FROM FACTACT WHERE DF_NUM = 'AC-6'"), "F");
    valider("AC-7", true);
    EXPECT_EQ(valeur("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = 'FA2'"), "T");
    EXPECT_EQ(valeur("SELECT DF_VALIDE FROM FACTACT WHERE DF_NUM = 'AC-7'"), "T");
    EXPECT_EQ(valeur("SELECT DF_VALIDE FROM FACTACT WHERE DF_NUM = 'AC-6'"), "F");
}

TEST(FrmFactures_AC, AnAttachedDepositNeedsAnOpenInvoice) {
    FenetresAcomptes f;
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T'");
    TFrmFactures_AC w;
    Pilote p{&w};
    p.montrer();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true); // attached to an invoice
    w.ActCreerExecute();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{
                  QStringLiteral("La saisie d'un nouvel acompte est impossible, aucune facture permettant de "
                                 "réaliser un acompte n'existe")});
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM FACTACT"), 4);
}

TEST(FrmAjoutModFacture_AC, ACreditedOrPaidDepositIsOnlyShown) {
    FenetresAcomptes f;
    ExecuterSql("UPDATE FACTACT SET DF_AC_AV_ASS = 'AA-7', DF_ANNULEE = 'T' WHERE DF_NUM = 'AC-2'");
    TMdFactures_AC md;
    TMdFactures ventes;
    ASSERT_TRUE(md.OuvrirAcompte(QStringLiteral("AC-2")));
    {
        TFrmAjoutModFacture_AC w(md, ventes, {OrigineAcompte::Liste, true});
        EXPECT_EQ(w.LblAnnulation->text(), "ACOMPTE ANNULE, AVOIR N° : AA-7");
        EXPECT_FALSE(w.EdAcompte->isEnabled());
        EXPECT_FALSE(w.EdBanque->isEnabled());
        EXPECT_TRUE(w.BtnEnregistrer->isHidden());
    }
    // A paid deposit from the invoice's deposits: read-only, no cash-in.
    ASSERT_TRUE(md.OuvrirAcompte(QStringLiteral("AC-3")));
    {
        TFrmAjoutModFacture_AC w(md, ventes, {OrigineAcompte::Facture, true});
        EXPECT_FALSE(w.EdAcompte->isEnabled());
        EXPECT_TRUE(w.BtnEnregistrer->isHidden());
        EXPECT_TRUE(w.BtnEncaisser->isHidden());
    }
    // An unpaid validated one viewed from the list: mode and bank still change, it can be cashed.
    ASSERT_TRUE(md.OuvrirAcompte(QStringLiteral("AC-1")));
    ExecuterSql("UPDATE FACTACT SET DF_VALIDE = 'T' WHERE DF_NUM = 'AC-1'");
    ASSERT_TRUE(md.OuvrirAcompte(QStringLiteral("AC-1")));
    {
        TFrmAjoutModFacture_AC w(md, ventes, {OrigineAcompte::Liste, true});
        EXPECT_FALSE(w.EdAcompte->isEnabled());
        EXPECT_TRUE(w.EdModePaiement->isEnabled());
        EXPECT_FALSE(w.BtnEncaisser->isHidden());
        EXPECT_FALSE(w.LblAnnulation->isVisible());
    }
}

TEST(FrmAjoutModFacture_AC, SavingAnAttachedDepositSetsTheInvoicesSum) {
    FenetresAcomptes f;
    TMdFactures_AC md;
    TMdFactures ventes;
    ASSERT_TRUE(md.OuvrirAcompte(QStringLiteral("AC-1")));
    TFrmAjoutModFacture_AC w(md, ventes, {OrigineAcompte::Liste, false});
    Pilote p{&w};
    p.montrer();
    p.taper("EdAcompte", QStringLiteral("150"));
    p.quitter("EdAcompte");
    p.clic("BtnEnregistrer");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // 150 + 200 + 300: every deposit of the invoice, not only the one saved.
    EXPECT_EQ(valeur("SELECT CAST(DF_ACOMPTE AS INTEGER) FROM FACTDEV WHERE DF_NUM = 'FA1'"), "650");
}

TEST(FrmSelAcompte, AttachAndDetachAStandAloneDepositKeepTheInvoiceInStep) {
    FenetresAcomptes f;
    TMdFactures ventes;
    OuvrirFactureModule(ventes, QStringLiteral("FA1"));
    TMdFactures_AC md;
    md.OuvrirAcomptesFacture(QStringLiteral("CL001"), QStringLiteral("FA1"), true);
    TFrmSelAcompte w(md, ventes);
    Pilote p{&w};
    p.montrer();
    EXPECT_EQ(md.QrFactureAC->RecordCount(), 4);
    // A deposit made attached moves neither way.
    ASSERT_TRUE(md.QrFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-1")));
    EXPECT_FALSE(w.BtnLierFacture->isEnabled());
    EXPECT_FALSE(w.BtnDetacher->isEnabled());
    ASSERT_TRUE(md.QrFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-4")));
    EXPECT_TRUE(w.BtnLierFacture->isEnabled());
    EXPECT_FALSE(w.BtnDetacher->isEnabled());
    MessageSeam::queueAnswer(true);
    p.clic("BtnLierFacture");
    EXPECT_EQ(valeur("SELECT DF_FACT_ASS FROM FACTACT WHERE DF_NUM = 'AC-4'"), "FA1");
    EXPECT_DOUBLE_EQ(ventes.TblFactures().FieldByName(QStringLiteral("DF_ACOMPTE")).AsFloat(), 640);
    // Stored with the attachment, in its transaction: an invoice then left unsaved still counts
    // the deposit it holds.
    EXPECT_EQ(valeur("SELECT CAST(DF_ACOMPTE AS INTEGER) FROM FACTDEV WHERE DF_NUM = 'FA1'"), "640");
    EXPECT_FALSE(w.BtnLierFacture->isEnabled());
    EXPECT_TRUE(w.BtnDetacher->isEnabled());
    MessageSeam::queueAnswer(false); // "no": nothing moves
    p.clic("BtnDetacher");
    EXPECT_EQ(valeur("SELECT DF_FACT_ASS FROM FACTACT WHERE DF_NUM = 'AC-4'"), "FA1");
    MessageSeam::queueAnswer(true);
    p.clic("BtnDetacher");
    EXPECT_EQ(valeur("SELECT DF_FACT_ASS FROM FACTACT WHERE DF_NUM = 'AC-4'"), "NUM_TEMPO");
    EXPECT_EQ(valeur("SELECT CAST(DF_ACOMPTE AS INTEGER) FROM FACTDEV WHERE DF_NUM = 'FA1'"), "600");
    EXPECT_DOUBLE_EQ(ventes.TblFactures().FieldByName(QStringLiteral("DF_ACOMPTE")).AsFloat(), 600);

    // A stand-alone deposit cancelled by its credit note is attached and detached without moving
    // the invoice's deposit, which it never made up: the amount stays the sum of what the invoice
    // holds.
    Acomptes::acompte("AC-5", "NUM_TEMPO", 30, "T", "F", "T", "M");
    ExecuterSql("UPDATE FACTACT SET DF_AC_AV_ASS = 'AA-1' WHERE DF_NUM = 'AC-5'");
    md.OuvrirAcomptesFacture(QStringLiteral("CL001"), QStringLiteral("FA1"), true);
    ASSERT_TRUE(md.QrFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-5")));
    for (const char* bouton : {"BtnLierFacture", "BtnDetacher"}) {
        SCOPED_TRACE(bouton);
        MessageSeam::queueAnswer(true);
        p.clic(bouton);
        EXPECT_EQ(valeur("SELECT CAST(DF_ACOMPTE AS INTEGER) FROM FACTDEV WHERE DF_NUM = 'FA1'"), "600");
        EXPECT_DOUBLE_EQ(ventes.TblFactures().FieldByName(QStringLiteral("DF_ACOMPTE")).AsFloat(), 600);
    }
    EXPECT_EQ(valeur("SELECT DF_FACT_ASS FROM FACTACT WHERE DF_NUM = 'AC-5'"), "NUM_TEMPO");
}

TEST(FrmImpAcompte, ListsOnlyTheInvoicesDeposits) {
    FenetresAcomptes f;
    TMdFactures ventes;
    OuvrirFactureModule(ventes, QStringLiteral("FA1"));
    TMdFactures_AC md;
    md.OuvrirAcomptesFacture(QStringLiteral("CL001"), QStringLiteral("FA1"), false);
    TFrmImpAcompte w(md, ventes);
    EXPECT_EQ(md.QrFactureAC->RecordCount(), 3);
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("BtnLierFacture")), nullptr);
    EXPECT_FALSE(w.BtnImprimer->isEnabled());
    EXPECT_EQ(w.DbgAcompte->model()->headerData(2, Qt::Horizontal).toString(), "Rattaché à la facture N° :");
}

// Both windows print or preview the current deposit through its print choice, which sends no mail.
TEST(FrmImpAcompte, ThePrintChoiceOfTheCurrentDepositSendsNoMail) {
    FenetresAcomptes f;
    TMdFactures ventes;
    OuvrirFactureModule(ventes, QStringLiteral("FA1"));
    std::vector<TDocumentApercu> demandes;
    TSortiesDocument sorties;
    sorties.Choix = [&demandes](QWidget*, const TDocumentApercu& d) { demandes.push_back(d); };
    EnregistrerSortiesDocument(QStringLiteral("AC"), sorties);
    const auto imprimer = [&demandes](TMdFactures_AC& md, QPushButton* bouton) {
        ASSERT_TRUE(bouton->isEnabled());
        const QString numero = md.QrFactureAC->FieldByName(QStringLiteral("DF_NUM")).AsString();
        demandes.clear();
        bouton->click();
        ASSERT_EQ(demandes.size(), 1u);
        EXPECT_EQ(demandes[0].DfNum, numero);
        EXPECT_EQ(demandes[0].DfType, "AC");
        EXPECT_TRUE(demandes[0].SansMail);
    };
    {
        TMdFactures_AC md;
        md.OuvrirAcomptesFacture(QStringLiteral("CL001"), QStringLiteral("FA1"), false);
        TFrmImpAcompte w(md, ventes);
        imprimer(md, w.BtnImprimer);
    }
    {
        TMdFactures_AC md;
        md.OuvrirAcomptesFacture(QStringLiteral("CL001"), QStringLiteral("FA1"), true);
        TFrmSelAcompte w(md, ventes);
        imprimer(md, w.BtnImprimer);
    }
    EnregistrerSortiesDocument(QStringLiteral("AC"), {});
}

TEST(FrmEncaisAC, TheWindowCashesTheDepositAndCancelLeavesNothing) {
    FenetresAcomptes f;
    f.recetteAcompte("AC-2", "FA1", 200, 1000);
    inNextModal([](QWidget* w) {
        Pilote p{w};
        p.taper("EdRcMontant", QStringLiteral("180"));
        p.quitter("EdRcMontant");
        p.clic("BtnEnregistrer");
    });
    EXPECT_DOUBLE_EQ(ServicesReglements().EncaisserAcompte(true), 180);
    EXPECT_EQ(valeur("SELECT CAST(DF_MONTANT AS INTEGER) || DF_REGLEE FROM FACTACT WHERE DF_NUM = 'AC-2'"),
              "180T");
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM RECETTE"), 1);

    f.recetteAcompte("AC-1", "FA1", 100, 1000);
    MessageSeam::queueAnswer(true); // "Etes-vous certain de vouloir annuler l'encaissement de l'acompte ?"
    inNextModal([](QWidget* w) { Pilote{w}.clic("BtnAnnuler"); });
    EXPECT_DOUBLE_EQ(ServicesReglements().EncaisserAcompte(true), 0);
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM RECETTE"), 1);
    EXPECT_EQ(valeur("SELECT DF_REGLEE FROM FACTACT WHERE DF_NUM = 'AC-1'"), "F");
}

// Cashed from the deposits' list, a deposit shows what is left to pay on its invoice and what the
// invoice received besides its deposits, as when cashed from the invoice.
TEST(FrmEncaisAC, FromTheDepositsListTheInvoicesRestIsShown) {
    FenetresAcomptes f;
    ScopedMember<QString> liste{WTypeDoc, QStringLiteral("AC")}; // as the main menu opens the list
    Reglements::recu(1, "FA1", 150);                             // a partial payment of the invoice
    // a paid deposit has its receipt
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, TYPE_DF, RC_CLI_CODE, RC_MONTANT, RC_PAIEMENT, "
        "RC_DATE, RBA_NOM, RC_TYP_REC, DF_NUM) VALUES (1, 2, 1, 'AC', 'CL001', 300, 'CHQ', "
        "'2024-03-06', 'BQ1', 'RECETTE', 'AC-3')");
    TFrmFactures_AC w;
    Pilote p{&w};
    p.montrer();
    ASSERT_TRUE(w.Module().TblFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-2")));
    w.MajBoutons();
    QMap<QString, QString> vus;
    inNextModal([&vus](QWidget* e) {
        Pilote q{e};
        for (const char* n :
             {"LblMntFacture", "LblMntAcompte", "LblAcompteRegle", "LblPaiementPartiel", "LblReste"})
            vus.insert(QString::fromLatin1(n), q.w<QLabel>(n)->text());
        static_cast<QDialog*>(e)->reject();
    });
    MessageSeam::queueAnswer(true); // cancel the cash-in
    p.clic("BtnEncaisser");
    EXPECT_EQ(vus, (QMap<QString, QString>{{"LblMntFacture", "1 000,00"},
                                           {"LblMntAcompte", "600,00"}, // the deposits asked on the invoice
                                           {"LblAcompteRegle", "300,00"},
                                           {"LblPaiementPartiel", "150,00"},
                                           {"LblReste", "550,00"}}));
}

TEST(FenetresAcomptes, TheSalesEditorsButtonOpensTheInvoicesDeposits) {
    FenetresAcomptes f;
    ExecuterSql("UPDATE FACTDEV SET COD_CIV = 'M', DF_VALIDE = 'F', DF_DATE_ECHEANCE = '2024-03-31' WHERE "
                "DF_NUM = 'FA1'");
    TMdFactures ventes;
    OuvrirFactureModule(ventes, QStringLiteral("FA1"));
    ventes.ModifierDocument();
    TFrmAjoutModFactures_Light w(ventes);
    Pilote p{&w};
    p.montrer();
    ASSERT_TRUE(w.findChild<QPushButton*>(QStringLiteral("BtnFactAC"))->isEnabled());
    // The invoice being changed: saved first, or nothing opens.
    ventes.TblFactures().FieldByName(QStringLiteral("DF_REF")).SetValue(QStringLiteral("Chantier Nord"));
    const QStringList question{"Attention, la facture n'a pas été enregistré"};
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    p.clic("BtnFactAC");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), question);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{});
    EXPECT_NE(valeur("SELECT DF_REF FROM FACTDEV WHERE DF_NUM = 'FA1'"), "Chantier Nord");
    QStringList vus;
    inNextModal([&vus](QWidget* m) {
        auto* s = qobject_cast<TFrmSelAcompte*>(m);
        ASSERT_NE(s, nullptr) << m->metaObject()->className();
        for (int r = 0; r < s->DbgAcompte->model()->rowCount(); ++r)
            vus << s->DbgAcompte->model()->index(r, 1).data().toString();
        m->close();
    });
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    p.clic("BtnFactAC");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::InfoAsk).startsWith(question.front()));
    EXPECT_EQ(valeur("SELECT DF_REF FROM FACTDEV WHERE DF_NUM = 'FA1'"), "Chantier Nord") << "saved first";
    vus.sort();
    // The invoice's deposits and the client's stand-alone one, which can be attached from there.
    EXPECT_EQ(vus, QStringList({"AC-1", "AC-2", "AC-3", "AC-4"}));
    // Without the deposit windows the button stays disabled.
    DialoguesEditeurFacture().AcomptesClient = nullptr;
    TFrmAjoutModFactures_Light sans(ventes);
    Pilote{&sans}.montrer();
    EXPECT_FALSE(sans.findChild<QPushButton*>(QStringLiteral("BtnFactAC"))->isEnabled());
}

// An invoice with no deposit requested and none to attach: the button says so and opens nothing.
TEST(FenetresAcomptes, AnInvoiceWithoutAnyDepositIsToldSo) {
    FenetresAcomptes f;
    f.document("FA2", {{80}}, "FA", "T", "CL002");
    TMdFactures ventes;
    OuvrirFactureModule(ventes, QStringLiteral("FA2"));
    TFrmAjoutModFactures_Light w(ventes);
    Pilote p{&w};
    p.montrer();
    MessageSeam::clear();
    p.clic("BtnFactAC");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Aucun acompte n'a été saisi, vous ne pouvez pas éditer de facture d'acompte"});
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList{});
}
