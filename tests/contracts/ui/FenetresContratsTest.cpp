#include "contracts/core/ContratsFixture.h"
#include "platform/context/ApplicationContext.h"

#include "common/core/ServicesDocuments.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "contracts/core/MContrats.h"
#include "contracts/core/MEcheancePai.h"
#include "contracts/core/MTypeContrats.h"
#include "contracts/core/RappelContrat.h"
#include "contracts/ui/DialoguesContrat.h"
#include "contracts/ui/FEcheancePai.h"
#include "contracts/ui/FListeContrats.h"
#include "contracts/ui/FMessageInfoContrat.h"
#include "contracts/ui/FTypeContrats.h"
#include "contracts/ui/FenetresContrats.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ui/FocusChain.h"
#include "support/ui/Frappe.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/OuvreurFactice.h"
#include "support/ui/Pilote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

QStringList Erreurs() {
    return shownTexts(MessageSeam::Kind::Erreur);
}

struct TypesContrats : Contrats {
    TypesContrats() {
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        ExecuterSql(
            "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, PERIODICITE_FACTURATION) "
            "VALUES ('ENTR', 'Entretien', '08', '04')");
        ExecuterSql(
            "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, PERIODICITE_FACTURATION) "
            "VALUES ('LIBRE', 'Libre', '04', '04')");
        Contrats::contrat("CO-1", "08", "04", QDate(2025, 1, 1));
        ExecuterSql("UPDATE CONTRATS SET TYPE_CONTRAT = 'ENTR'");
    }
};

} // namespace

// The entry's refusals, in their order: the text, the control focused, nothing written; then a
// type saved with the labels of its periodicities shown in the list.
TEST(FenetresContrats, AContractTypeIsCheckedThenSaved) {
    TypesContrats t;
    TFrmTypeContrats frm;
    frm.show();
    EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(frm.DBGrid1->model()->index(0, 2).data().toString(), "Annuelle");
    struct Cas {
        QString code, libelle, periode, facturation;
        QString erreur;
        const char* focus;
    };
    const Cas cas[] = {
        {"ENTR", "Autre", "Mensuelle", "Mensuelle",
         "Le type de document saisi existe déjà, veuillez vérifier votre saisie", "EdTypeContrat"},
        {"   ", "Autre", "Mensuelle", "Mensuelle", "Le champ \"<B>TYPE_CONTRAT</B>\" est obligatoire",
         "EdTypeContrat"},
        {"MENS", "  ", "Mensuelle", "Mensuelle", "Le champ \"<B>LIBELLE_CONTRAT</B>\" est obligatoire",
         "EdLibelleContrat"},
        {"MENS", "Mensuel", "", "Mensuelle", "Le champ \"<B>PERIODICITE</B>\" est obligatoire",
         "LstPeriodicite"},
        {"MENS", "Mensuel", "Trimestrielle", "",
         "Le champ \"<B>PERIODICITE_FACTURATION</B>\" est obligatoire", "LstPeriodiciteFact"},
    };
    const QString avant = ContenuTables({"TYPE_CONTRATS"});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.erreur.toStdString());
        inNextModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TFrmAjoutModTypeContrats*>(w);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(tabOrder(dlg->EdTypeContrat, 7),
                      (QStringList{"EdTypeContrat", "EdLibelleContrat", "LstPeriodicite",
                                   "LstPeriodiciteFact", "BtnEnregistrer", "BtnAnnuler", "BtnFermer"}));
            taper(dlg->EdTypeContrat, c.code);
            taper(dlg->EdLibelleContrat, c.libelle);
            if (!c.periode.isEmpty())
                choisir(dlg->LstPeriodicite, c.periode);
            if (!c.facturation.isEmpty())
                choisir(dlg->LstPeriodiciteFact, c.facturation);
            MessageSeam::clear();
            dlg->BtnEnregistrer->click();
            EXPECT_EQ(Erreurs(), QStringList{c.erreur});
            EXPECT_EQ(dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString(), c.focus);
            EXPECT_TRUE(dlg->isVisible());
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        frm.BtnCreer->click();
        EXPECT_EQ(ContenuTables({"TYPE_CONTRATS"}), avant);
    }
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModTypeContrats*>(w);
        taper(dlg->EdTypeContrat, QStringLiteral("TRIM"));
        taper(dlg->EdLibelleContrat, QStringLiteral("Trimestriel"));
        choisir(dlg->LstPeriodicite, QStringLiteral("Trimestrielle"));
        choisir(dlg->LstPeriodiciteFact, QStringLiteral("Mensuelle"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible()) << Erreurs().join('|').toStdString();
    });
    frm.BtnCreer->click();
    EXPECT_EQ(
        ValeurSql("SELECT LIBELLE_CONTRAT || PERIODICITE || PERIODICITE_FACTURATION FROM TYPE_CONTRATS WHERE "
                  "TYPE_CONTRAT = 'TRIM'")
            .toString(),
        "Trimestriel0604");
    EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 3);
}

