#include "ServicesPersonneFixture.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "personalservices/core/MDetailFactureSP.h"
#include "personalservices/ui/FDetailFactureSP.h"
#include "personalservices/ui/FModInterSP.h"
#include "platform/data/DbTypes.h"
#include "support/ui/ModalDriver.h"

#include <QLabel>
#include <QPushButton>

namespace {

using SP = ServicesPersonne;

FactureSP Facture(const QString& num, const QString& client = QStringLiteral("CL001")) {
    FactureSP f;
    f.dfNum = num;
    f.cliCode = client;
    f.dfDate = QDate(2024, 3, 1);
    return f;
}

// Text typed into a field of an editor.
void Saisir(QLineEdit* e, const QString& texte) {
    e->setText(texte);
    emit e->textEdited(texte);
}

int NombreInterventions(const QString& num) {
    return ValeurSql("SELECT COUNT(*) FROM INTERVENTIONS WHERE DF_NUM = :N", {{"N", num}}).toInt();
}

} // namespace

// A line without intervention gets one as soon as it becomes current: the invoice's intervener
// when it is one of the business's (else the first one's code), the list's client and date, the
// line's quantity, no start date; other lines too, personal services or not.
TEST(DetailFactureSP, InterventionAutomatique) {
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"), {.intervenant = QStringLiteral("IN00002")});
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 2.5, .typeFact = QStringLiteral("M")});
    SP::ligne(QStringLiteral("F1"), 2, {.qte = 4, .sp = false});
    SP::facture(QStringLiteral("F2"), {.intervenant = QStringLiteral("ZZ")});
    SP::ligne(QStringLiteral("F2"), 1);

    TMdDetailFactureSP md(Facture(QStringLiteral("F1"), QStringLiteral("CL002")));
    md.Ouvrir();
    TSQuery& i = *md.TblInterventions;
    ASSERT_EQ(i.RecordCount(), 1);
    EXPECT_EQ(TexteChamp(i, "INT_CODE"), QStringLiteral("IN00002"));
    EXPECT_EQ(TexteChamp(i, "PRENOM"), QStringLiteral("Paul"));
    EXPECT_EQ(TexteChamp(i, "CLI_CODE"), QStringLiteral("CL002"));
    EXPECT_EQ(i.FieldByName(QStringLiteral("DATE_PRESTA")).AsDateTime().date(), QDate(2024, 3, 1));
    EXPECT_TRUE(i.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).IsNull());
    EXPECT_DOUBLE_EQ(i.FieldByName(QStringLiteral("INT_DUREE")).AsFloat(), 2.5);
    EXPECT_EQ(TexteChamp(i, "SP_FACTURATION_MENS"), QStringLiteral("T"));
    EXPECT_GT(i.FieldByName(QStringLiteral("ID")).AsInteger(), 0);
    EXPECT_EQ(NombreInterventions(QStringLiteral("F1")), 1); // written at once
    md.TblLigneDF->Next();
    EXPECT_EQ(NombreInterventions(QStringLiteral("F1")), 2);
    EXPECT_DOUBLE_EQ(i.FieldByName(QStringLiteral("INT_DUREE")).AsFloat(), 4);
    // back on the first line: its intervention is there, none added
    md.TblLigneDF->First();
    EXPECT_EQ(NombreInterventions(QStringLiteral("F1")), 2);

    TMdDetailFactureSP md2(Facture(QStringLiteral("F2")));
    md2.Ouvrir();
    EXPECT_EQ(TexteChamp(*md2.TblInterventions, "INT_CODE"), QStringLiteral("IN00001"));
}

TEST(DetailFactureSP, TotalNetDesLignes) {
    const struct {
        const char* type;
        double qte, pu, remise, montant, net;
    } cas[] = {
        {"P", 3, 20, 10, 60, 54}, {"M", 3, 20, 5, 60, 55}, {"A", 3, 20, 7, 60, 60}, {"X", 3, 20, 7, 60, 60}};
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(TotalNetLigne(QString::fromLatin1(c.type), c.qte, c.pu, c.remise, c.montant), c.net)
            << c.type;
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 3, .typeRemise = QStringLiteral("P"), .remise = 10});
    TMdDetailFactureSP md(Facture(QStringLiteral("F1")));
    md.Ouvrir();
    EXPECT_EQ(md.TblLigneDF->FieldByName(QStringLiteral("DF_MNT_LIG_TTC")).DisplayText(),
              QStringLiteral("54,00"));
    EXPECT_EQ(md.TblLigneDF->FieldByName(QStringLiteral("DF_TYPE_REMISE")).DisplayText(),
              QStringLiteral("En %"));
}

