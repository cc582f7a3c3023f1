#include "payments/ui/FEncaisFA.h"

#include "common/core/ServicesReglements.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/ReglementsFixture.h"
#include "payments/ui/FRgltAAffecter.h"
#include "payments/ui/FenetresPaiements.h"
#include "platform/ui/DatasetTableModel.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/MFactures.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ui/Entetes.h"
#include "support/ui/FocusChain.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// An invoice FA-2024-0001 of 120 for CL001 with its payment record prepared, the payment
// dialogs installed as the program installs them.
struct EcranPaiement : Reglements {
    EcranPaiement() {
        InstallerFenetresPaiements();
        document("FA-2024-0001", {{120}});
    }
    ~EcranPaiement() { InstallerServicesReglements(nullptr); }

    // The payment screen as the cash-in opens it, driven by `pilote`; the amount it returns.
    double encaisser(const std::function<void(Pilote&)>& pilote) {
        inNextModal([&](QWidget* w) {
            Pilote p{w};
            pilote(p);
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        });
        return ServicesReglements().EncaisserFacture(true);
    }
    static void montant(Pilote& p, const QString& texte) { p.taper("EdMontant", texte); }
    static double recus() { return reel(QStringLiteral("SELECT COALESCE(SUM(RC_MONTANT), 0) FROM RECETTE")); }
    static QString facture(const char* colonnes) {
        return texte(QStringLiteral("SELECT %1 FROM FACTDEV WHERE DF_NUM = 'FA-2024-0001'")
                         .arg(QString::fromLatin1(colonnes)));
    }
};

// The payment screen given its date, mode and post as the user picks them, then saved; a screen
// that stays open is a failure.
void enregistrerLEcran(Pilote& q, QWidget* w) {
    q.montrer();
    q.taper("EdDatePaiement", QStringLiteral("15032024"));
    q.quitter("EdDatePaiement");
    for (const auto& [nom, cle] : {std::pair{"EdModePaiement", "Chèque"}, std::pair{"EdBanque", "BQ1"}}) {
        auto* c = q.w<TSDBLookupComboBox>(nom);
        c->setFocus();
        c->setCurrentIndex(c->findText(QString::fromUtf8(cle)));
        emit c->activated(c->currentIndex()); // as a choice in the list
        q.quitter(nom);
    }
    q.clic("BtnEnregistrer");
    if (w->isVisible()) {
        ADD_FAILURE() << "the screen stayed: "
                      << shownTexts(MessageSeam::Kind::Erreur).join(QStringLiteral(" | ")).toStdString();
        static_cast<QDialog*>(w)->reject();
    }
}

