#include "purchases/ui/FenetresAchats.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FAideFournisseur.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/VclDerivControles.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "purchases/core/BaseBdc.h"
#include "purchases/core/MCatJur.h"
#include "purchases/core/MFournisseur.h"
#include "purchases/core/MStock.h"
#include "purchases/ui/FAchatBdCFour.h"
#include "purchases/ui/FAjoutLigBdcFour.h"
#include "purchases/ui/FAjoutModBdCFour.h"
#include "purchases/ui/FAjoutModFour.h"
#include "purchases/ui/FAlerteStock.h"
#include "purchases/ui/FBdcFournisseur.h"
#include "purchases/ui/FCatJur.h"
#include "purchases/ui/FDetailStock.h"
#include "purchases/ui/FEStock.h"
#include "purchases/ui/FFournisseurs.h"
#include "purchases/ui/FReceptions.h"
#include "purchases/ui/FSaisieContactFou.h"
#include "purchases/ui/FSaisieStock.h"
#include "purchases/ui/FStock.h"
#include "sales/ui/FSelDateAccept.h"
#include "support/ui/FocusChain.h"
#include "support/ui/Frappe.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QValueAxis>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Drives the next modal window of that class as soon as it runs (events may be processed before
// it opens); it is closed afterwards if the drive left it open.
template <class T> void inNext(std::function<void(T*)> drive) {
    auto* guet = new QTimer;
    auto* attente = new QElapsedTimer;
    attente->start();
    guet->setInterval(5);
    QObject::connect(guet, &QTimer::timeout, [guet, attente, drive] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) {
            if (attente->elapsed() < 5000)
                return;
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " ran";
        }
        guet->stop();
        guet->deleteLater();
        delete attente;
        if (!dlg)
            return;
        drive(dlg);
        if (dlg->isVisible())
            static_cast<QDialog*>(dlg)->done(QDialog::Rejected);
    });
    guet->start();
}

QStringList erreurs() {
    return shownTexts(MessageSeam::Kind::Erreur);
}

// The goods A1 (bought 10.005, limit 5) and A2 (4.00, limit 2) of the supplier 0000001, the
// inactive good I1 of the supplier 0000002, all three with a stock alert; the good B1 of 0000002
// without any movement.
struct Magasin : BaseAchats {
    Exercice2024 exercice;
    ScopedMember<std::function<QString(const QString&)>> dialogue{DialoguesBdcFenetres().SaisieNumFact,
                                                                  [](const QString&) { return QString(); }};
    Magasin() {
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        fournisseur(QStringLiteral("0000001"), QStringLiteral("Cires & Mèches"));
        fournisseur(QStringLiteral("0000002"), QStringLiteral("Savonnerie"));
        Article(QStringLiteral("A1"), QStringLiteral("0000001"), 10.005);
        Article(QStringLiteral("A2"), QStringLiteral("0000001"), 4);
        Article(QStringLiteral("I1"), QStringLiteral("0000002"), 7, true, QStringLiteral("Biens"), false);
        Article(QStringLiteral("B1"), QStringLiteral("0000002"), 3);
        ExecuterSql(
            "UPDATE ARTICLES SET ART_ALERTE_STOCK = 'T', ART_STOCK_LIMITE = IIF(ART_CODE = 'A2', 2, 5)");
        MessageSeam::clear();
    }
    static void mouvement(const char* code, const char* type, double qte, const char* origine = "Facture") {
        ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ, PRIX_UNIT, DATE_MAJ) "
                    "VALUES (:C, :T, :Q, :O, 2, '2024-05-02 08:00')",
                    {{"C", QString::fromLatin1(code)},
                     {"T", QString::fromLatin1(type)},
                     {"Q", qte},
                     {"O", QString::fromLatin1(origine)}});
    }
    static QString niveaux(const char* code) {
        return ValeurSql("SELECT LIST(CAST(SUIVI_STOCK AS INTEGER), ' ') FROM (SELECT SUIVI_STOCK FROM STOCK "
                         "WHERE ART_CODE = :C ORDER BY ID)",
                         {{"C", QString::fromLatin1(code)}})
            .toString();
    }
    static QStringList colonne(QTableView* grille, int c) {
        QStringList t;
        for (int r = 0; r < grille->model()->rowCount(); ++r)
            t << grille->model()->index(r, c).data().toString();
        return t;
    }
};
} // namespace