// Modifying keeps the code; a type a contract uses is not deleted, another one is.
TEST(FenetresContrats, AContractTypeIsModifiedAndDeletedUnlessUsed) {
    TypesContrats t;
    TFrmTypeContrats frm;
    frm.show();
    TDataSet& tbl = *frm.Module()->TblTypeContrats;
    ASSERT_TRUE(tbl.Locate(QStringLiteral("TYPE_CONTRAT"), QStringLiteral("LIBRE")));
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModTypeContrats*>(w);
        EXPECT_FALSE(dlg->EdTypeContrat->isEnabled());
        EXPECT_EQ(dlg->focusWidget(), dlg->EdLibelleContrat);
        taper(dlg->EdLibelleContrat, QStringLiteral("Libre service"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible()) << Erreurs().join('|').toStdString();
    });
    frm.BtnModifier->click();
    EXPECT_EQ(ValeurSql("SELECT LIBELLE_CONTRAT FROM TYPE_CONTRATS WHERE TYPE_CONTRAT = 'LIBRE'").toString(),
              "Libre service");

    ASSERT_TRUE(tbl.Locate(QStringLiteral("TYPE_CONTRAT"), QStringLiteral("ENTR")));
    MessageSeam::clear();
    frm.BtnSupprimer->click();
    EXPECT_EQ(
        Erreurs(),
        QStringList{"Ce type de document est utilisé dans l'application, <B>suppression impossible</B>"});
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM TYPE_CONTRATS WHERE TYPE_CONTRAT = 'ENTR'"), 1);
    ASSERT_TRUE(tbl.Locate(QStringLiteral("TYPE_CONTRAT"), QStringLiteral("LIBRE")));
    frm.BtnSupprimer->click();
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM TYPE_CONTRATS"), 1);
    EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 1);
    // the quick add of the contract editor is registered
    InstallerFenetresContrats();
    EXPECT_TRUE(OuvreurDisponible(QStringLiteral("TFrmTypeContrats")));
    EXPECT_TRUE(OuvreurDisponible(QStringLiteral("TFrmAjoutModTypeContrats")));
}

// The reminder box's heights follow the lengths of its texts.
TEST(FenetresContrats, TheReminderBoxGrowsWithItsTexts) {
    struct Cas {
        int l1, l2;
        int message1, haut2, message2, panneau, client;
    };
    const Cas cas[] = {
        {40, 0, 24, 42, 24, 121, 218},       {41, 40, 48, 72, 24, 151, 248},
        {80, 0, 72, 102, 24, 181, 278},      {150, 100, 96, 132, 72, 271, 368},
        {200, 200, 120, 162, 144, 361, 488}, {221, 221, 24, 42, 24, 121, 218},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.l1);
        const TailleRappel t = TailleRappelContrat(c.l1, c.l2);
        EXPECT_EQ(t.hauteurMessage1, c.message1);
        EXPECT_EQ(t.hautMessage2, c.haut2);
        EXPECT_EQ(t.hauteurMessage2, c.message2);
        EXPECT_EQ(t.hauteurPanneau, c.panneau);
        EXPECT_EQ(t.hauteurClient, c.client);
    }
    TFrmMessageInfoContrat seul(QString(40, QLatin1Char('a')), QStringLiteral("  "), QStringLiteral("CO-1"));
    seul.show();
    EXPECT_FALSE(seul.LblMessage2->isVisible());
    EXPECT_EQ(seul.LblMessage1->font().pointSize(), 10);
    EXPECT_EQ(seul.height(), 218);
    TFrmMessageInfoContrat long1(QString(80, QLatin1Char('a')), QStringLiteral("Voulez-vous ?"),
                                 QStringLiteral("CO-1"));
    long1.show();
    EXPECT_EQ(long1.LblMessage1->height(), 72);
    EXPECT_EQ(long1.height(), 278);
    EXPECT_TRUE(long1.LblMessage2->isVisible());
}