// The list's "Encaisser" on FA-2024-0001, a payment of the whole or part ("Réglement global ou
// partiel"), the payment screen driven by `ecran`.
void encaisserDepuisLaListe(const std::function<void(Pilote&, QWidget*)>& ecran) {
    ScopedMember<QString> typeDoc{WTypeDoc, QStringLiteral("FA")};
    TMdFactures md;
    md.OuvrirListe(1, QStringLiteral("FA"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(md.TblFactures().Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-0001")));
    md.OuvrirOptionsEtTaxe();
    md.ChargerLignesDocument();
    ModalNomme etape1(QStringLiteral("FrmChoixEncais"), [](QWidget* w) {
        Pilote p{w};
        p.w<QCheckBox>("ChkReglement")->setChecked(true);
        p.clic("BtnValider");
    });
    ModalNomme fenetre(QStringLiteral("FrmEncaisFA"), [&ecran](QWidget* w) {
        Pilote q{w};
        ecran(q, w);
    });
    EXPECT_EQ(EncaisserFactureCourante(md), Encaissement::Traite);
    EXPECT_TRUE(etape1.vu());
    EXPECT_TRUE(fenetre.vu());
}

TEST(FrmChoixEncais, AChoiceIsRequired_TheDepositTickOffWithoutItsDialog) {
    Reglements r;
    TFrmChoixEncais f;
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Encaissement [Etape 1]"));
    EXPECT_FALSE(f.ChkAcompte->isEnabled());
    EXPECT_EQ(tabOrder(f.ChkReglement, 3), QStringList({"ChkReglement", "BtnValider", "BtnAnnuler"}));
    MessageSeam::clear();
    p.clic("BtnValider");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral(
                  "Vous devez au moins sélectionner un mode d'encaissement avant de pouvoir continuer")});
    EXPECT_TRUE(f.isVisible());
    f.ChkReglement->setChecked(true);
    f.ChkReglement->setFocus();
    p.touche(Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);

    inNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(ChoixEncaissement());
    inNextModal([](QWidget* w) {
        Pilote q{w};
        q.w<QCheckBox>("ChkReglement")->setChecked(true);
        q.clic("BtnValider");
    });
    const auto choix = ChoixEncaissement();
    ASSERT_TRUE(choix);
    EXPECT_TRUE(choix->reglement);
    EXPECT_FALSE(choix->acompte);
}

TEST(FrmEncaisFA, TheScreenShowsTheInvoiceAndGoesThroughItsFieldsInOrder) {
    EcranPaiement e;
    e.preparer("FA-2024-0001", 120, 120);
    e.encaisser([](Pilote& p) {
        EXPECT_EQ(p.fenetre->windowTitle(), QStringLiteral("Encaisser le paiement de la facture"));
        EXPECT_EQ(entetesCoupees(p.fenetre), QStringList{});
        EXPECT_EQ(p.w<QLabel>("LblReste")->text(), QStringLiteral("120,00"));
        EXPECT_EQ(p.w<QLabel>("LblClient")->text(), QStringLiteral("CL001 - Dupont et Fils"));
        EXPECT_EQ(p.w<TSDBLookupComboBox>("EdModePaiement")->currentText(), QStringLiteral("Chèque"));
        EXPECT_EQ(p.focus(), QStringLiteral("EdMontant"));
        EXPECT_EQ(
            tabOrder(p.w<QWidget>("EdDatePaiement"), 5),
            QStringList({"EdDatePaiement", "EdModePaiement", "EdBanque", "BtnAjoutBanque", "EdMontant"}));
        // no credit note: nothing to choose
        EXPECT_FALSE(p.w<QWidget>("GrdAvoir")->isEnabled());
        EXPECT_FALSE(p.w<QWidget>("BtnTous")->isEnabled());
        MessageSeam::queueAnswer(false);
        p.touche(Qt::Key_Escape);
        EXPECT_TRUE(p.fenetre->isVisible()) << "a cancel not confirmed stays";
        EXPECT_EQ(MessageSeam::shown().last().text,
                  QStringLiteral("Etes-vous certain de vouloir annuler l'encaissement de la facture ?"));
        MessageSeam::queueAnswer(true);
        p.clic("BtnAnnuler");
        EXPECT_FALSE(p.fenetre->isVisible());
    });
    EXPECT_EQ(EcranPaiement::recus(), 0);
}

TEST(FrmEncaisFA, EachAmountTypedAndGapAnsweredRecordsItsCase) {
    struct Cas {
        const char* nom;
        const char* tape;
        const char* dialogue; // the gap dialog and its button, or none
        const char* bouton;
        double rendu;
        const char* reglee;
        int avoirs;
    } table[] = {
        {"the rest", "120", nullptr, nullptr, 120, "T", 0},
        {"less, partial", "50", "FrmMessageRglt", "BtnPartiel", 50, "F", 0},
        {"less, discount", "100", "FrmMessageRglt", "BtnRemise", 100, "T", 0},
        {"less, corrected", "100", "FrmMessageRglt", "BtnCorriger", 0, "F", 0},
        {"more, credit note", "130", "FrmMessageRglt2", "BtnAvoir", 130, "T", 1},
        {"more, corrected", "130", "FrmMessageRglt2", "BtnCorriger", 0, "F", 0},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        EcranPaiement e;
        e.preparer("FA-2024-0001", 120, 120);
        QString titre;
        const double rendu = e.encaisser([&](Pilote& p) {
            EcranPaiement::montant(p, QString::fromLatin1(c.tape));
            if (c.dialogue)
                inNextModal([&](QWidget* d) {
                    EXPECT_EQ(d->objectName(), QString::fromLatin1(c.dialogue));
                    titre = d->windowTitle();
                    Pilote{d}.clic(c.bouton);
                });
            p.clic("BtnEnregistrer");
            if (c.rendu == 0) {
                EXPECT_TRUE(p.fenetre->isVisible());
                EXPECT_EQ(p.fenetre->focusWidget()->objectName(), QStringLiteral("EdMontant"));
            }
        });
        EXPECT_DOUBLE_EQ(rendu, c.rendu);
        EXPECT_DOUBLE_EQ(EcranPaiement::recus(), c.rendu);
        EXPECT_EQ(EcranPaiement::facture("DF_REGLEE"), QString::fromLatin1(c.reglee));
        EXPECT_EQ(EcranPaiement::nb("SELECT COUNT(*) FROM CLI_AVOIR"), c.avoirs);
        if (c.dialogue && QByteArray(c.dialogue) == "FrmMessageRglt") {
            EXPECT_EQ(titre, QStringLiteral("Information - Facture N°FA-2024-0001"));
        }
    }
}

TEST(FrmEncaisFA, TheEarlyPaymentDiscountIsOfferedOnlyByItsSetting) {
    Reglements r;
    for (bool escompte : {false, true}) {
        SCOPED_TRACE(escompte);
        ParamGene->SetEscompte(escompte);
        TFrmMessageRglt f(QStringLiteral("FA-1"));
        EXPECT_EQ(f.BtnEscompte->isEnabled(), escompte);
    }
}

TEST(FrmEncaisFA, CreditNotesTickedOneByOneOrAllDeductedFromTheRest) {
    EcranPaiement e;
    ExecuterSql("UPDATE FACTDEV SET AVOIR_DEVIS = 'T' WHERE DF_NUM = 'FA-2024-0001'");
    e.avoir("AV-0001", "FA-2023-0009", 30);
    e.avoir("AV-0002", "FA-2023-0010", 50);
    e.preparer("FA-2024-0001", 40, 120, -80);
    const double rendu = e.encaisser([](Pilote& p) {
        EXPECT_TRUE(p.w<QWidget>("GrdAvoir")->isEnabled());
        p.clic("BtnSelUn");
        EXPECT_EQ(p.w<QPushButton>("BtnTous")->text(), QStringLiteral("Tous"));
        p.clic("BtnTous");
        EXPECT_EQ(p.w<QPushButton>("BtnTous")->text(), QStringLiteral("Aucun"));
        p.clic("BtnTous");
        EXPECT_EQ(p.w<QPushButton>("BtnTous")->text(), QStringLiteral("Tous"));
        MessageSeam::clear();
        p.clic("BtnEnregistrer");
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QStringLiteral("Appliquer avoir(s)")));
        p.clic("BtnTous");
        EcranPaiement::montant(p, QStringLiteral("40"));
        p.clic("BtnEnregistrer");
    });
    EXPECT_DOUBLE_EQ(rendu, 40);
    EXPECT_EQ(EcranPaiement::facture("DF_REGLEE"), QStringLiteral("T"));
    EXPECT_EQ(
        EcranPaiement::texte(QStringLiteral("SELECT LIST(DF_RBT, '') FROM (SELECT DF_RBT FROM CLI_AVOIR "
                                            "ORDER BY DF_AVOIR)")),
        QStringLiteral("TT"));
}