// The editors' checks, in their order: the message, the control shown, the entry kept in edit.
TEST(DetailFactureSP, RefusDesEditeurs) {
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1);
    const QString intervenant =
        QStringLiteral("La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie");
    const QString fin =
        QStringLiteral("La date de fin de prestation est obligatoire, veuillez vérifier votre saisie");
    const QString duree = QStringLiteral("La durée de l'intervention doit être supérieure à 0.00");
    const QDate d1(2024, 3, 4), d2(2024, 3, 8);
    const struct {
        const char* nom;
        EditeurIntervention editeur;
        const char* code;
        QDate debut, fin;
        double duree;
        QString message, controle;
    } cas[] = {
        {"simple sans intervenant", EditeurIntervention::Simple, "", {}, d1, 1, intervenant, "EdIntervenant"},
        {"simple sans date", EditeurIntervention::Simple, "IN00002", {}, {}, 1, fin, "EdDatePresta"},
        {"simple sans durée", EditeurIntervention::Simple, "IN00002", {}, d1, 0, duree, "EdDuree"},
        {"mensuel sans intervenant", EditeurIntervention::Mensuel, "", d1, d2, 1, intervenant,
         "EdIntervenant"},
        {"mensuel sans début",
         EditeurIntervention::Mensuel,
         "IN00002",
         {},
         d2,
         1,
         QStringLiteral("La date de début de prestations est obligatoire, veuillez vérifier votre saisie"),
         "EdDatePrestaDebut"},
        {"mensuel sans fin", EditeurIntervention::Mensuel, "IN00002", d1, {}, 1, fin, "EdDatePresta"},
        {"mensuel fin avant début", EditeurIntervention::Mensuel, "IN00002", d2, d1, 1,
         QStringLiteral(
             "La date de début de prestation ne peut être postérieure à la date de fin de prestation, "
             "veuillez vérifier votre saisie"),
         "EdDatePrestaDebut"},
        {"mensuel sans durée", EditeurIntervention::Mensuel, "IN00002", d1, d2, 0, duree, "EdDuree"},
        {"simple accepté", EditeurIntervention::Simple, "IN00002", {}, d1, 1.5, {}, {}},
        {"mensuel même jour accepté", EditeurIntervention::Mensuel, "IN00002", d1, d1, 2, {}, {}},
    };
    TMdDetailFactureSP md(Facture(QStringLiteral("F1")));
    QString montre;
    md.MontrerControle = [&](const QString& c) { montre = c; };
    md.Ouvrir();
    TSQuery& i = *md.TblInterventions;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        MessageSeam::clear();
        montre.clear();
        i.First();
        md.Modifier();
        md.Editeur = c.editeur;
        EcrireChamp(i, "INT_CODE", QString::fromLatin1(c.code));
        EcrireChamp(i, "DATE_PRESTA_DEBUT",
                    c.debut.isValid() ? QVariant(QDateTime(c.debut, QTime(0, 0))) : QVariant());
        EcrireChamp(i, "DATE_PRESTA", c.fin.isValid() ? QVariant(QDateTime(c.fin, QTime(0, 0))) : QVariant());
        EcrireChamp(i, "INT_DUREE", c.duree);
        try {
            md.Enregistrer();
        } catch (const EAbort&) {
        }
        if (c.message.isEmpty()) {
            EXPECT_EQ(i.State(), TDataSetState::dsBrowse);
            EXPECT_TRUE(MessageSeam::shown().isEmpty());
            // stored, the single date as start and end
            const QVariant debut =
                ValeurSql("SELECT DATE_PRESTA_DEBUT FROM INTERVENTIONS WHERE DF_NUM = 'F1'");
            EXPECT_EQ(debut.toDateTime().date(), c.debut.isValid() ? c.debut : c.fin);
            EXPECT_DOUBLE_EQ(ValeurSql("SELECT INT_DUREE FROM INTERVENTIONS WHERE DF_NUM = 'F1'").toDouble(),
                             c.duree);
        } else {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.message});
            EXPECT_EQ(montre, c.controle);
            EXPECT_EQ(i.State(), TDataSetState::dsEdit);
            md.Annuler();
        }
        md.Editeur = EditeurIntervention::Aucun;
    }
}

TEST(DetailFactureSP, AjoutRefuseEnFacturationMensuelle) {
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.typeFact = QStringLiteral("M")});
    SP::ligne(QStringLiteral("F1"), 2);
    TMdDetailFactureSP md(Facture(QStringLiteral("F1")));
    md.Ouvrir();
    EXPECT_FALSE(md.Ajouter());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{
                  QStringLiteral("Impossible d'ajouter une ligne lorsque la facturation de la prestation est "
                                 "mensuelle, vous devez modifier la ligne pour changer la quantité si "
                                 "nécessaire")});
    EXPECT_EQ(md.Modifier(), EditeurIntervention::Mensuel);
    md.Annuler();
    md.TblLigneDF->Next();
    ASSERT_TRUE(md.Ajouter());
    EXPECT_EQ(md.Editeur, EditeurIntervention::Simple);
    EXPECT_EQ(TexteChamp(*md.TblInterventions, "SP_FACTURATION_MENS"), QStringLiteral("F"));
    EXPECT_EQ(TexteChamp(*md.TblInterventions, "CLI_CODE"), QStringLiteral("CL001"));
}