// Enter generates, Escape reminds later and writes nothing, "Clore le contrat" closes the contract.
TEST(FenetresContrats, TheReminderBoxsThreeAnswers) {
    Contrats f;
    Contrats::contrat("CO-1", "04", "04", QDate(2025, 1, 1));
    const QString texte =
        QStringLiteral("le contrat CO-1 pour le client Dupont et Fils est arrivé à échéance. ");
    const QString question =
        QStringLiteral("Voulez-vous générer la facture automatiquement, clore le contrat ou avoir "
                       "un rappel ?");
    struct Cas {
        const char* nom;
        std::function<void(TFrmMessageInfoContrat*)> faire;
        bool generer;
        const char* clos;
    };
    const Cas cas[] = {
        {"Escape", [](TFrmMessageInfoContrat* b) { QTest::keyClick(b, Qt::Key_Escape); }, false, "F"},
        {"Me le rappeler", [](TFrmMessageInfoContrat* b) { b->BtnMeRappeler->click(); }, false, "F"},
        {"Enter", [](TFrmMessageInfoContrat* b) { QTest::keyClick(b, Qt::Key_Return); }, true, "F"},
        {"Clore le contrat", [](TFrmMessageInfoContrat* b) { b->BtnCloreContrat->click(); }, false, "T"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        inNextModal([&](QWidget* w) {
            auto* b = qobject_cast<TFrmMessageInfoContrat*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->windowTitle(), "Question ?");
            EXPECT_EQ(b->LblMessage1->text(), texte);
            EXPECT_EQ(b->LblMessage2->text(), question);
            c.faire(b);
        });
        EXPECT_EQ(QuestionRappelContrat(texte, question, QStringLiteral("CO-1")), c.generer);
        EXPECT_EQ(ValeurSql("SELECT DF_CLOS FROM CONTRATS WHERE DF_NUM_CO = 'CO-1'").toString(), c.clos);
    }
}

namespace {

// A draft CO-1, a validated CO-2 never invoiced, a closed CO-3, in the fiscal year 2025.
struct ListeContrats : Contrats {
    ScopedMember<QDate> debutExercice{WDtDebEx, QDate(2025, 1, 1)};
    ScopedMember<QDate> finExercice{WDtFinEx, QDate(2025, 12, 31)};
    ListeContrats() {
        ParamGene->SetOpeConfSupp(false);
        Contrats::contrat("CO-1", "04", "04", QDate(2025, 1, 15), {LigneContrat{100, 1}}, {}, "F");
        Contrats::contrat("CO-2", "06", "04", QDate(2025, 1, 31));
        Contrats::contrat("CO-3", "04", "04", QDate(2025, 1, 15), {LigneContrat{100, 1}}, {}, "T", "T");
        ExecuterSql(
            "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, PERIODICITE_FACTURATION) "
            "VALUES ('ENTR', 'Entretien', '08', '04')");
        ExecuterSql("UPDATE CONTRATS SET TYPE_CONTRAT = 'ENTR'");
    }
};

// Drives the next date dialog: the date typed, then "Valider"; the errors it showed.
void DateSuivante(const QDate& date, QStringList* erreurs = nullptr) {
    inNextModal([date, erreurs](QWidget* w) {
        auto* champ = w->findChild<TPlannerDatePicker*>();
        ASSERT_NE(champ, nullptr) << w->objectName().toStdString();
        champ->setDate(date);
        MessageSeam::clear();
        w->findChild<QPushButton*>(QStringLiteral("BtnValider"))->click();
        if (erreurs)
            *erreurs = shownTexts(MessageSeam::Kind::Erreur);
        if (w->isVisible())
            static_cast<QDialog*>(w)->reject();
    });
}

} // namespace