TEST(FrmEncaisFA, TheListsCashInPaysTheInvoiceEndToEnd) {
    EcranPaiement e;
    encaisserDepuisLaListe([](Pilote& q, QWidget* w) {
        EXPECT_EQ(q.w<QLabel>("LblReste")->text(), QStringLiteral("120,00"));
        // the date is not set by itself unless the settings ask for today
        enregistrerLEcran(q, w);
    });
    EXPECT_DOUBLE_EQ(EcranPaiement::recus(), 120);
    EXPECT_EQ(EcranPaiement::facture("DF_REGLEE || DF_VALIDE"), QStringLiteral("TT"));
    EXPECT_TRUE(AppContext.principale.WMajTdB);
}

// An invoice of 245,83 applying the client's 774,53 of credit: the cash-in offers nothing to pay,
// the credit notes settle it and 528,70 stays the client's.
TEST(FrmEncaisFA, TheClientsCreditSettlesTheInvoiceAndTheRestStaysTheClients) {
    Reglements r;
    InstallerFenetresPaiements();
    Reglements::document("FA-2024-0001", {{245.83}}, "FA", "T");
    Reglements::avoir("AV-0001", "FA-2023-0009", 500);
    Reglements::avoir("AV-0002", "FA-2023-0010", 274.53);
    encaisserDepuisLaListe([](Pilote& q, QWidget* w) {
        EXPECT_EQ(q.w<QLabel>("LblReste")->text(), QStringLiteral("0,00"));
        EXPECT_EQ(q.w<QLabel>("LblMntAvoir")->text(), QStringLiteral("245,83"));
        // The credit notes' amounts as every amount is written.
        const QAbstractItemModel* m = q.w<QTableView>("GrdAvoir")->model();
        QStringList ligne;
        for (int c = 2; c <= 4; ++c)
            ligne << m->index(0, c).data().toString();
        EXPECT_EQ(ligne, (QStringList{"500,00", "0,00", "500,00"}));
        q.clic("BtnTous");
        enregistrerLEcran(q, w);
    });
    EXPECT_EQ(EcranPaiement::facture("DF_REGLEE"), QStringLiteral("T"));
    EXPECT_DOUBLE_EQ(Reglements::reel(QStringLiteral(
                         "SELECT SUM(MNT_AVOIR - MNT_REMBOURSE) FROM CLI_AVOIR WHERE CLI_CODE = "
                         "'CL001'")),
                     528.70);
}