TEST(FenetresAchats, ALegalCategoryIsTypedCheckedAndAsksAboutItsClientsLoyalty) {
    Magasin t;
    TFrmCatJur frm;
    frm.show();
    TDataSet& tbl = *frm.Module()->TblCatJur;
    ASSERT_TRUE(tbl.Locate(QStringLiteral("CODE_CIV"), QStringLiteral("PP")));
    EXPECT_FALSE(frm.BtnSupprimer->isEnabled()) << "a category shipped with the database stays";
    ASSERT_TRUE(tbl.Locate(QStringLiteral("CODE_CIV"), QStringLiteral("SNC")));
    EXPECT_TRUE(frm.BtnSupprimer->isEnabled());

    inNext<TFrmAjoutModCatJur>([](TFrmAjoutModCatJur* dlg) {
        EXPECT_EQ(tabOrder(dlg->EdCodeCiv, 7),
                  QStringList({"EdCodeCiv", "EdLibCiv", "RgCivPro_0", "ChkFidelite", "BtnEnregistrer",
                               "BtnAnnuler", "BtnFermer"}));
        taper(dlg->EdCodeCiv, QStringLiteral("SARL"));
        taper(dlg->EdLibCiv, QStringLiteral("Groupement"));
        dlg->BtnEnregistrer->click();
        EXPECT_EQ(erreurs(),
                  QStringList{QStringLiteral(
                      "La catégorie juridique saisie existe déjà, veuillez vérifier votre saisie")});
        EXPECT_EQ(dlg->focusWidget(), dlg->EdCodeCiv);
        MessageSeam::clear();
        taper(dlg->EdCodeCiv, QStringLiteral("GIE"));
        dlg->RgCivPro->Item(1)->click();
        dlg->ChkFidelite->click();
        MessageSeam::queueAnswer(false);
        dlg->BtnEnregistrer->click();
        ASSERT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
                  QStringList{QStringLiteral(
                      "L'éligibilité au programme fidélité pour cette catégorie juridique a changé")});
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnCreer->click();
    EXPECT_EQ(
        ValeurSql("SELECT LIB_CIV || CIV_PRO || PRG_FIDELITE || SUPP_POSS FROM CIVILITES WHERE CODE_CIV = "
                  "'GIE'")
            .toString(),
        QStringLiteral("Groupement1TT"));
}

TEST(FenetresAchats, TheQuickAddOfALegalCategoryOpensItsEditorToCreateOne) {
    Magasin t;
    InstallerFenetresAchats();
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("TFrmAjoutModCatJur")));
    inNext<TFrmAjoutModCatJur>([](TFrmAjoutModCatJur* dlg) {
        EXPECT_TRUE(dlg->EdCodeCiv->isEnabled()) << "opened alone, it creates";
        taper(dlg->EdCodeCiv, QStringLiteral("COOP"));
        taper(dlg->EdLibCiv, QStringLiteral("Association"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible()) << erreurs().join(QLatin1Char('|')).toStdString();
    });
    EXPECT_TRUE(OuvrirFenetre(QStringLiteral("TFrmAjoutModCatJur")));
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM CIVILITES WHERE CODE_CIV = 'COOP'"), 1);
}