// The buttons follow the selected contract's state: a draft is modified, another contract viewed;
// the print's, the mail's and the documents' stay disabled while their subsystems are not there.
TEST(FenetresContrats, TheListsButtonsFollowTheContractsState) {
    ListeContrats t;
    TFrmListeContrats frm;
    frm.show();
    TDataSet& tbl = *frm.Module()->TblContrats;
    ASSERT_EQ(frm.GrdContrats->model()->rowCount(), 3);
    struct Cas {
        const char* numero;
        bool modifier, supprimer, valider, facturer, cloturer;
    };
    const Cas cas[] = {
        {"CO-1", true, true, true, true, false},
        {"CO-2", false, false, false, true, true},
        {"CO-3", false, false, false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.numero);
        ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QString::fromLatin1(c.numero)));
        frm.MajBoutons();
        EXPECT_EQ(frm.BtnModifier->isVisible(), c.modifier);
        EXPECT_EQ(frm.BtnVisualiser->isVisible(), !c.modifier);
        EXPECT_EQ(frm.BtnSupprimer->isEnabled(), c.supprimer);
        EXPECT_EQ(frm.BtnConfirmer->isEnabled(), c.valider);
        EXPECT_EQ(frm.BtnFacturer->isEnabled(), c.facturer);
        EXPECT_EQ(frm.BtnCloturer->isEnabled(), c.cloturer);
        EXPECT_TRUE(frm.BtnDupliquer->isEnabled());
        EXPECT_TRUE(frm.BtnCreer->isEnabled());
        EXPECT_EQ(frm.BtnModifier->isEnabled(), c.modifier);
        EXPECT_EQ(frm.BtnVisualiser->isEnabled(), !c.modifier);
        for (QPushButton* b :
             {frm.BtnImprimer, frm.BtnEnvoiMail, frm.BtnNumeriser, frm.BtnRattacher, frm.BtnVisuDoc})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // once the contract's layout is installed, the print and the mail take the selected contract
    {
        QList<TDocumentApercu> imprimes, envoyes;
        TSortiesDocument s;
        s.Choix = [&imprimes](QWidget*, const TDocumentApercu& d) { imprimes << d; };
        s.Mail = [&envoyes](QWidget*, const TDocumentApercu& d) { envoyes << d; };
        EnregistrerSortiesDocument(QStringLiteral("CO"), s);
        ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-2")));
        frm.MajBoutons();
        EXPECT_TRUE(frm.BtnImprimer->isEnabled());
        EXPECT_TRUE(frm.BtnEnvoiMail->isEnabled());
        frm.BtnImprimer->click();
        frm.BtnEnvoiMail->click();
        EnregistrerSortiesDocument(QStringLiteral("CO"), {});
        ASSERT_EQ(imprimes.size(), 1);
        EXPECT_EQ(imprimes[0].DfNum, QStringLiteral("CO-2"));
        EXPECT_EQ(imprimes[0].DfType, QStringLiteral("CO"));
        EXPECT_FALSE(imprimes[0].CliCode.isEmpty());
        ASSERT_EQ(envoyes.size(), 1);
        EXPECT_EQ(envoyes[0].DfNum, QStringLiteral("CO-2"));
        frm.MajBoutons();
        EXPECT_FALSE(frm.BtnImprimer->isEnabled());
    }
    // the search follows the typing
    taper(frm.EdRechNum, QStringLiteral("o-2"));
    EXPECT_EQ(frm.GrdContrats->model()->rowCount(), 1);
    taper(frm.EdRechNum, QString());
    EXPECT_EQ(frm.GrdContrats->model()->rowCount(), 3);
    // renumbering a validated contract is refused
    ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-2")));
    MessageSeam::clear();
    frm.BtnModifNum->click();
    EXPECT_EQ(Erreurs(), QStringList{"Vous ne pouvez pas modifier le numéro d'un contrat validé ou clôturé"});
}

// "Valider" then its invoice, "Fact. échéance", and "Clôturer" with the end date's checks.
TEST(FenetresContrats, TheListValidatesInvoicesAndClosesAContract) {
    ListeContrats t;
    TFrmListeContrats frm;
    frm.show();
    TDataSet& tbl = *frm.Module()->TblContrats;

    // the draft validated, its first term invoiced on the date asked, no schedule for equal codes
    ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-1")));
    frm.MajBoutons();
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(true);
    DateSuivante(QDate(2025, 1, 15));
    frm.BtnConfirmer->click();
    EXPECT_EQ(ValeurSql("SELECT DF_VALIDE FROM CONTRATS WHERE DF_NUM_CO = 'CO-1'").toString(), "T");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"La facture N° FA-2025-00001 a été créée"});
    EXPECT_FALSE(frm.BtnConfirmer->isEnabled());

    // "Fact. échéance" of a contract the editor would split: the invoice alone
    ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-2")));
    frm.MajBoutons();
    MessageSeam::clear();
    DateSuivante(QDate(2025, 1, 31));
    AppContext.principale.WMajTdB = false;
    frm.BtnFacturer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"La facture N° FA-2025-00002 a été créée"});
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM FACTACT"), 0);
    // the home page counts that invoice: it is shown again when the list closes
    EXPECT_TRUE(AppContext.principale.WMajTdB);

    // closing: the end proposed is the end of the last term; one before the start is refused
    ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-2")));
    frm.MajBoutons();
    MessageSeam::queueAnswer(true);
    QStringList erreurs;
    inNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFrmSelectionDateFinContrat*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->EdDateFin->Date(),
                  QDate(2025, 4, 29)); // the quarter from 31/01 ends the day before 30/04
        dlg->EdDateFin->setDate(QDate(2025, 1, 30));
        MessageSeam::clear();
        dlg->BtnValiderClick();
        erreurs = Erreurs();
        EXPECT_TRUE(dlg->isVisible());
        dlg->EdDateFin->setDate(QDate(2025, 1, 31));
        dlg->BtnValiderClick();
    });
    frm.BtnCloturer->click();
    EXPECT_EQ(erreurs,
              QStringList{"La date de fin du contrat ne peut être antérieure à la date de début de contrat, "
                          "veuillez vérifier votre saisie"});
    EXPECT_EQ(ValeurSql("SELECT DF_CLOS FROM CONTRATS WHERE DF_NUM_CO = 'CO-2'").toString(), "T");
    EXPECT_EQ(ValeurSql("SELECT DATE_FIN_CONTRAT FROM CONTRATS WHERE DF_NUM_CO = 'CO-2'").toDate(),
              QDate(2025, 1, 31));
    EXPECT_FALSE(frm.BtnCloturer->isEnabled());
}

