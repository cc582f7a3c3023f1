// The companion's five base windows and its look: Enter and Escape, the navigation buttons by the
// list's position, the way back to the list, the column that gives the side menu its room, and the
// style sheet given once per window.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "companion/ui/FAjoutDataRef.h"
#include "companion/ui/FHSaisieCode.h"
#include "companion/ui/FHSelection_Date.h"
#include "companion/ui/FListeDetail.h"
#include "companion/ui/FSelection_Aide.h"
#include "companion/ui/StyleCompagnon.h"
#include "support/MessageSeamHelpers.h"
#include "support/TestDatabase.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The central module on a test database (the list windows read the status labels' table).
struct Base {
    TestDatabase db;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
};

QString Etat(const BoutonsNavigation& n) {
    QString s;
    for (QPushButton* b : {n.first, n.prec, n.suiv, n.last})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}

} // namespace

// Enter saves from a field, not from a text of several lines, where it makes a new line; Escape
// closes the window.
TEST(BasesCompagnon, AnEditWindowSavesOnEnterButInATextAndClosesOnEscape) {
    TempHome home;
    auto* w = new sap::TFrmAjoutDataRef;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* l = new QVBoxLayout(w->Contenu());
    auto* champ = new QLineEdit(w->Contenu());
    champ->setObjectName("EdtLibelle");
    auto* memo = new QPlainTextEdit(w->Contenu());
    memo->setObjectName("MemoNote");
    auto* riche = new QTextEdit(w->Contenu());
    riche->setObjectName("EdtTexte");
    l->addWidget(champ);
    l->addWidget(memo);
    l->addWidget(riche);
    int sauvegardes = 0;
    QObject::connect(w->ActSauvegarder, &QAction::triggered, [&] { ++sauvegardes; });
    Pilote p{w};
    p.montrer();
    champ->setFocus();
    p.touche(Qt::Key_Return);
    EXPECT_EQ(sauvegardes, 1);
    memo->setFocus();
    QTest::keyClicks(memo, "ligne");
    p.touche(Qt::Key_Return);
    riche->setFocus();
    p.touche(Qt::Key_Enter);
    EXPECT_EQ(sauvegardes, 1);
    EXPECT_EQ(memo->toPlainText(), "ligne\n");
    EXPECT_EQ(riche->document()->blockCount(), 2);
    // the menu's shortcuts, and "FERMER"
    p.touche(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(sauvegardes, 2);
    EXPECT_TRUE(w->isVisible());
    p.touche(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    p.montrer();
    w->ActFermer->trigger();
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST(BasesCompagnon, TheCodeAndDateDialogsLeaveWithCancelOnEscape) {
    TempHome home;
    sap::TFrmHSelection_Date date;
    Pilote p{&date};
    p.montrer();
    p.touche(Qt::Key_Escape);
    EXPECT_FALSE(date.isVisible());
    EXPECT_EQ(date.result(), QDialog::Rejected);
    p.montrer();
    date.ActAnnuler->trigger();
    EXPECT_EQ(date.result(), QDialog::Rejected);

    sap::TFrmHSaisieCode code;
    Pilote c{&code};
    c.montrer();
    EXPECT_EQ(code.SV->Bouton(code.ActSauvegarder)->text(), "SAUVEGARDER");
    EXPECT_EQ(code.SV->Bouton(code.ActAnnuler)->text(), "ANNULER");
    EXPECT_EQ(code.SV->Bouton(code.ActFermer), nullptr) << "not in its menu";
    c.touche(Qt::Key_Escape);
    EXPECT_FALSE(code.isVisible());
}

// The buttons follow the list: none on an empty list or a list of one row; at the first row
// only "next" and "last", at the last one only "first" and "previous".
TEST(BasesCompagnon, TheListsNavigationFollowsItsPositionAndEscapeGoesBackThenCloses) {
    Base b;
    TSQuery q;
    q.SetSQL("SELECT STATUT, LIBELLE_STATUT AS LIBELLE FROM SAP_REF_STATUT_DDE_PAIEMENT WHERE STATUT <= :N "
             "ORDER BY STATUT");
    TSDataSource ds;
    ds.SetDataSet(&q);
    sap::TFrmListeDetail w;
    w.Liste(&q, &ds, {{"STATUT", "Statut", {}, 60}, {"LIBELLE", "Libellé", {}, 300}});
    Pilote p{&w};
    p.montrer();
    EXPECT_EQ(Etat(w.Navigation), "0000") << "closed";
    const struct {
        int n;
        const char* etat;
    } cas[] = {{0, "0000"}, {1, "0000"}, {20, "0011"}};
    for (const auto& c : cas) {
        q.Close();
        q.ParamByName("N").SetAsInteger(c.n);
        q.Open();
        w.EtatNavigation();
        EXPECT_EQ(Etat(w.Navigation), c.etat) << c.n;
    }
    p.clic("BtnLast");
    EXPECT_EQ(Etat(w.Navigation), "1100");
    EXPECT_EQ(q.FieldByName("STATUT").AsInteger(), 20);
    p.clic("BtnPrior");
    EXPECT_EQ(Etat(w.Navigation), "1111");
    p.clic("BtnFirst");
    EXPECT_EQ(Etat(w.Navigation), "0011");
    p.clic("BtnNext");
    EXPECT_EQ(q.FieldByName("STATUT").AsInteger(), 2);

    // The side menu open, the label column gives it its room; closed, takes it back.
    const int libelle = w.DbgListe->columnWidth(1);
    p.clic("imgMenu");
    p.clic("imgMenu");
    EXPECT_EQ(w.DbgListe->columnWidth(1), libelle);
    const bool ouvert = w.SV->Ouvert();
    p.clic("imgMenu");
    EXPECT_EQ(w.DbgListe->columnWidth(1), libelle + sap::LargeurMenuEcran(&w) * (ouvert ? 1 : -1));

    // From the detail, Escape and "Retour à la liste" go back; from the list, Escape closes.
    w.AfficherDetail();
    p.touche(Qt::Key_Escape);
    EXPECT_EQ(w.TabPage->currentWidget(), w.AdvListe);
    EXPECT_TRUE(w.isVisible());
    w.AfficherDetail();
    p.clic("BtnRetourListe");
    EXPECT_EQ(w.TabPage->currentWidget(), w.AdvListe);
    p.touche(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // A new show starts on the list.
    w.AfficherDetail();
    p.montrer();
    EXPECT_EQ(w.TabPage->currentWidget(), w.AdvListe);
}

// A record being typed asks before going back: yes saves (and stays when the save fails), no
// throws the typing away.
TEST(BasesCompagnon, GoingBackToTheListWithARecordBeingTypedAsksFirst) {
    Base b;
    TSQuery q;
    q.SetSQL("SELECT STATUT, LIBELLE_STATUT FROM SAP_REF_STATUT_DDE_PAIEMENT ORDER BY STATUT");
    TSDataSource ds;
    ds.SetDataSet(&q);
    q.Open();
    sap::TFrmListeDetail w;
    w.Liste(&q, &ds, {});
    int sauvegardes = 0;
    bool echec = true;
    QObject::connect(w.BtnEnregistrer, &QPushButton::clicked, [&] {
        ++sauvegardes;
        if (!echec)
            q.Cancel(); // as a save that wrote and left editing
    });
    Pilote p{&w};
    p.montrer();

    q.Edit();
    w.Modifie = true;
    w.AfficherDetail();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    p.clic("BtnRetourListe");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList{"Voulez-vous enregistrer votre saisie ?"});
    EXPECT_EQ(sauvegardes, 1);
    EXPECT_EQ(w.TabPage->currentWidget(), w.AdvDetail) << "the save left the record being edited";

    echec = false;
    MessageSeam::queueAnswer(true);
    p.clic("BtnRetourListe");
    EXPECT_EQ(sauvegardes, 2);
    EXPECT_EQ(w.TabPage->currentWidget(), w.AdvListe);

    q.Edit();
    w.AfficherDetail();
    MessageSeam::queueAnswer(false);
    p.clic("BtnRetourListe");
    EXPECT_EQ(sauvegardes, 2);
    EXPECT_FALSE(q.State() == TDataSetState::dsEdit);
    EXPECT_EQ(w.TabPage->currentWidget(), w.AdvListe);
}

// "VALIDER", a double click or Enter in the grid accepts only with a row; Escape cancels.
TEST(BasesCompagnon, ALookUpAcceptsOnlyARow) {
    Base b;
    for (const bool vide : {true, false}) {
        SCOPED_TRACE(vide ? "vide" : "trois lignes");
        sap::TFrmSelection_Aide w;
        w.QrSelect->SetSQL(vide ? "SELECT STATUT FROM SAP_REF_STATUT_DDE_PAIEMENT WHERE STATUT < 0"
                                : "SELECT STATUT FROM SAP_REF_STATUT_DDE_PAIEMENT WHERE STATUT <= 10");
        w.QrSelect->Open();
        w.ActionMajBoutons();
        Pilote p{&w};
        p.montrer();
        EXPECT_EQ(Etat(w.Navigation), vide ? "0000" : "0011");
        w.ActValider->trigger();
        EXPECT_EQ(w.result(), vide ? QDialog::Rejected : QDialog::Accepted);
        if (vide)
            continue;
        p.montrer();
        w.DbgListe->setFocus();
        p.touche(Qt::Key_Return);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        p.montrer();
        p.touche(Qt::Key_Escape);
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
}

// The look is given at the first show only, and the components' names give their roles.
TEST(StyleCompagnon, TheLookIsGivenOncePerWindowAndTheNamesGiveTheRoles) {
    TempHome home;
    sap::TFrmListeDetail w;
    auto* tuile = new QPushButton("Tuile", w.Detail());
    tuile->setObjectName("BtnMnuRecettes");
    auto* casse = new QPushButton("Autre", w.Detail());
    casse->setObjectName("btnmnurecettes");
    auto* gris = new QFrame(w.Detail());
    gris->setObjectName("PnlRecherche");
    auto* barre = new QFrame(w.Detail());
    barre->setObjectName("PNLTOOLBAR");
    const int avant = sap::NombreApplicationsStyle();
    Pilote p{&w};
    p.montrer();
    w.hide();
    p.montrer();
    EXPECT_EQ(sap::NombreApplicationsStyle(), avant + 1);
    sap::TFrmHSaisieCode autre;
    Pilote(&autre).montrer();
    EXPECT_EQ(sap::NombreApplicationsStyle(), avant + 2);

    EXPECT_EQ(tuile->property("role").toString(), "tuile");
    EXPECT_EQ(casse->property("role").toString(), "bouton") << "tiles compare exactly";
    EXPECT_EQ(gris->property("role").toString(), "panneauGris") << "panels compare in capitals";
    EXPECT_EQ(barre->property("role").toString(), "barreTitre");
    EXPECT_EQ(w.pnlToolbar->property("role").toString(), "barreTitre");
    EXPECT_EQ(w.LblChampOblig->property("role").toString(), "obligatoire");
    EXPECT_EQ(w.lblTitle->property("role").toString(), "titre");
    EXPECT_EQ(w.BtnEnregistrer->property("role").toString(), "verre") << "its own role kept";
    EXPECT_TRUE(w.styleSheet().contains("#CB7575"));
    EXPECT_EQ(w.styleSheet().count("QFrame[role=\"barreTitre\"]"), 1);

    auto* champ = new QLineEdit(w.Detail());
    sap::MarquerErreurSaisie(champ, "Champ obligatoire");
    EXPECT_TRUE(champ->property("erreurSaisie").toBool());
    EXPECT_EQ(champ->toolTip(), "Champ obligatoire");
    sap::EffacerErreurSaisie(champ);
    EXPECT_FALSE(champ->property("erreurSaisie").toBool());
    EXPECT_TRUE(champ->toolTip().isEmpty());
}