TEST(FenetresAchats, ASupplierWithItsContactsIsSavedAndCancellingDropsTheContactsTyped) {
    Magasin t;
    TFrmFournisseurs frm;
    frm.show();
    const auto contact = [](const QString& nom) {
        inNext<TFrmSaisieContactFou>([nom](TFrmSaisieContactFou* dlg) {
            dlg->RgCivilite->Item(1)->click();
            taper(dlg->EdInterlocuteur, nom);
            taper(dlg->EdMail, QStringLiteral("achats@cires.fr"));
            dlg->BtnEnregistrer->click();
            EXPECT_FALSE(dlg->isVisible()) << erreurs().join(QLatin1Char('|')).toStdString();
        });
    };
    // Two contacts typed, then "Annuler": neither the supplier nor its contacts reach the file.
    inNext<TFrmAjoutModFour>([&](TFrmAjoutModFour* dlg) {
        taper(dlg->EdRaisoc, QStringLiteral("Emballages"));
        ASSERT_TRUE(dlg->BtnCreerContact->isEnabled());
        contact(QStringLiteral("Jean Roux"));
        dlg->BtnCreerContact->click();
        contact(QStringLiteral("Léa Petit"));
        dlg->BtnCreerContact->click();
        EXPECT_EQ(dlg->GrdContacts->model()->rowCount(), 2);
        dlg->BtnAnnuler->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnCreer->click();
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM CONTACT_FOURNISSEUR"), 0);
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM FOURNISSEUR"), 2);

    // Typed whole, with an unknown address: saved under the next code with its contact.
    inNext<TFrmAjoutModFour>([&](TFrmAjoutModFour* dlg) {
        EXPECT_EQ(dlg->DBTCode->text(), QStringLiteral("0000003"));
        EXPECT_EQ(tabOrder(dlg->CbCatJur, 30), (QStringList{"CbCatJur",
                                                            "BtnAjoutCatJur",
                                                            "EdRaisoc",
                                                            "EdAdr1",
                                                            "EdAdr2",
                                                            "EdLieuDit",
                                                            "EdBP",
                                                            "EdCP",
                                                            "EdVille",
                                                            "CbPays",
                                                            "ChkAdrInconnue",
                                                            "ChkAdrForcee",
                                                            "EdActivite",
                                                            "EdPrefTel",
                                                            "EdTelFixe",
                                                            "EdPrefFax",
                                                            "EdFax",
                                                            "EdPrefPort",
                                                            "EdPort",
                                                            "EdSiteWeb",
                                                            "CbModePaiement",
                                                            "BtnAjoutModePaiement",
                                                            "GrdContacts",
                                                            "BtnFirst",
                                                            "BtnPrec",
                                                            "BtnSuiv",
                                                            "BtnLast",
                                                            "BtnCreerContact",
                                                            "BtnModifierContact",
                                                            "BtnSupprimerContact"}));
        choisir(dlg->CbCatJur, QStringLiteral("Société par actions simplifiée"));
        taper(dlg->EdRaisoc, QStringLiteral("Emballages"));
        dlg->ChkAdrInconnue->click();
        EXPECT_FALSE(dlg->EdAdr1->isEnabled());
        choisir(dlg->CbModePaiement, QStringLiteral("Virement"));
        contact(QStringLiteral("Jean Roux"));
        dlg->BtnCreerContact->click();
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible()) << erreurs().join(QLatin1Char('|')).toStdString();
    });
    frm.BtnCreer->click();
    EXPECT_EQ(ValeurSql("SELECT F.COD_CIV || ' ' || F.FOU_RAISOC || ' ' || F.DF_TYPE_PAIEMENT || ' ' || "
                        "A.ADR_INCONNUE || ' ' || C.FOU_INTERLOCUTEUR FROM FOURNISSEUR F JOIN FOU_ADR A ON "
                        "A.FOU_CODE = F.FOU_CODE JOIN "
                        "CONTACT_FOURNISSEUR C ON C.FOU_CODE = F.FOU_CODE WHERE F.FOU_CODE = '0000003'")
                  .toString(),
              QStringLiteral("SAS Emballages VIR T Jean Roux"))
        << "the mode kept by its code";
    EXPECT_EQ(TexteChamp(*frm.Module()->TblFournisseur, "FOU_CODE"), QStringLiteral("0000003"))
        << "the list stands on the supplier saved";
}

TEST(FenetresAchats, TheStockListFiltersShowsItsValueAndOpensTheMovementsOfItsArticle) {
    Magasin t;
    Magasin::mouvement("A1", "Entree", 12, "Initialisation Stock");
    Magasin::mouvement("A1", "Sortie", 4);
    Magasin::mouvement("A2", "Sortie", 3);
    Magasin::mouvement("I1", "Entree", 1, "Avoir facture");
    ExecuterSql("UPDATE ARTICLES SET ART_LIBCOURT = 'Bougie l''été' WHERE ART_CODE = 'A2'");
    TFrmStock frm;
    frm.show();
    EXPECT_EQ(tabOrder(frm.EdRechArtCode, 9),
              QStringList({"EdRechArtCode", "EdRechArtLib", "RgArticles_0", "RgArticles_1", "RgArticles_2",
                           "DbgStock", "BtnNouveau", "BtnModifier", "BtnRecalculer"}));
    EXPECT_EQ(frm.RgArticles->ItemIndex(), 1) << "the active goods at first";
    EXPECT_EQ(Magasin::colonne(frm.DbgStock, 0), QStringList({"A1", "A2"}));
    EXPECT_EQ(Magasin::colonne(frm.DbgStock, 2), QStringList({"8,00", "-3,00"}));
    EXPECT_EQ(Magasin::colonne(frm.DbgStock, 3), QStringList({"12,00", ""})) << "only exits: no entry";
    // The latest level of each article, none below zero, at its purchase price.
    EXPECT_EQ(frm.LblValeurStock->text(), QStringLiteral("87,04 €"));
    frm.RgArticles->Item(2)->click();
    EXPECT_EQ(Magasin::colonne(frm.DbgStock, 0), QStringList({"I1"}));
    frm.RgArticles->Item(0)->click();
    taper(frm.EdRechArtLib, QStringLiteral("l'été"));
    EXPECT_EQ(Magasin::colonne(frm.DbgStock, 0), QStringList({"A2"})) << "the quote taken literally";
    taper(frm.EdRechArtLib, QStringLiteral("%"));
    EXPECT_TRUE(Magasin::colonne(frm.DbgStock, 0).isEmpty());
    EXPECT_FALSE(frm.BtnModifier->isEnabled());
    EXPECT_FALSE(frm.BtnImprimer->isEnabled());
    EXPECT_TRUE(frm.BtnNouveau->isEnabled());
    taper(frm.EdRechArtLib, QString());

    // The movements of A1, newest first, and its level step by step.
    ASSERT_TRUE(frm.Module()->TblStock->Locate(QStringLiteral("ART_CODE"), QStringLiteral("A1")));
    inNext<TFrmDetailStock>([](TFrmDetailStock* dlg) {
        EXPECT_EQ(dlg->DBTArtCode->text(), QStringLiteral("A1"));
        EXPECT_EQ(Magasin::colonne(dlg->DbgDetailStock, 0), QStringList({"Sortie", "Entree"}));
        EXPECT_EQ(Magasin::colonne(dlg->DbgDetailStock, 2), QStringList({"8", "12"}));
        QList<double> y;
        for (const QPointF& p : dlg->Serie()->points())
            y << p.y();
        EXPECT_EQ(y, (QList<double>{12, 12, 8, 8}));
        // Both axes read: the movements' dates across, the levels up from zero.
        // (the same day twice: the chart kit keeps two labels apart by an invisible mark)
        EXPECT_EQ(dlg->AxeX()->categoriesLabels(),
                  QStringList({QStringLiteral("02/05/24"), QStringLiteral("02/05/24\u200B")}));
        EXPECT_EQ(dlg->AxeY()->min(), 0);
        EXPECT_EQ(dlg->AxeY()->categoriesLabels().first(), QStringLiteral("0"));
        EXPECT_GE(dlg->AxeY()->max(), 12);
        // A manual exit typed: its type required first, then written with the level after it.
        inNext<TFrmSaisieStock>([](TFrmSaisieStock* s) {
            EXPECT_EQ(tabOrder(s->EdTypeStock, 3), QStringList({"EdTypeStock", "EdQuantite", "EdPrixUnit"}));
            EXPECT_EQ(s->DBTProvenance->text(), kSaisieManuelle);
            taper(s->EdQuantite, QStringLiteral("2"));
            s->BtnEnregistrer->click();
            EXPECT_EQ(erreurs(), QStringList{Obligatoire("Type de stock")});
            EXPECT_EQ(s->focusWidget(), s->EdTypeStock);
            choisir(s->EdTypeStock, QStringLiteral("Sortie"));
            MessageSeam::clear();
            // "Annuler" asks, and "Oui" saves as "Enregistrer" does.
            MessageSeam::queueAnswer(true);
            s->BtnAnnuler->click();
            EXPECT_FALSE(s->isVisible());
        });
        dlg->BtnNouveau->click();
        EXPECT_EQ(Magasin::colonne(dlg->DbgDetailStock, 2), QStringList({"6", "8", "12"}));
        EXPECT_EQ(dlg->Serie()->points().size(), 6);
    });
    frm.BtnModifier->click();
    EXPECT_EQ(Magasin::niveaux("A1"), QStringLiteral("12 8 6"));
    EXPECT_EQ(TexteChamp(*frm.Module()->TblStock, "ART_CODE"), QStringLiteral("A1"));
    EXPECT_EQ(Magasin::colonne(frm.DbgStock, 2).first(), QStringLiteral("6,00")) << "the list read again";
}

TEST(FenetresAchats, AnInitialisationOffersTheGoodsWithoutMovementsAndListsTheOnePicked) {
    Magasin t;
    Magasin::mouvement("A1", "Entree", 12);
    Magasin::mouvement("A2", "Entree", 1);
    TFrmStock frm;
    frm.show();
    ASSERT_TRUE(frm.Module()->TblStock->Locate(QStringLiteral("ART_CODE"), QStringLiteral("A2")));
    inNext<TFrmInitStock>([](TFrmInitStock* dlg) {
        EXPECT_EQ(dlg->DBTTypeStock->text(), QStringLiteral("Entree"));
        EXPECT_LT(dlg->EdProduit->findText(QStringLiteral("I1")), 0) << "an inactive good is not offered";
        EXPECT_LT(dlg->EdProduit->findText(QStringLiteral("A1")), 0) << "nor one that has moved";
        taper(dlg->EdQuantite, QStringLiteral("7"));
        dlg->BtnEnregistrer->click();
        EXPECT_EQ(erreurs(), QStringList{Obligatoire("Produit")});
        EXPECT_EQ(dlg->focusWidget(), dlg->EdProduit);
        choisir(dlg->EdProduit, QStringLiteral("B1"));
        EXPECT_EQ(dlg->EdPrixUnit->text(), QStringLiteral("3,00")) << "the price of the good picked";
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnNouveau->click();
    EXPECT_EQ(Magasin::colonne(frm.DbgStock, 0), QStringList({"A1", "A2", "B1"}));
    EXPECT_EQ(TexteChamp(*frm.Module()->TblStock, "ART_CODE"), QStringLiteral("B1"));
    EXPECT_EQ(frm.LblValeurStock->text(), QStringLiteral("145,06 €"));

    // Every good initialised: the box alone, no window.
    MessageSeam::clear();
    frm.BtnNouveau->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("Tous les articles avec une gestion de stock ont été initialisé ")});
}

TEST(FenetresAchats, TheStockReportPrintsTheListedRowsAndTheValueOfTheWholeStock) {
    Magasin t;
    Magasin::mouvement("A1", "Entree", 12);
    Magasin::mouvement("A2", "Entree", 5);
    TMdStock md;
    md.Filtrer({.code = QStringLiteral("A1")});
    for (const bool noirEtBlanc : {false, true}) {
        TFrmEStock etat(nullptr, noirEtBlanc, *md.TblStock);
        const rpt::PreparedReport& p = etat.QrStock->prepare();
        ASSERT_EQ(p.pageCount(), 1);
        EXPECT_EQ(p.pages[0].texts(QStringLiteral("QRLabel1")), QStringList{QStringLiteral("STOCK")});
        EXPECT_EQ(p.pages[0].texts(QStringLiteral("LblValeurStock")), QStringList{QStringLiteral("140,06 €")})
            << "the whole stock, not only the rows listed";
        EXPECT_EQ(p.pages[0].texts(QStringLiteral("QRDBText1")), QStringList{QStringLiteral("A1")});
        EXPECT_EQ(p.pages[0].texts(QStringLiteral("QRDBText3")), QStringList{QStringLiteral("12,00")});
    }
}

TEST(FenetresAchats, TheAlertListGeneratesTheOrdersOfTheSuppliersTicked) {
    Magasin t;
    Magasin::mouvement("A1", "Entree", 5);
    Magasin::mouvement("A2", "Entree", 3);
    Magasin::mouvement("I1", "Entree", 1);
    TSQuery& alertes = MdBaseFactDev->Requete(QStringLiteral("QrAlerteStock"));
    alertes.Close();
    alertes.Open();
    QWidget proprietaire;
    TFrmAlerteStock frm(alertes, &MdBaseFactDev->DataSourceOf(alertes), &proprietaire);
    frm.show();
    EXPECT_EQ(Magasin::colonne(frm.DbgAlerteStock, 0), QStringList({"A1"}))
        << "at its limit; A2 above it, I1 inactive";
    TFrmSelFouGen* selection = nullptr;
    inNext<TFrmSelFouGen>([&](TFrmSelFouGen* dlg) {
        selection = dlg;
        EXPECT_EQ(dlg->height(), 350);
        EXPECT_FALSE(dlg->LstClient->isVisible());
        dlg->RgSelectionFournisseur->Item(1)->click();
        EXPECT_EQ(dlg->height(), 505);
        dlg->RgSelectionFournisseur->Item(0)->click();
        dlg->RgSelectionFournisseur->Item(1)->click();
        ASSERT_EQ(dlg->LstClient->topLevelItemCount(), 1) << "filled once, the supplier of A1";
        QTreeWidgetItem* i = dlg->LstClient->topLevelItem(0);
        EXPECT_EQ(i->text(1), QStringLiteral("Cires & Mèches"));
        EXPECT_EQ(i->checkState(0), Qt::Unchecked);
        i->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(i->isSelected()) << "ticking selects";
        dlg->BtnValider->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnGenererBdc->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("1 bon de commande fournisseur généré")});
    EXPECT_EQ(ValeurSql("SELECT F.FOU_CODE || ' ' || L.ART_CODE || ' ' || CAST(L.ART_QTE AS INTEGER) FROM "
                        "FOU_BDC F JOIN LIGNE_CF L ON L.DF_NUM = F.DF_NUM")
                  .toString(),
              QStringLiteral("0000001 A1 1"));
    const QWidgetList fenetres = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(fenetres.begin(), fenetres.end(), [](QWidget* w) {
        return qobject_cast<TFrmAttenteGenBdC*>(w) != nullptr;
    })) << "the progress window lives for one generation";

    // The same window again, its last choice kept, its ticks emptied.
    inNext<TFrmSelFouGen>([&](TFrmSelFouGen* dlg) {
        EXPECT_EQ(dlg, selection);
        EXPECT_EQ(dlg->RgSelectionFournisseur->ItemIndex(), 1);
        ASSERT_EQ(dlg->LstClient->topLevelItemCount(), 1);
        EXPECT_EQ(dlg->LstClient->topLevelItem(0)->checkState(0), Qt::Unchecked);
    });
    frm.BtnGenererBdc->click();
    delete selection;
}