namespace {

// A bank account, a payment mode and two expense types (one not offered for purchases), and a
// schedule that has generated an expense.
struct Echeanciers : Contrats {
    Echeanciers() {
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT) VALUES ('BQ', 'Compte courant', 'T')");
        ExecuterSql("INSERT INTO TYPE_DEPENSE (CODE_TYP_DEP, LIB_TYP_DEP, SAISIE_ACHAT) VALUES ('BUREAUX', "
                    "'Bureaux', "
                    "'T')");
        ExecuterSql("INSERT INTO TYPE_DEPENSE (CODE_TYP_DEP, LIB_TYP_DEP, SAISIE_ACHAT) VALUES ('HORSACHAT', "
                    "'Hors achats', 'F')");
        ExecuterSql(
            "INSERT INTO ECHEANCIER (ID, PERIODE, DATE_DEBUT, AC_TYPE_DEP, AC_REF, AC_NATURE, AC_PAIEMENT, "
            "AC_MONTANT, RBA_NOM) VALUES (3, '04', '2024-11-05', 'BUREAUX', 'Bureau', 'Loyer', 'CHQ', 400, "
            "'BQ')");
        ExecuterSql("INSERT INTO ECHEANCIER_DETAIL (ECHEANCE_ID, AC_ID, EXERCICE) VALUES (3, 1, 1)");
    }
};

} // namespace

namespace {

// The attachments' windows as the list sees them: what each was given; attaching writes the row
// the real window would.
struct DocumentsContrat : IServicesDocuments {
    QStringList appels;
    bool Disponible() const override { return true; }
    bool Rattacher(const RattachementDocument& r, QWidget*) override {
        noter("Rattacher", r);
        ExecuterSql("INSERT INTO DOCUMENTS (ID, CLI_CODE, DF_NUM, DF_TYPE, FICHIER) VALUES (1, :C, :N, '30', "
                    "'bon.pdf')",
                    {{"C", r.cliCode}, {"N", r.dfNum}});
        return true;
    }
    bool Numeriser(const RattachementDocument& r, QWidget*) override { return noter("Numeriser", r); }
    void Visualiser(const RattachementDocument& r, QWidget*) override { noter("Visualiser", r); }
    bool ADesDocuments(const RattachementDocument& r) override {
        return Contrats::nombre("SELECT COUNT(*) FROM DOCUMENTS WHERE DF_TYPE = '30' AND DF_NUM = :N",
                                {{"N", r.dfNum}}) > 0;
    }
    bool noter(const char* appel, const RattachementDocument& r) {
        appels << QString::fromLatin1(appel) + ' ' + QString::number(r.type) + ' ' + r.dfNum + ' ' +
                      r.cliCode + ' ' + r.cliRaisoc;
        return true;
    }
};

} // namespace

// With the attachments' windows and the contract's outputs there, the list hands them the current
// contract: kind 30, its number and client; viewing a contract with nothing attached says so; an
// attachment is counted in "Documents" at once, the list staying on the contract.
TEST(FenetresContrats, TheListHandsTheContractToItsDocumentsPrintAndMail) {
    ListeContrats t;
    auto documents = std::make_shared<DocumentsContrat>();
    InstallerServicesDocuments(documents);
    struct Retrait {
        ~Retrait() {
            EnregistrerSortiesDocument(QStringLiteral("CO"), {});
            InstallerServicesDocuments(nullptr);
        }
    } retrait;
    QStringList sorties;
    TSortiesDocument co;
    co.Impression = [&](QWidget*, const TDocumentApercu& d, bool) {
        sorties << "imprimé " + d.DfNum + ' ' + d.CliCode;
    };
    co.Mail = [&](QWidget*, const TDocumentApercu& d) { sorties << "envoyé " + d.DfNum + ' ' + d.CliCode; };
    EnregistrerSortiesDocument(QStringLiteral("CO"), co);
    {
        TFrmListeContrats frm;
        frm.show();
        TDataSet& tbl = *frm.Module()->TblContrats;
        ASSERT_TRUE(tbl.Locate(QStringLiteral("DF_NUM_CO"), QStringLiteral("CO-3"))); // closed
        frm.MajBoutons();
        for (QPushButton* b :
             {frm.BtnImprimer, frm.BtnEnvoiMail, frm.BtnNumeriser, frm.BtnRattacher, frm.BtnVisuDoc})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        MessageSeam::clear();
        frm.BtnVisuDoc->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Aucun document rattaché à ce contrat"});
        EXPECT_EQ(documents->appels, QStringList{});
        frm.BtnRattacher->click();
        EXPECT_EQ(tbl.FieldByName(QStringLiteral("DF_NUM_CO")).AsString(), "CO-3");
        EXPECT_EQ(tbl.FieldByName(QStringLiteral("NB_DOC")).AsInteger(), 1);
        frm.BtnVisuDoc->click();
        frm.BtnNumeriser->click();
        EXPECT_EQ(documents->appels, (QStringList{"Rattacher 30 CO-3 CL001 Dupont et Fils",
                                                  "Visualiser 30 CO-3 CL001 Dupont et Fils",
                                                  "Numeriser 30 CO-3 CL001 Dupont et Fils"}));
        frm.BtnImprimer->click();
        frm.BtnEnvoiMail->click();
        EXPECT_EQ(sorties, (QStringList{"imprimé CO-3 CL001", "envoyé CO-3 CL001"}));
    }
}