// Deleting the only intervention of a line of 3: the closing check reports it; coming back to the
// line gives it a new automatic one of 3.
TEST(DetailFactureSP, SuppressionPuisControle) {
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 3});
    SP::ligne(QStringLiteral("F1"), 2, {.qte = 1.5});
    for (double d : {1.0, 0.5}) {
        SP::intervention(QStringLiteral("F1"), 2, QStringLiteral("MENAGE"), {.duree = d});
    }
    TMdDetailFactureSP md(Facture(QStringLiteral("F1")));
    md.Ouvrir();
    md.Supprimer();
    EXPECT_EQ(md.TblInterventions->RecordCount(), 0);
    EXPECT_EQ(NombreInterventions(QStringLiteral("F1")), 2);
    // the check walks the lines from the first: the current line is left as it is
    const auto r = md.Controler(AppContext.fixedNow);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erreurs, 1);
    EXPECT_TRUE(QString::fromUtf8(SP::contenu(r.fichier))
                    .contains(QStringLiteral(
                        "Ligne N° : 1 - Prestation : MENAGE La quantité indiquée sur la ligne de "
                        "facture est de : 3,00 alors que la somme totale des interventions "
                        "déclarée pour cette ligne de facture est de 0,00\r\n")));
    md.TblLigneDF->Next();
    md.TblLigneDF->First();
    EXPECT_EQ(md.TblInterventions->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(md.TblInterventions->FieldByName(QStringLiteral("INT_DUREE")).AsFloat(), 3);
    EXPECT_TRUE(md.Controler(AppContext.fixedNow.addSecs(1)).ok);
}

// Closing: without error at once; with errors the question, "Non" keeping the window open.
TEST(DetailFactureSP, FermetureDeLaFenetre) {
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1);
    {
        TFrmDetailFactureSP f(Facture(QStringLiteral("F1")));
        f.show();
        f.BtnQuitter->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(MessageSeam::shown().isEmpty());
    }
    TFrmDetailFactureSP f(Facture(QStringLiteral("F1")));
    f.show();
    EXPECT_TRUE(f.BtnModifier->isEnabled());
    f.BtnSupprimer->click(); // no confirmation asked by the settings
    EXPECT_FALSE(f.BtnModifier->isEnabled());
    EXPECT_FALSE(f.BtnSupprimer->isEnabled());
    MessageSeam::clear();
    MessageSeam::queueAnswer(false); // do not show the errors
    MessageSeam::queueAnswer(false); // do not close
    f.BtnQuitter->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              (QStringList{QStringLiteral("Contrôle terminé avec des erreurs"),
                           QStringLiteral("Voulez-vous fermer la fenêtre sans corriger les erreurs ?")}));
    // the window's close box: the same check, then yes
    MessageSeam::queueAnswer(false);
    MessageSeam::queueAnswer(true);
    f.close();
    EXPECT_FALSE(f.isVisible());
}

// The simple editor on "Ajouter": the intervener chosen, the date, the duration; saved by
// "Enregistrer". "Fermer" leaves nothing pending.
TEST(DetailFactureSP, EditeurSimple) {
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 3});
    TFrmDetailFactureSP f(Facture(QStringLiteral("F1")));
    f.show();
    inNextModal([](QWidget* w) {
        auto* e = qobject_cast<TFrmModInterSP*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->EdDatePrestaDebut, nullptr);
        const int paul = e->EdIntervenant->findText(QStringLiteral("IN00002"));
        e->EdIntervenant->setCurrentIndex(paul);
        emit e->EdIntervenant->activated(paul);
        EXPECT_EQ(e->LblPrenomNom->text(), QStringLiteral("Paul - Martin"));
        Saisir(e->EdDatePresta, QStringLiteral("05/03/2024"));
        Saisir(e->EdDuree, QStringLiteral("2"));
        e->BtnEnregistrer->click();
        if (e->isVisible()) {
            ADD_FAILURE() << shownTexts(MessageSeam::Kind::Erreur).join(u'|').toStdString();
            e->close();
        }
    });
    f.BtnAjouter->click();
    EXPECT_EQ(NombreInterventions(QStringLiteral("F1")), 2);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SUM(INT_DUREE) FROM INTERVENTIONS WHERE DF_NUM = 'F1'").toDouble(), 5);
    EXPECT_EQ(ValeurSql("SELECT DATE_PRESTA_DEBUT FROM INTERVENTIONS WHERE INT_CODE = 'IN00002'")
                  .toDateTime()
                  .date(),
              QDate(2024, 3, 5));

    inNextModal([](QWidget* w) {
        auto* e = qobject_cast<TFrmModInterSP*>(w);
        ASSERT_NE(e, nullptr);
        Saisir(e->EdDuree, QStringLiteral("7"));
        e->BtnFermer->click();
    });
    f.BtnModifier->click();
    EXPECT_EQ(f.Donnees().TblInterventions->State(), TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SUM(INT_DUREE) FROM INTERVENTIONS WHERE DF_NUM = 'F1'").toDouble(), 5);
}
