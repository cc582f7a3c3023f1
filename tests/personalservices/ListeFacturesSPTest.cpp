#include "ServicesPersonneFixture.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/PlannerDatePicker.h"
#include "personalservices/core/MFacturesSP.h"
#include "personalservices/ui/FDetailFactureSP.h"
#include "personalservices/ui/FLstFacturesSP.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

QStringList Numeros(TDataSet& ds) {
    QStringList l;
    for (ds.First(); !ds.Eof(); ds.Next())
        l << TexteChamp(ds, "DF_NUM");
    return l;
}

// Five invoices of March: A validated, B validated and paid, C neither, D validated and
// cancelled, E cancelled only.
void CinqFactures() {
    using SP = ServicesPersonne;
    const struct {
        const char* num;
        bool valide, reglee, annulee;
    } f[] = {{"A", true, false, false},
             {"B", true, true, false},
             {"C", false, false, false},
             {"D", true, false, true},
             {"E", false, false, true}};
    int jour = 1;
    for (const auto& x : f) {
        SP::Facture d;
        d.date = QDate(2024, 3, jour++);
        d.valide = x.valide;
        d.reglee = x.reglee;
        d.annulee = x.annulee;
        SP::facture(QString::fromLatin1(x.num), d);
        SP::ligne(QString::fromLatin1(x.num), 1);
    }
    // outside the period, and an invoice without personal-services line
    SP::facture(QStringLiteral("OLD"), {.date = QDate(2023, 12, 31)});
    SP::ligne(QStringLiteral("OLD"), 1);
    SP::facture(QStringLiteral("NOSP"));
    SP::ligne(QStringLiteral("NOSP"), 1, {.sp = false});
}

QString Etat(const QList<QCheckBox*>& boites, bool actives) {
    QString s;
    for (QCheckBox* b : boites)
        s += (actives ? b->isEnabled() : b->isChecked()) ? u'1' : u'0';
    return s;
}

} // namespace

// The check's log: the header at the moment of the check, one line per line in error (the
// personal-services lines only, compared at the cent), the summary with the contact address.
TEST(ListeFacturesSP, LeControleEcritSonJournalOctetPourOctet) {
    ServicesPersonne sp;
    using SP = ServicesPersonne;
    SP::facture(QStringLiteral("FA-2024-00001"));
    SP::ligne(QStringLiteral("FA-2024-00001"), 1, {.qte = 3}); // no intervention
    SP::ligne(QStringLiteral("FA-2024-00001"), 2, {.qte = 0.3});
    for (double d : {0.1, 0.2}) {
        SP::Intervention i;
        i.duree = d;
        SP::intervention(QStringLiteral("FA-2024-00001"), 2, QStringLiteral("MENAGE"), i);
    }
    SP::ligne(QStringLiteral("FA-2024-00001"), 3, {.qte = 5, .sp = false});
    SP::facture(QStringLiteral("FA-2024-00002"),
                {.client = QStringLiteral("CL002"), .date = QDate(2024, 3, 2)});
    SP::ligne(QStringLiteral("FA-2024-00002"), 1, {.qte = 1234.5});
    SP::intervention(QStringLiteral("FA-2024-00002"), 1, QStringLiteral("MENAGE"), {.duree = 1000});
    SP::ligne(QStringLiteral("FA-2024-00002"), 2, {.qte = 1.5});
    for (double d : {0.5, 1.0}) {
        SP::intervention(QStringLiteral("FA-2024-00002"), 2, QStringLiteral("MENAGE"), {.duree = d});
    }

    TMdFacturesSP md;
    md.Filtrer(QDate(2024, 1, 1), QDate(2024, 12, 31), {});
    md.TblFactures->Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-00001"));
    const auto r = md.Controler(AppContext.fixedNow);
    EXPECT_EQ(r.erreurs, 2);
    EXPECT_TRUE(r.fichier.endsWith(QStringLiteral("/log_erreurs_SP-20240315-093005.log")))
        << r.fichier.toStdString();
    const QString tirets(75, u'-');
    const QString attendu =
        tirets + "\r\n15/03/2024 09:30:05 FICHIERS DES ERREURS SUR LES SERVICES A LA PERSONNE  \r\n" +
        tirets +
        "\r\n"
        "Facture N° FA-2024-00002 - Ligne N° : 1 - Prestation : MENAGE La quantité indiquée sur la ligne de "
        "facture est de : 1 234,50 alors que la somme totale des interventions déclarée pour cette ligne de "
        "facture est de 1 000,00\r\n"
        "Facture N° FA-2024-00001 - Ligne N° : 1 - Prestation : MENAGE La quantité indiquée sur la ligne de "
        "facture est de : 3,00 alors que la somme totale des interventions déclarée pour cette ligne de "
        "facture "
        "est de 0,00\r\n"
        "2 erreurs ont été détectées, veuillez les corriger ou contacter Brevalis à contact@brevalis.fr\r\n";
    EXPECT_EQ(QString::fromUtf8(SP::contenu(r.fichier)), attendu);
    // back on the invoice it was on
    EXPECT_EQ(TexteChamp(*md.TblFactures, "DF_NUM"), QStringLiteral("FA-2024-00001"));

    // a second check in the same second appends its own header and summary to the same file
    const auto r2 = md.Controler(AppContext.fixedNow);
    EXPECT_EQ(r2.fichier, r.fichier);
    EXPECT_EQ(QString::fromUtf8(SP::contenu(r.fichier)), attendu + attendu);
}