TEST(FenetresAchats, AnOrderIsTypedWithItsSupplierAndALineThenReceivedFromTheList) {
    Commandes t;
    ParamGene->SetConfAnnulation(false);
    ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('BQ', 'Banque')");
    {
        // Working on 2024 in February 2025: the year's last three months, not today's.
        ScopedMember<QDateTime> plusTard(AppContext.fixedNow, QDateTime(QDate(2025, 2, 10), QTime(9, 0)));
        TFrmBdcFournisseur hors;
        hors.show();
        EXPECT_EQ(hors.EdDateDebut->Date(), QDate(2024, 9, 30));
        EXPECT_EQ(hors.EdDateFin->Date(), QDate(2024, 12, 31));
    }
    TFrmBdcFournisseur frm;
    frm.show();
    EXPECT_EQ(frm.EdDateDebut->Date(), QDate(2024, 3, 15));
    EXPECT_EQ(frm.EdDateFin->Date(), QDate(2024, 6, 15));
    EXPECT_FALSE(frm.BtnImprimer->isEnabled()) << "until the supplier orders' layout exists";
    inNext<TFrmAjoutModBdCFour>([](TFrmAjoutModBdCFour* dlg) {
        inNext<TFrmAideFournisseur>([](TFrmAideFournisseur* aide) {
            ASSERT_TRUE(aide->Query()->Locate(QStringLiteral("FOU_CODE"), QStringLiteral("0000001")));
            aide->BtnValider->click();
        });
        dlg->BtnSelectFour->click();
        EXPECT_EQ(dlg->DBTFournisseur->text(), QStringLiteral("Grossiste"));
        EXPECT_EQ(tabOrder(dlg->BtnSelectFour, 30),
                  (QStringList{"BtnSelectFour", "EdReference",    "EdDateFacture",  "DbgFactDev",
                               "BtnFirst",      "BtnPrec",        "BtnSuiv",        "BtnLast",
                               "BtnAjoutLigne", "BtnModifLigne",  "BtnSuppLigne",   "BtnMonter",
                               "BtnDescendre",  "RgLivraison_0",  "RgLivraison_1",  "RgLivraison_2",
                               "RgLivraison_3", "EdTypeRemPrinc", "EdRemise",       "BtnCommentaire",
                               "BtnImprimer",   "BtnApercu",      "BtnB2B",         "BtnEnvoyer",
                               "BtnReglement",  "BtnReception",   "BtnEnregistrer", "BtnAnnuler",
                               "BtnFermer",     "BtnSelectFour"}));
        taper(dlg->EdReference, QStringLiteral("Réassort juin"));
        inNext<TFrmAjoutLigBdcFour>([](TFrmAjoutLigBdcFour* l) {
            EXPECT_EQ(l->focusWidget(), l->EdArtCode);
            EXPECT_EQ(
                tabOrder(l->EdArtCode, 14),
                (QStringList{"EdArtCode", "BtnAideArticle", "BtnAjoutArticle", "rve", "EdRefFournisseur",
                             "EdArtQte", "EdArtPU", "EdUnite", "BtnAjoutUnite", "EdTypeRemise", "EdMntRemise",
                             "BtnNouveau", "BtnEnregistrer", "BtnFermer"}));
            taper(l->EdArtCode, QStringLiteral("a1"));
            QTest::keyClick(l->EdArtCode, Qt::Key_Return);
            EXPECT_EQ(l->EdArtCode->text(), QStringLiteral("A1"));
            EXPECT_EQ(l->EdArtPU->text(), QStringLiteral("10,01"))
                << "the article's purchase price, to the cent";
            taper(l->EdArtQte, QStringLiteral("4"));
            l->BtnEnregistrer->click();
            EXPECT_FALSE(l->isVisible()) << erreurs().join(QLatin1Char('|')).toStdString();
        });
        dlg->BtnAjoutLigne->click();
        EXPECT_EQ(dlg->DbgFactDev->model()->rowCount(), 1);
        EXPECT_EQ(dlg->HCMntTot->text(), QStringLiteral("40,04"));
        dlg->RgLivraison->Item(0)->click();
        EXPECT_EQ(dlg->LblAdresseLivraison->text().contains(QStringLiteral("Atelier Lune")), true)
            << dlg->LblAdresseLivraison->text().toStdString();
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(erreurs().isEmpty()) << erreurs().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(dlg->DBTNumero->text().isEmpty());

        // "Régler": the payment of the net amount, refused one cent less, then saved.
        inNext<TFrmAchatBdCFour>([numero = dlg->DBTNumero->text()](TFrmAchatBdCFour* r) {
            EXPECT_EQ(r->LblExercice->text(), QStringLiteral("Exercice du 01/01/2024 au 31/12/2024"));
            EXPECT_EQ(r->EdAcMontant->text(), QStringLiteral("40,04"));
            EXPECT_EQ(r->EdAcNature->text(), QStringLiteral("Règlement Bdc N°") + numero);
            EXPECT_EQ(
                tabOrder(r->EdAcDate, 14),
                (QStringList{"EdAcDate", "CbTypeDepense", "BtnAjoutTypeDepense", "EdAcRef", "EdAcNature",
                             "CbBanque", "BtnAjoutBanque", "CbPaiement", "BtnAjoutModePaiement",
                             "EdAcNumPiece", "EdAcMontant", "BtnEnregistrer", "BtnAnnuler", "BtnFermer"}));
            // The date is written as the focus leaves it, which needs the window active.
            r->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(r));
            r->EdAcDate->setFocus();
            taper(r->EdAcDate, QStringLiteral("20062024"));
            QTest::keyClick(r->EdAcDate, Qt::Key_Tab);
            choisir(r->CbBanque, QStringLiteral("Banque"));
            choisir(r->CbPaiement, QStringLiteral("Carte bancaire"));
            taper(r->EdAcMontant, QStringLiteral("40,03"));
            r->BtnEnregistrer->click();
            EXPECT_EQ(erreurs(), QStringList{Num("Le montant saisi ne correspond pas au montant attendu, "
                                                 "veuillez vérifier votre saisie")});
            EXPECT_TRUE(r->isVisible());
            EXPECT_EQ(r->focusWidget(), r->EdAcMontant);
            MessageSeam::clear();
            taper(r->EdAcMontant, QStringLiteral("40,04"));
            r->BtnEnregistrer->click();
            EXPECT_FALSE(r->isVisible()) << erreurs().join(QLatin1Char('|')).toStdString();
        });
        dlg->BtnReglement->click();
        EXPECT_TRUE(dlg->ChkReglee->isChecked());
        dlg->BtnFermer->click();
    });
    frm.BtnCreer->click();
    ASSERT_EQ(t.nb("SELECT COUNT(*) FROM FOU_BDC"), 1);
    EXPECT_EQ(
        ValeurSql("SELECT A.AC_NATURE || ' ' || A.RBA_NOM || ' ' || A.AC_PAIEMENT || ' ' || CAST(A.AC_DATE "
                  "AS DATE) || ' ' "
                  "|| CAST(A.AC_MONTANT AS NUMERIC(15, 2)) || ' ' || B.DF_REGLEE FROM ACHAT A JOIN FOU_BDC B "
                  "ON B.DF_NUM = A.DF_NUM")
            .toString(),
        QStringLiteral("Règlement Bdc N°%1 BQ CB 2024-06-20 40.04 T")
            .arg(ValeurSql("SELECT DF_NUM FROM FOU_BDC").toString()));
    EXPECT_EQ(
        ValeurSql("SELECT B.DF_REF || ' ' || L.ART_CODE || ' ' || CAST(L.DF_MNT_LIG AS NUMERIC(15, 2)) FROM "
                  "FOU_BDC B JOIN LIGNE_CF L ON L.DF_NUM = B.DF_NUM")
            .toString(),
        QStringLiteral("Réassort juin A1 40.04"));

    // Received in full from the list on the date chosen: the stock enters what was ordered.
    ASSERT_TRUE(frm.BtnReceptionner->isEnabled());
    inNext<TFrmTypeRecep>([](TFrmTypeRecep* dlg) {
        dlg->RgTypeRecep->Item(1)->click();
        inNext<TFrmSelDateAccept>([](TFrmSelDateAccept* date) {
            date->EdDateDebut->setDate(QDate(2024, 6, 20));
            date->Valider()->click();
        });
        dlg->Valider()->click();
    });
    frm.BtnReceptionner->click();
    EXPECT_EQ(
        ValeurSql("SELECT DF_RECEP_TOT || ' ' || CAST(DF_DATE_RECEP_TOT AS DATE) FROM FOU_BDC").toString(),
        QStringLiteral("T 2024-06-20"));
    EXPECT_EQ(Commandes::stock(), QStringLiteral("A1 4=4"));
    EXPECT_FALSE(frm.BtnReceptionner->isEnabled());
}