// The schedule entry's refusals in their order (text with the field's label, control focused,
// nothing written); then a schedule saved, given its identifier, found again in the list; closing
// the list runs the generation.
TEST(FenetresContrats, AnExpenseScheduleIsCheckedThenSaved) {
    Echeanciers e;
    int generations = 0;
    ApresFermetureEcheancier() = [&] { ++generations; };
    auto frm = std::make_unique<TFrmEcheancePai>();
    frm->show();
    ASSERT_EQ(frm->DBGrid1->model()->rowCount(), 1);
    struct Cas {
        bool periode, debut, type;
        QString reference, nature;
        bool banque, paiement;
        QString montant, erreur;
        const char* focus;
    };
    const Cas cas[] = {
        {false, true, true, "Loyer", "Loyer", true, true, "400",
         "Le champ \"<B>Périodicité</B>\" est obligatoire", "LstPeriode"},
        {true, false, true, "Loyer", "Loyer", true, true, "400",
         "Le champ \"<B>Date début</B>\" est obligatoire", "EdDateDebut"},
        {true, true, false, "Loyer", "Loyer", true, true, "400",
         "Le champ \"<B>Type dépense</B>\" est obligatoire", "LstTypeDepense"},
        {true, true, true, "  ", "Loyer", true, true, "400", "Le champ \"<B>Référence</B>\" est obligatoire",
         "EdReference"},
        {true, true, true, "Loyer", " ", true, true, "400",
         "Le champ \"<B>Nature dépense</B>\" est obligatoire", "EdNature"},
        {true, true, true, "Loyer", "Loyer", false, true, "400",
         "Le champ \"<B>Poste de trésorerie</B>\" est obligatoire", "LstBanque"},
        {true, true, true, "Loyer", "Loyer", true, false, "400",
         "Le champ \"<B>Mode de paiement</B>\" est obligatoire", "LstPaiement"},
        {true, true, true, "Loyer", "Loyer", true, true, "0", "Le champ \"<B>Montant</B>\" est obligatoire",
         "EdMontant"},
    };
    const QString avant = ContenuTables({"ECHEANCIER"});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.erreur.toStdString());
        inNextModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TFrmAjoutModEcheancePai*>(w);
            ASSERT_NE(dlg, nullptr);
            // only the types offered for purchases in a new schedule
            EXPECT_EQ(dlg->LstTypeDepense->findText(QStringLiteral("Hors achats")), -1);
            EXPECT_FALSE(dlg->BtnDetail->isEnabled());
            if (c.periode)
                choisir(dlg->LstPeriode, QStringLiteral("Mensuelle"));
            if (c.debut)
                taper(dlg->EdDateDebut, QStringLiteral("05/01/2025"));
            if (c.type)
                choisir(dlg->LstTypeDepense, QStringLiteral("Bureaux"));
            taper(dlg->EdReference, c.reference);
            taper(dlg->EdNature, c.nature);
            if (c.banque)
                choisir(dlg->LstBanque, QStringLiteral("BQ"));
            if (c.paiement)
                choisir(dlg->LstPaiement, QStringLiteral("Chèque"));
            taper(dlg->EdMontant, c.montant);
            MessageSeam::clear();
            dlg->BtnEnregistrer->click();
            EXPECT_EQ(Erreurs(), QStringList{c.erreur});
            EXPECT_EQ(dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString(), c.focus);
            EXPECT_TRUE(dlg->isVisible());
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        frm->BtnCreer->click();
        EXPECT_EQ(ContenuTables({"ECHEANCIER"}), avant);
    }
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModEcheancePai*>(w);
        // the lists picked with the mouse keep what was picked
        choisirALaSouris(dlg->LstPeriode, QStringLiteral("Trimestrielle"));
        EXPECT_EQ(dlg->LstPeriode->currentText(), QStringLiteral("Trimestrielle"));
        taper(dlg->EdDateDebut, QStringLiteral("05/01/2025"));
        choisirALaSouris(dlg->LstTypeDepense, QStringLiteral("Bureaux"));
        EXPECT_EQ(dlg->LstTypeDepense->currentText(), QStringLiteral("Bureaux"));
        taper(dlg->EdReference, QStringLiteral("Entrepôt"));
        taper(dlg->EdNature, QStringLiteral("Loyer"));
        choisir(dlg->LstBanque, QStringLiteral("BQ"));
        choisir(dlg->LstPaiement, QStringLiteral("Chèque"));
        taper(dlg->EdMontant, QStringLiteral("1250,5"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible()) << Erreurs().join('|').toStdString();
    });
    frm->BtnCreer->click();
    EXPECT_EQ(ValeurSql("SELECT PERIODE || '|' || AC_REF || '|' || CAST(AC_MONTANT AS NUMERIC(12, 2)) || '|' "
                        "|| AC_PAIEMENT FROM ECHEANCIER "
                        "WHERE ID <> 3")
                  .toString(),
              "06|Entrepôt|1250.50|CHQ");
    EXPECT_GT(ValeurSql("SELECT ID FROM ECHEANCIER WHERE AC_REF = 'Entrepôt'").toInt(), 0);
    EXPECT_EQ(frm->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(frm->Module()->TblEcheancier->FieldByName(QStringLiteral("AC_REF")).AsString(), "Entrepôt");
    EXPECT_EQ(generations, 0);
    frm->BtnFermer->click();
    EXPECT_EQ(generations, 1);
    ApresFermetureEcheancier() = nullptr;
}