TEST(ListeFacturesSP, UneSeuleErreurEtAucune) {
    ServicesPersonne sp;
    using SP = ServicesPersonne;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 0}); // nothing to do, nothing done
    TMdFacturesSP md;
    md.Filtrer(QDate(2024, 1, 1), QDate(2024, 12, 31), {});
    const auto ok = md.Controler(AppContext.fixedNow);
    EXPECT_EQ(ok.erreurs, 0);
    EXPECT_TRUE(
        QString::fromUtf8(SP::contenu(ok.fichier)).endsWith(QStringLiteral("Aucune erreur détectée\r\n")));
    SP::ligne(QStringLiteral("F1"), 2, {.qte = 2});
    const auto un = md.Controler(AppContext.fixedNow.addSecs(1));
    EXPECT_EQ(un.erreurs, 1);
    EXPECT_TRUE(
        QString::fromUtf8(SP::contenu(un.fichier))
            .endsWith(QStringLiteral("1 erreur détectée, veuillez les corriger ou contacter Brevalis à "
                                     "contact@brevalis.fr\r\n")));
}

// The filter boxes: each click applies its rules to the others (and theirs in turn), then the
// list is read again by the boxes.
TEST(ListeFacturesSP, LesCasesDeFiltre) {
    ServicesPersonne sp;
    CinqFactures();
    TFrmLstFacturesSP f;
    f.show();
    const QList<QCheckBox*> boites = {f.CbxToutesLesFactures, f.CbxFacturesReglees, f.CbxFacturesNonReglees,
                                      f.CbxFacturesValidees, f.CbxFacturesAnnulees};
    // order of the states: all, paid, unpaid, validated, cancelled
    const struct {
        const char* nom;
        std::vector<QCheckBox*> clics;
        const char *coches, *actives;
        QStringList liste;
    } cas[] = {
        {"au départ", {}, "10000", "10000", {"C", "B", "A"}},
        {"toutes décochée", {f.CbxToutesLesFactures}, "00000", "11111", {"C"}},
        {"non réglées", {f.CbxToutesLesFactures, f.CbxFacturesNonReglees}, "00100", "10100", {"C", "A"}},
        {"non réglées décochée",
         {f.CbxToutesLesFactures, f.CbxFacturesNonReglees, f.CbxFacturesNonReglees},
         "00000",
         "11111",
         {"C"}},
        {"réglées", {f.CbxToutesLesFactures, f.CbxFacturesReglees}, "01010", "11001", {"B"}},
        {"réglées puis annulées",
         {f.CbxToutesLesFactures, f.CbxFacturesReglees, f.CbxFacturesAnnulees},
         "00011",
         "11111",
         {"D"}},
        {"validées", {f.CbxToutesLesFactures, f.CbxFacturesValidees}, "00010", "11111", {"A"}},
        {"annulées non validées",
         {f.CbxToutesLesFactures, f.CbxFacturesAnnulees, f.CbxFacturesValidees},
         "00001",
         "11111",
         {"E"}},
        {"toutes recochée",
         {f.CbxToutesLesFactures, f.CbxFacturesReglees, f.CbxToutesLesFactures},
         "10000",
         "10000",
         {"C", "B", "A"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // back to the start
        if (!f.CbxToutesLesFactures->isChecked())
            f.CbxToutesLesFactures->click();
        for (QCheckBox* b : c.clics)
            b->click();
        EXPECT_EQ(Etat(boites, false), QString::fromLatin1(c.coches));
        EXPECT_EQ(Etat(boites, true), QString::fromLatin1(c.actives));
        EXPECT_EQ(Numeros(*f.Donnees().TblFactures), c.liste);
    }
}

TEST(ListeFacturesSP, EntitePeriodeEtControlesDeDates) {
    ServicesPersonne sp([] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET MULTI_ENTITES = 'T'"); });
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('L''Atelier d''en face')");
    CinqFactures();
    ServicesPersonne::Facture autre;
    autre.entite = QStringLiteral("L'Atelier d'en face");
    autre.date = QDate(2024, 2, 10);
    ServicesPersonne::facture(QStringLiteral("X"), autre);
    ServicesPersonne::ligne(QStringLiteral("X"), 1);
    TFrmLstFacturesSP f;
    f.show();
    ASSERT_TRUE(f.EdEntite->isVisible());
    EXPECT_EQ(f.EdEntite->count(), 4); // TOUTES, the company, then the entities
    f.EdEntite->setCurrentText(QStringLiteral("L'Atelier d'en face"));
    f.BtnNouveau->click();
    EXPECT_EQ(Numeros(*f.Donnees().TblFactures), QStringList{QStringLiteral("X")});

    f.EdEntite->setCurrentIndex(0);
    const struct {
        const char *debut, *fin, *message;
        QStringList liste;
    } cas[] = {
        {"", "31/03/2024", "La date de début de période est obligatoire, veuillez vérifier votre saisie", {}},
        {"01/03/2024", "", "La date de fin de période est obligatoire, veuillez vérifier votre saisie", {}},
        {"02/03/2024",
         "01/03/2024",
         "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie",
         {}},
        {"02/03/2024", "02/03/2024", nullptr, {"B"}},
        {"01/01/2023", "31/12/2023", nullptr, {"OLD"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.debut);
        MessageSeam::clear();
        f.EdDateDebut->setText(QString::fromLatin1(c.debut));
        f.EdDateFin->setText(QString::fromLatin1(c.fin));
        const QStringList avant = Numeros(*f.Donnees().TblFactures);
        f.BtnNouveau->click();
        if (c.message) {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(Numeros(*f.Donnees().TblFactures), avant);
        } else {
            EXPECT_TRUE(MessageSeam::shown().isEmpty());
            EXPECT_EQ(Numeros(*f.Donnees().TblFactures), c.liste);
        }
    }
}

TEST(ListeFacturesSP, ListeVideEtVerification) {
    ServicesPersonne sp;
    using SP = ServicesPersonne;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 3});
    TFrmLstFacturesSP f;
    f.show();
    ASSERT_EQ(f.Donnees().TblFactures->RecordCount(), 1);
    EXPECT_TRUE(f.BtnControler->isEnabled());
    EXPECT_TRUE(f.BtnVisualiser->isEnabled());

    // errors: the question, then the log shown under its title
    MessageSeam::queueAnswer(true);
    QString titre, texte;
    inNextModal([&](QWidget* w) {
        auto* m = qobject_cast<TFrmMemoImport*>(w);
        ASSERT_NE(m, nullptr);
        titre = m->windowTitle();
        texte = m->MemoImport->toPlainText();
        m->close();
    });
    f.BtnControler->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{QStringLiteral("Contrôle terminé avec des erreurs")});
    EXPECT_EQ(titre, QStringLiteral("Erreurs dans les services à la personne"));
    EXPECT_TRUE(texte.contains(QStringLiteral("Facture N° F1 - Ligne N° : 1"))) << texte.toStdString();

    // an empty period: nothing to check or to show, no move
    f.EdDateDebut->setText(QStringLiteral("01/01/2020"));
    f.EdDateFin->setText(QStringLiteral("31/12/2020"));
    f.BtnNouveau->click();
    for (QWidget* w : std::initializer_list<QWidget*>{f.BtnControler, f.LblControler, f.BtnVisualiser,
                                                      f.LblVisualiser, f.Navigation.first, f.Navigation.prec,
                                                      f.Navigation.suiv, f.Navigation.last})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST(ListeFacturesSP, AucuneErreurEtDetailDeLaLigneCourante) {
    ServicesPersonne sp;
    using SP = ServicesPersonne;
    SP::facture(QStringLiteral("F1"), {.client = QStringLiteral("CL002")});
    SP::ligne(QStringLiteral("F1"), 1);
    SP::intervention(QStringLiteral("F1"), 1, QStringLiteral("MENAGE"), {.client = QStringLiteral("CL002")});
    TFrmLstFacturesSP f;
    f.show();
    f.BtnControler->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{QStringLiteral("Aucune erreur détectée")});

    FactureSP vue;
    inNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmDetailFactureSP*>(w);
        ASSERT_NE(d, nullptr);
        vue.dfNum = TexteChamp(*d->Donnees().TblLigneDF, "DF_NUM");
        d->BtnQuitter->click();
    });
    f.BtnVisualiser->click();
    EXPECT_EQ(vue.dfNum, QStringLiteral("F1"));
    EXPECT_EQ(f.FactureCourante().cliCode, QStringLiteral("CL002"));
    EXPECT_EQ(f.FactureCourante().dfDate, QDate(2024, 3, 1));
}