TEST(FrmRgltAAffecter, TheWaitingPaymentsGoToTheInvoiceFromTheListsCashIn) {
    EcranPaiement e;
    e.recu(1, "TEMPO", 100);
    ScopedMember<QString> typeDoc{WTypeDoc, QStringLiteral("FA")};
    TMdFactures md;
    md.OuvrirListe(1, QStringLiteral("FA"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(md.TblFactures().Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-0001")));
    md.OuvrirOptionsEtTaxe();
    md.ChargerLignesDocument();
    MessageSeam::queueAnswer(true); // allocate the waiting payments
    ModalNomme affectation(QStringLiteral("FrmRgltAAffecter"), [](QWidget* w) {
        Pilote p{w};
        EXPECT_EQ(w->objectName(), QStringLiteral("FrmRgltAAffecter"));
        EXPECT_EQ(entetesCoupees(w), QStringList{});
        auto* grille = p.w<QTableView>("GrdRglt");
        QAbstractItemModel* m = grille->model();
        EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Facture"));
        EXPECT_TRUE(m->flags(m->index(0, 3)) & Qt::ItemIsEditable);
        EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
        EXPECT_FALSE(p.w<QWidget>("BtnPremier")->isEnabled());
        EXPECT_TRUE(m->setData(m->index(0, 3), QStringLiteral("33,33"), Qt::EditRole));
        p.clic("BtnEnregistrer");
    });
    EXPECT_EQ(EncaisserFactureCourante(md), Encaissement::Affectation);
    EXPECT_TRUE(affectation.vu());
    EXPECT_EQ(EcranPaiement::texte(QStringLiteral(
                  "SELECT LIST(CAST(RC_MONTANT AS NUMERIC(18, 2)) || ':' || DF_NUM, ' ') FROM (SELECT * FROM "
                  "RECETTE ORDER BY RC_MONTANT)")),
              QStringLiteral("33.33:FA-2024-0001 66.67:TEMPO"));
}

// The deposit pickers of a waiting deposit payment: the client's unpaid, not cancelled deposit
// invoices (of the payment's amount in the first one), narrowed by the two filters, moved through
// by the navigation buttons, the row chosen given back.
TEST(FrmAideAcptRgltNAff, TheClientsOpenDepositsFilteredMovedThroughAndChosen) {
    Reglements r;
    r.document("FA-2024-0001", {{300}});
    r.document("FA-2024-0002", {{300}});
    struct Acompte {
        const char *num, *facture, *date;
        double montant;
        const char *reglee, *annulee;
    };
    for (const Acompte& a : {Acompte{"AC-0001", "FA-2024-0001", "2024-03-01", 50, "F", "F"},
                             Acompte{"AC-0002", "FA-2024-0002", "2024-03-05", 50, "F", "F"},
                             Acompte{"AC-0003", "FA-2024-0001", "2024-03-07", 70, "F", "F"},
                             Acompte{"AC-0004", "FA-2024-0002", "2024-03-08", 50, "T", "F"},
                             Acompte{"AC-0005", "FA-2024-0002", "2024-03-09", 50, "F", "T"}})
        ExecuterSql("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_DATE_ACT, DF_MONTANT, DF_VALIDE, "
                    "DF_REGLEE, DF_ANNULEE, ID_EXERCICE) VALUES (:N, :F, 'CL001', :D, :M, 'T', :R, :A, 1)",
                    {{"N", QString::fromLatin1(a.num)},
                     {"F", QString::fromLatin1(a.facture)},
                     {"D", QString::fromLatin1(a.date)},
                     {"M", a.montant},
                     {"R", QString::fromLatin1(a.reglee)},
                     {"A", QString::fromLatin1(a.annulee)}});
    const auto lignes = [](const Pilote& p) {
        QStringList l;
        QAbstractItemModel* m = p.w<QTableView>("GrdAcomptes")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            l << m->index(i, 0).data().toString();
        return l;
    };
    const auto actifs = [](const Pilote& p) {
        QString e;
        for (const char* b : {"BtnPremier", "BtnPrecedent", "BtnSuivant", "BtnDernier", "BtnValider"})
            e += p.w<QWidget>(b)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return e;
    };
    {
        TFrmAideAcptRgltNAff f(QStringLiteral("CL001"), 50.0);
        Pilote p{&f};
        p.montrer();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Sélection de l'acompte à affecter au réglement"));
        EXPECT_EQ(entetesCoupees(&f), QStringList{});
        EXPECT_EQ(lignes(p), (QStringList{QStringLiteral("AC-0002"), QStringLiteral("AC-0001")}))
            << "newest first";
        EXPECT_EQ(actifs(p), QStringLiteral("00111"));
        p.clic("BtnDernier");
        EXPECT_EQ(actifs(p), QStringLiteral("11001"));
        p.taper("EdNumFacture", QStringLiteral("zz"));
        EXPECT_EQ(lignes(p), QStringList{});
        EXPECT_EQ(actifs(p), QStringLiteral("00000"));
        p.taper("EdNumFacture", QStringLiteral("fa-2024-0001"));
        EXPECT_EQ(lignes(p), QStringList{QStringLiteral("AC-0001")});
        p.clic("BtnValider");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.Choisi(), QStringLiteral("AC-0001"));
    }
    {
        TFrmAideAcptRgltNAff f(QStringLiteral("CL001"), std::nullopt);
        Pilote p{&f};
        p.montrer();
        EXPECT_EQ(lignes(p), (QStringList{QStringLiteral("AC-0003"), QStringLiteral("AC-0002"),
                                          QStringLiteral("AC-0001")}));
        p.taper("EdNumAcompte", QStringLiteral("_0"));
        EXPECT_EQ(lignes(p), QStringList{}) << "the typed characters match as they are";
        p.taper("EdNumAcompte", QStringLiteral("0003"));
        EXPECT_EQ(lignes(p), QStringList{QStringLiteral("AC-0003")});
        p.clic("BtnAnnuler");
        EXPECT_EQ(f.Choisi(), QString());
    }
}

} // namespace