// A schedule that has generated expenses keeps its periodicity and start, shows them in its
// detail and is not deleted; one that has not is.
TEST(FenetresContrats, AnExpenseScheduleWithExpensesIsNotDeleted) {
    Echeanciers e;
    ExecuterSql("INSERT INTO ACHAT (ID, ID_EXERCICE, AC_DATE, AC_REF, RBA_NOM, AC_MONTANT) VALUES (1, 1, "
                "'2024-12-05', "
                "'Bureau', 'BQ', 400)");
    ExecuterSql(
        "INSERT INTO ECHEANCIER (ID, PERIODE, DATE_DEBUT, AC_TYPE_DEP, AC_REF, AC_NATURE, AC_PAIEMENT, "
        "AC_MONTANT, RBA_NOM) VALUES (4, '02', '2025-01-05', 'BUREAUX', 'Garage', 'Loyer', 'CHQ', 40, 'BQ')");
    TFrmEcheancePai frm;
    frm.show();
    TDataSet& tbl = *frm.Module()->TblEcheancier;
    ASSERT_TRUE(tbl.Locate(QStringLiteral("ID"), 3));
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModEcheancePai*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->LstPeriode->isEnabled());
        EXPECT_FALSE(dlg->EdDateDebut->isEnabled());
        EXPECT_GE(dlg->LstTypeDepense->findText(QStringLiteral("Hors achats")), 0);
        inNextModal([](QWidget* d) {
            auto* detail = qobject_cast<TFrmDetailEcheance*>(d);
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->GrdDetail->model()->rowCount(), 1);
            EXPECT_EQ(detail->GrdDetail->model()->index(0, 2).data().toString(), "Bureau");
            QTest::keyClick(detail, Qt::Key_Escape);
        });
        dlg->BtnDetail->click();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    frm.BtnModifier->click();
    MessageSeam::clear();
    frm.BtnSupprimer->click();
    EXPECT_EQ(Erreurs(),
              QStringList{"Des échéances automatiques ont été générées, pour mettre fin à cette échéance, "
                          "vous devez renseigner la date de fin, Suppression Impossible"});
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM ECHEANCIER WHERE ID = 3"), 1);
    ASSERT_TRUE(tbl.Locate(QStringLiteral("ID"), 4));
    frm.BtnSupprimer->click();
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM ECHEANCIER"), 1);
    EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 1);
}

// The schedule entry's four "+": each off until its subsystem's entry is there; the row saved in
// that entry is listed and chosen, and the schedule stores it; an entry left without saving keeps
// the choice made before.
TEST(FenetresContrats, AnExpenseScheduleTakesTheEntriesJustCreated) {
    Echeanciers e;
    ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT) VALUES ('AAA', 'Autre', 'F')");
    TFrmEcheancePai frm;
    frm.show();
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModEcheancePai*>(w);
        ASSERT_NE(dlg, nullptr);
        for (QWidget* b : std::initializer_list<QWidget*>{dlg->BtnAjoutTypeDepense, dlg->BtnAjoutFournisseur,
                                                          dlg->BtnAjoutBanque, dlg->BtnAjoutModePaiement})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    frm.BtnCreer->click();

    OuvreurFactice type(QStringLiteral("TFrmAjoutModTypDep"), [] {
        ExecuterSql("INSERT INTO TYPE_DEPENSE (CODE_TYP_DEP, LIB_TYP_DEP, SAISIE_ACHAT) VALUES ('ASSUR', "
                    "'Assurances', 'T')");
    });
    OuvreurFactice fournisseur(QStringLiteral("TFrmAjoutModFour"), [] {
        ExecuterSql(
            "INSERT INTO FOURNISSEUR (FOU_CODE, COD_CIV, FOU_RAISOC, DF_TYPE_PAIEMENT) VALUES ('F0009', "
            "'SA', 'Mutuelle Ouest', 'CB')");
    });
    OuvreurFactice banque(QStringLiteral("TFrmAjoutModBanque"), [] {
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT) VALUES ('LIVRET', 'Livret', 'F')");
    });
    OuvreurFactice paiement(QStringLiteral("TFrmAjoutModPai")); // left without saving
    inNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModEcheancePai*>(w);
        ASSERT_NE(dlg, nullptr);
        choisir(dlg->LstPeriode, QStringLiteral("Mensuelle"));
        taper(dlg->EdDateDebut, QStringLiteral("05/01/2025"));
        choisir(dlg->LstBanque, QStringLiteral("AAA"));
        choisir(dlg->LstPaiement, QStringLiteral("Chèque"));
        struct Cas {
            QToolButton* bouton;
            QComboBox* liste;
            const char* affiche;
        };
        for (const Cas& c : {Cas{dlg->BtnAjoutTypeDepense, dlg->LstTypeDepense, "Assurances"},
                             Cas{dlg->BtnAjoutFournisseur, dlg->LstFournisseur, "Mutuelle Ouest"},
                             Cas{dlg->BtnAjoutBanque, dlg->LstBanque, "LIVRET"},
                             Cas{dlg->BtnAjoutModePaiement, dlg->LstPaiement, "Chèque"}}) {
            SCOPED_TRACE(c.bouton->objectName().toStdString());
            ASSERT_TRUE(c.bouton->isEnabled());
            MessageSeam::clear();
            c.bouton->click();
            EXPECT_EQ(Erreurs(), QStringList{});
            EXPECT_EQ(c.liste->currentText(), QString::fromUtf8(c.affiche));
            EXPECT_EQ(dlg->focusWidget(), c.liste);
        }
        taper(dlg->EdReference, QStringLiteral("Contrat RC"));
        taper(dlg->EdNature, QStringLiteral("Assurance"));
        taper(dlg->EdMontant, QStringLiteral("85"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible()) << Erreurs().join('|').toStdString();
    });
    frm.BtnCreer->click();
    EXPECT_EQ(type.ouvertures + fournisseur.ouvertures + banque.ouvertures + paiement.ouvertures, 4);
    EXPECT_EQ(ValeurSql("SELECT AC_TYPE_DEP || '|' || AC_FOU_CODE || '|' || RBA_NOM || '|' || AC_PAIEMENT "
                        "FROM ECHEANCIER WHERE AC_REF = 'Contrat RC'")
                  .toString(),
              "ASSUR|F0009|LIVRET|CHQ");
}

// With several trading entities, the entity picker beside "Autre Entité": on once ticked; the
// entity chosen goes into the schedule; cancelled, the company itself.
TEST(FenetresContrats, AnExpenseSchedulesEntityComesFromThePicker) {
    Echeanciers e;
    ParamGene->SetMultiEntites(true);
    ExecuterSql("DELETE FROM ENTITE");
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Boutique du port')");
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Atelier Lune')");
    TFrmEcheancePai frm;
    frm.show();
    TDataSet& tbl = *frm.Module()->TblEcheancier;
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(k == Qt::Key_Return ? "choisie" : "annulée");
        ASSERT_TRUE(tbl.Locate(QStringLiteral("ID"), 3));
        inNextModal([k](QWidget* w) {
            auto* dlg = qobject_cast<TFrmAjoutModEcheancePai*>(w);
            ASSERT_NE(dlg, nullptr);
            EXPECT_TRUE(dlg->BtnAideEntite->isVisible());
            EXPECT_FALSE(dlg->BtnAideEntite->isEnabled());
            dlg->CbxEntite->click();
            ASSERT_TRUE(dlg->BtnAideEntite->isEnabled());
            inNextModal([k](QWidget* choix) {
                Pilote p{choix};
                p.montrer();
                p.touche(k); // the first in name order, or cancelled
            });
            dlg->BtnAideEntite->click();
            EXPECT_EQ(dlg->EdEntite->text(),
                      k == Qt::Key_Return ? QStringLiteral("Atelier Lune") : ParamEnt->EntRaisoc());
            dlg->BtnEnregistrer->click();
            EXPECT_FALSE(dlg->isVisible()) << Erreurs().join('|').toStdString();
        });
        frm.BtnModifier->click();
        EXPECT_EQ(ValeurSql("SELECT COALESCE(ENTITE_RAISOC, '') FROM ECHEANCIER WHERE ID = 3").toString(),
                  k == Qt::Key_Return ? QStringLiteral("Atelier Lune") : ParamEnt->EntRaisoc());
    }
}
