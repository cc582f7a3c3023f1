// The companion's own windows offscreen on the real database: the settings with their checks and
// the sealed secret, the test of the connection, the mail templates, the dashboard on a fixed day
// and the mail to the URSSAF desk against a real SMTP server; and their openers once installed.
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "companion/core/MEnvoyerMail.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/ServicesUrssaf.h"
#include "companion/ui/FEnvoyerMailUrssaf.h"
#include "companion/ui/FModeleMail.h"
#include "companion/ui/FParametrageSAP.h"
#include "companion/ui/FTableauDeBord.h"
#include "companion/ui/ProgrammeBrevalisSAP.h"
#include "companion/ui/ToggleSwitch.h"
#include "companion/ui/UHeritage.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "support/net/ServeursMail.h"
#include "support/net/TestPki.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

using MessageSeam::Kind;

const QString kId = QStringLiteral("5f0c2a8e-3b1d-4e6f-9a7c-1d2e3f4a5b6c");
const QString kSecret = QStringLiteral("9d8c7b6a-5f4e-4d3c-8b2a-1f0e9d8c7b6a");

QString sp(const char* colonne) {
    return ValeurSql(QStringLiteral("SELECT %1 FROM SERV_PERS WHERE ID = 1").arg(QLatin1String(colonne)))
        .toString();
}
QString option(const char* colonne) {
    return ValeurSql(QStringLiteral("SELECT %1 FROM SAP_PARAM").arg(QLatin1String(colonne))).toString();
}

void action(QWidget* w, const char* nom) {
    w->findChild<QAction*>(QLatin1String(nom))->trigger();
    QApplication::processEvents();
}

// The token service as the URSSAF client answers it.
struct Jetons : IServicesUrssaf {
    QString reponse = QStringLiteral("jeton-123");
    QList<QPair<QString, QString>> demandes;
    int MajComptesClientsPrincipale(const QStringList&, const std::function<void(const QString&)>&) override {
        return 0;
    }
    QString accestoken(const QString& id, const QString& secret) override {
        demandes.append({id, secret});
        return reponse;
    }
};

} // namespace

TEST(ParametrageSAP, TheChecksTellWhatIsWrongAndTheSecretIsStoredSealedNeverShown) {
    ServicesPersonne s;
    {
        sap::TFrmParametrageSAP w;
        Pilote p{&w};
        p.montrer();
        EXPECT_FALSE(w.EdClientId->isEnabled());
        EXPECT_EQ(w.LblClientId->text(), QStringLiteral("Client-id"));
        w.CbxConnexionUrssaf->click();
        EXPECT_TRUE(w.EdClientId->isEnabled());
        EXPECT_EQ(w.LblClientId->text(), QStringLiteral("client-id *"));
        EXPECT_EQ(w.LblClientSecret->text(), QStringLiteral("client-secret *"));
        const struct {
            QString id, secret;
            const char* message;
            const char* focus;
        } refus[] = {
            {QString(), kSecret,
             "Vous devez renseigner votre client-id fourni par l'Urssaf lorsque vous cochez la case",
             "EdClientId"},
            {kId.left(35), kSecret, "Le nombre de caractère du client-id saisi est incorrect", "EdClientId"},
            {kId + u'x', kSecret, "Le nombre de caractère du client-id saisi est incorrect", "EdClientId"},
            {kId, QString(), "Vous devez renseigner votre client-secret fourni par l'Urssaf",
             "EdClientSecret"},
            {kId, kSecret.left(35), "Le nombre de caractère du client-secret saisi est incorrect",
             "EdClientSecret"},
        };
        for (const auto& k : refus) {
            SCOPED_TRACE(k.message);
            MessageSeam::clear();
            p.taper("EdClientId", k.id);
            p.taper("EdClientSecret", k.secret);
            action(&w, "ActSauvegarder");
            ASSERT_EQ(shownTexts(Kind::Erreur).size(), 1);
            EXPECT_TRUE(shownTexts(Kind::Erreur)[0].startsWith(QString::fromUtf8(k.message)))
                << shownTexts(Kind::Erreur)[0].toStdString();
            EXPECT_EQ(p.focus(), QLatin1String(k.focus));
            EXPECT_EQ(sp("SP_CONNEXION_URSSAF"), QStringLiteral("F")) << "nothing written";
        }
        p.taper("EdClientId", kId);
        p.taper("EdClientSecret", kSecret);
        MessageSeam::clear();
        p.touche(Qt::Key_Return); // Enter saves
        EXPECT_TRUE(MessageSeam::shown().isEmpty()) << shownTexts(Kind::Erreur).join('\n').toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.EdClientSecret->text().isEmpty());
    }
    EXPECT_EQ(sp("SP_CONNEXION_URSSAF"), QStringLiteral("T"));
    EXPECT_EQ(sp("CLIENT_ID"), kId);
    const QString scelle = sp("CLIENT_SECRET");
    EXPECT_TRUE(scelle.startsWith(QLatin1String("sb1:"))) << scelle.toStdString();
    EXPECT_EQ(SecretStore::unseal(scelle), kSecret);

    // Shown again: the secret is in no widget; saved untouched, it stays as it was.
    sap::TFrmParametrageSAP w;
    Pilote p{&w};
    p.montrer();
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains(kSecret.left(8))) << e->objectName().toStdString();
    EXPECT_FALSE(w.EdClientSecret->placeholderText().isEmpty());
    w.CbxMAJAuto->click();
    action(&w, "ActSauvegarder");
    EXPECT_EQ(sp("CLIENT_SECRET"), scelle);
    EXPECT_EQ(option("SAP_CALCUL_AUTO"), QStringLiteral("T"));

    // Switched off: both credentials emptied, saved without a check.
    w.CbxConnexionUrssaf->click();
    EXPECT_TRUE(w.EdClientId->text().isEmpty());
    EXPECT_EQ(w.LblClientId->text(), QStringLiteral("client-id"));
    action(&w, "ActSauvegarder");
    EXPECT_EQ(sp("SP_CONNEXION_URSSAF") + sp("CLIENT_ID") + sp("CLIENT_SECRET"), QStringLiteral("F"));
    // Escape closes.
    p.touche(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(ParametrageSAP, CancelDropsTheCredentialsAtOnceAndKeepsTheOptionsForALaterSave) {
    ServicesPersonne s;
    sap::TFrmParametrageSAP w;
    Pilote p{&w};
    p.montrer();
    w.CbxConnexionUrssaf->click();
    p.taper("EdClientId", kId);
    w.CbxAutoriser->click();
    w.CbxCompteKO->click();
    MessageSeam::queueAnswer(false); // "Voulez-vous fermer la fenêtre ?"
    action(&w, "ActAnnuler");
    EXPECT_EQ(shownTexts(Kind::InfoAsk), QStringList{"Voulez-vous fermer la fenêtre ?"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.CbxConnexionUrssaf->isChecked());
    EXPECT_TRUE(w.EdClientId->text().isEmpty());
    action(&w, "ActSauvegarder");
    EXPECT_EQ(sp("SP_CONNEXION_URSSAF"), QStringLiteral("F"));
    EXPECT_TRUE(sp("CLIENT_ID").isEmpty());
    EXPECT_EQ(option("SAP_AUTORISER_ACCES") + option("SAP_CALCUL_AUTO") + option("SAP_COMPTE_KO"),
              QStringLiteral("TFT"));
}

TEST(ParametrageSAP, TheConnectionIsTestedWithWhatIsTypedOnceTheUrssafClientIsThere) {
    ServicesPersonne s;
    {
        sap::TFrmParametrageSAP w;
        Pilote p{&w};
        p.montrer();
        EXPECT_FALSE(w.ActTester->isEnabled());
    }
    auto jetons = std::make_shared<Jetons>();
    sap::EnregistrerServicesUrssaf(jetons);
    sap::TFrmParametrageSAP w;
    Pilote p{&w};
    p.montrer();
    ASSERT_TRUE(w.ActTester->isEnabled());
    action(&w, "ActTester");
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{
                  "Vous devez activer la case \"Identidiant de connexion au service Urssaf pour l'API Tiers "
                  "de prestation et renseigner vos identifiants avant de tester votre connexion à l'API"});
    w.CbxConnexionUrssaf->click();
    p.taper("EdClientId", kId);
    MessageSeam::clear();
    action(&w, "ActTester");
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{
                  "Vous devez renseigner vos identifiants (client-id & client-secret) avant de tester votre "
                  "connexion à l'API"});
    EXPECT_TRUE(jetons->demandes.isEmpty());
    p.taper("EdClientSecret", kSecret);
    MessageSeam::clear();
    action(&w, "ActTester"); // not saved: what is typed
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{"Connexion à l'API Tiers de prestation réussie"});
    ASSERT_EQ(jetons->demandes.size(), 1);
    EXPECT_EQ(jetons->demandes[0], (QPair<QString, QString>{kId, kSecret}));
    jetons->reponse = QStringLiteral("Erreur 401 : identifiants refusés");
    MessageSeam::clear();
    action(&w, "ActTester");
    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{"Erreur 401 : identifiants refusés"});
    EXPECT_EQ(sp("SP_CONNEXION_URSSAF"), QStringLiteral("F")) << "a test saves nothing";
    sap::EnregistrerServicesUrssaf(nullptr);
}

TEST(ModeleMail, EachKindOffersItsWordsTheBodyAndTheCopiesAreSavedAndKeysDoNothing) {
    ServicesPersonne s;
    // An older edition's body, in RTF.
    ExecuterSql("UPDATE MODELES_MAIL SET MAIL_ATTESTATION_FISCALE = '{\\rtf1\\ansi Bonjour CLIENT,\\par "
                "Votre attestation ANNEE.}'");
    sap::TFrmModeleMail w;
    Pilote p{&w};
    p.montrer();
    EXPECT_EQ(w.TabPage->currentWidget(), w.AdvListe);
    for (const char* cache : {"PnlFactures", "PnlRelance", "PnlAvoirs"})
        EXPECT_FALSE(w.findChild<QWidget*>(QLatin1String(cache))->isVisibleTo(&w)) << cache;
    const struct {
        const char* bouton;
        const char* type;
        QStringList legendes;
        QStringList mots;
    } cas[] = {
        {"BtnConfigurerUrssaf",
         "UR",
         {"\"ID_URSSAF\"", "\"MAIL_EN_ERREUR\"", "\"NOM_NAISSANCE\"", "\"NOM_USAGE\"", "\"PRENOM\"",
          "\"DATE_NAISSANCE\""},
         {"ID_URSSAF", "MAIL_EN_ERREUR", "NOM_NAISSANCE", "NOM_USAGE", "PRENOM", "DATE_NAISSANCE"}},
        {"BtnConfigurerAttestationFiscale",
         "AF",
         {"\"CLIENT\"", "\"MON_NOM\"", "\"MON_PRENOM\"", "\"ANNEE\"", "\"MONTANT\"", "\"MONTANT_CESU_P\""},
         {"CLIENT", "MON_NOM", "MON_PRENOM", "ANNEE", "MONTANT", "MONTANT_CESU_P"}},
        // The hidden kinds: the reminder has the invoice's words, the quote's validity its caption apart.
        {"BtnConfigurerRelance",
         "FA",
         {"\"MON_PRENOM\"", "\"MON_NOM\"", "\"NUMERO_FACTURE\"", "\"MONTANT\"", "\"DATE_FACTURE\"",
          "\"DATE_ECHEANCE\""},
         {"MON_PRENOM", "MON_NOM", "NUMERO_FACTURE", "MONTANT_FACTURE", "DATE_FACTURE", "DATE_ECHEANCE"}},
        {"BtnConfigurerDV",
         "DV",
         {"\"MON_PRENOM\"", "\"MON_NOM\"", "\"NUMERO_DEVIS\"", "\"MONTANT\"", "\"DATE_DEVIS\"",
          "\"DATE VALIDITE\""},
         {"MON_PRENOM", "MON_NOM", "NUMERO_DEVIS", "MONTANT_DEVIS", "DATE_DEVIS", "DATE_VALIDITE"}},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.bouton);
        w.Configurer(QLatin1String(k.bouton));
        EXPECT_EQ(w.WTypeDoc, QLatin1String(k.type));
        QStringList legendes, mots;
        for (QPushButton* b : w.Variables) {
            legendes << b->text();
            mots << b->property("mot").toString();
        }
        EXPECT_EQ(legendes, k.legendes);
        EXPECT_EQ(mots, k.mots);
        w.BtnRetourListe->click();
    }
    // The RTF body shows as text; a word clicked goes in at the caret; "Retour" saves it as rich text.
    p.clic("BtnConfigurerAttestationFiscale");
    EXPECT_EQ(w.TabPage->currentWidget(), w.TabConfiguration);
    EXPECT_TRUE(w.EdTexte->toPlainText().startsWith(QStringLiteral("Bonjour CLIENT,")))
        << w.EdTexte->toPlainText().toStdString();
    EXPECT_FALSE(w.EdTexte->toPlainText().contains(QStringLiteral("rtf")));
    QTextCursor c = w.EdTexte->textCursor();
    c.movePosition(QTextCursor::End);
    w.EdTexte->setTextCursor(c);
    w.Variables[5]->click(); // "MONTANT_CESU_P"
    // Enter makes a new line and saves nothing; Escape leaves the window open.
    w.EdTexte->setFocus();
    p.touche(Qt::Key_Return);
    p.touche(Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(
        ValeurSql("SELECT MAIL_ATTESTATION_FISCALE FROM MODELES_MAIL").toString().startsWith("{\\rtf"));
    w.BtnRetourListe->click();
    EXPECT_EQ(w.TabPage->currentWidget(), w.AdvListe);
    const QString stocke = ValeurSql("SELECT MAIL_ATTESTATION_FISCALE FROM MODELES_MAIL").toString();
    EXPECT_TRUE(stocke.startsWith(QStringLiteral("<!DOCTYPE HTML"))) << stocke.left(40).toStdString();
    EXPECT_TRUE(stocke.contains(QStringLiteral("ANNEE.MONTANT_CESU_P"))) << stocke.toStdString();

    // A copy switch off and on again ends "T", its label enabled.
    auto* copie = w.findChild<sap::TToggleSwitch*>(QStringLiteral("CbxCopieMailUrssaf"));
    auto* libelle = w.findChild<QLabel*>(QStringLiteral("LblCopieUrssaf"));
    EXPECT_FALSE(libelle->isEnabled());
    copie->click();
    copie->click();
    copie->click();
    EXPECT_TRUE(libelle->isEnabled());
    action(&w, "ActSauvegarder");
    EXPECT_EQ(ValeurSql("SELECT AJOUTER_COPIE_URSSAF FROM MODELES_MAIL").toString(), QStringLiteral("T"));

    // "ANNULER", confirmed, drops what is pending and closes.
    w.findChild<sap::TToggleSwitch*>(QStringLiteral("CbxCopieMailAttestation"))->click();
    MessageSeam::queueAnswer(true);
    action(&w, "ActAnnuler");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ValeurSql("SELECT AJOUTER_COPIE_ATTESTATION FROM MODELES_MAIL").toString(),
              QStringLiteral("F"));

    // "FERMER" with a change not saved asks first; "Oui" saves it.
    sap::TFrmModeleMail w2;
    Pilote p2{&w2};
    p2.montrer();
    w2.findChild<sap::TToggleSwitch*>(QStringLiteral("CbxCopieMailUrssaf"))->click();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    action(&w2, "ActFermer");
    EXPECT_EQ(shownTexts(Kind::InfoAsk), QStringList{"Voulez-vous enregistrer votre saisie ?"});
    EXPECT_FALSE(w2.isVisible());
    EXPECT_EQ(ValeurSql("SELECT AJOUTER_COPIE_URSSAF FROM MODELES_MAIL").toString(), QStringLiteral("F"));
}

TEST(TableauDeBordSAP, JanuaryShowsItsFiguresDashesForNothingAndTheThirteenMonths) {
    ServicesPersonne s;
    ScopedMember<QDateTime> jour{AppContext.fixedNow, QDateTime(QDate(2025, 1, 20), QTime(10, 0))};
    ExecuterSql("INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDDEMANDEPAIEMENT, "
                "STATUTDEMANDE, DATE_ENVOI_DEMANDE, MNTVIREMENT, DATEVIREMENT) VALUES (1, 1, 'CL001', "
                "'FA-1', 'dp-1', "
                "70, '2024-12-02', 1250.5, '2024-12-20')");
    ExecuterSql("INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDDEMANDEPAIEMENT, "
                "STATUTDEMANDE, DATE_ENVOI_DEMANDE, MNTVIREMENT, DATEVIREMENT) VALUES (2, 1, 'CL001', "
                "'FA-2', 'dp-2', "
                "70, '2024-01-02', 300, '2024-01-19')");
    sap::TFrmTableauDeBord w;
    Pilote p{&w};
    p.montrer();
    EXPECT_EQ(w.LblDdePaiement->text(), QStringLiteral("2"));
    EXPECT_EQ(w.LblDdePaiementMois->text(), QStringLiteral("-"));
    EXPECT_EQ(w.LblCAMensuel->text(), QStringLiteral("- €"));
    EXPECT_EQ(w.LblCAAnnuel->text(), QStringLiteral("- €"));
    EXPECT_EQ(w.LblEvolCA->text(), QStringLiteral("-100,00 %")); // December had 1 250,50 €
    EXPECT_EQ(w.LblFactures->text(), QStringLiteral("-"));
    EXPECT_EQ(w.LblPourcTransmises->text(), QStringLiteral("- %")); // no invoice this year
    EXPECT_EQ(w.LblPourcInscrits->text(), QStringLiteral("- %"));   // nobody registered
    EXPECT_EQ(w.LblClients->text(), QStringLiteral("2"));
    auto* barres = qobject_cast<QBarSeries*>(w.DBSuiviVentes->chart()->series().value(0));
    ASSERT_NE(barres, nullptr);
    ASSERT_EQ(barres->barSets().size(), 2);
    EXPECT_EQ(barres->barSets()[0]->label(), QStringLiteral("Période en cours"));
    EXPECT_EQ(barres->barSets()[0]->count(), 13);
    EXPECT_DOUBLE_EQ(barres->barSets()[0]->at(0), 300);     // 01/24
    EXPECT_DOUBLE_EQ(barres->barSets()[0]->at(11), 1250.5); // 12/24
    EXPECT_DOUBLE_EQ(barres->barSets()[1]->at(12), 300);    // 01/25 beside 01/24
    action(&w, "ActSuiviClients");
    action(&w, "ActSuiviDP");
    EXPECT_EQ(shownTexts(Kind::Info), (QStringList{"Bientôt disponible", "Bientôt disponible"}));
}

TEST(EnvoyerMailUrssaf, ThePreparedMailGoesToEachRecipientAndAFailureKeepsTheText) {
    ServicesPersonne s;
    UserSettings::open()->setValue(QStringLiteral("Messagerie/FichierCA"), TestPki::get().caFile);
    UserSettings::open()->setValue(QStringLiteral("Urssaf/AdresseAssistance"),
                                   QStringLiteral("guichet@urssaf.test"));
    ExecuterSql(
        "INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, NOMNAISSANCE, NOMUSAGE, PRENOMS, DATENAISSANCE, "
        "ADRESSEMAIL) VALUES ('CL001', 'u-77', 'Dupont', NULL, 'Jeanne Marie', '1950-03-05', "
        "'jeanne@dupont')");
    ExecuterSql(
        "UPDATE MODELES_MAIL SET AJOUTER_COPIE_URSSAF = 'F', MAIL_URSSAF_ERR_MAIL = '<html><body><p>Client "
        "PRENOM NOM_USAGE né(e) le DATE_NAISSANCE, adresse MAIL_EN_ERREUR.</p></body></html>'");
    ServeurSmtp sansTls(ServeurSmtp::Reglages().avecTls(ServeurSmtp::Tls::Aucun));
    ExecuterSql(
        "INSERT INTO PARAM_MAIL (ID, NAME, ADR_MAIL, SMTP_SERVEUR, PORT_SMTP, LOGIN_SECURE_SMTP, SSL_SMTP, "
        "TIMEOUT) VALUES (5, 'Atelier Lune', 'contact@lune.fr', '127.0.0.1', :P, 'F', 'F', 10)",
        {{"P", sansTls.port()}});

    sap::TFrmEnvoyerMailUrssaf w(QStringLiteral("CL001"), sap::kObjetMailUrssaf, sap::kTypeMailUrssaf);
    Pilote p{&w};
    p.montrer();
    EXPECT_EQ(w.AdvAdresses->text(), QStringLiteral("guichet@urssaf.test"));
    EXPECT_EQ(w.EdObjet->text(),
              QStringLiteral("Erreur adresse mail inscription client particulier - 73282932000009"));
    EXPECT_FALSE(w.CbxAjoutCopie->isChecked());
    EXPECT_EQ(w.EdCorpsMail->toPlainText(), QStringLiteral("Client Jeanne Marie né(e) le 05/03/1950, adresse "
                                                           "jeanne@dupont."));
    // Typed on: a copy to the company; a server without TLS refuses and the window keeps it all.
    w.EdCorpsMail->append(QStringLiteral("Sa nouvelle adresse : jeanne.dupont@exemple.fr"));
    w.CbxAjoutCopie->click();
    p.taper("AdvAdresses", QStringLiteral("guichet@urssaf.test; suivi@lune.fr"));
    action(&w, "ActEnvoyer");
    EXPECT_TRUE(shownTexts(Kind::Erreur)
                    .value(0)
                    .startsWith(QStringLiteral("Erreur de connexion au serveur SMTP :")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.EdCorpsMail->toPlainText().contains(QStringLiteral("jeanne.dupont@exemple.fr")));
    EXPECT_TRUE(sansTls.messages().isEmpty());

    ServeurSmtp serveur{ServeurSmtp::Reglages()};
    ExecuterSql("UPDATE PARAM_MAIL SET PORT_SMTP = :P", {{"P", serveur.port()}});
    MessageSeam::clear();
    action(&w, "ActEnvoyer");
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{"Votre courriel a été envoyé"});
    EXPECT_FALSE(w.isVisible());
    const QList<MessageRecu> recus = serveur.messages();
    ASSERT_EQ(recus.size(), 1);
    EXPECT_EQ(recus[0].destinataires,
              (QStringList{"guichet@urssaf.test", "suivi@lune.fr", "contact@lune.fr"}));
    const QJsonObject lu = LireAvecPython(recus[0].donnees);
    EXPECT_EQ(lu.value("sujet").toString(), w.EdObjet->text());
    EXPECT_TRUE(lu.value("html").toString().contains(QStringLiteral("jeanne.dupont@exemple.fr")));
    // The template is only read.
    EXPECT_FALSE(
        ValeurSql("SELECT MAIL_URSSAF_ERR_MAIL FROM MODELES_MAIL").toString().contains("exemple.fr"));
}

TEST(OuvreursCompagnon, TheSettingsTheDashboardAndTheDeskMailAreOpenedByName) {
    ServicesPersonne s;
    namespace O = sap::Ouvreurs;
    for (const QString& n : {O::ParametrageSAP, O::TableauDeBord, O::EnvoyerMailUrssaf})
        EXPECT_FALSE(OuvreurDisponible(n)) << n.toStdString();
    sap::InstallerFenetresBrevalisSAP();
    for (const QString& n : {O::ParametrageSAP, O::TableauDeBord, O::EnvoyerMailUrssaf})
        EXPECT_TRUE(OuvreurDisponible(n)) << n.toStdString();
}

TEST(ControleDate2, AWholeDateOrADayOfAMonthElseTheBalloonAndTheFieldKept) {
    ScopedMember<QDateTime> jour{AppContext.fixedNow, QDateTime(QDate(2024, 6, 10), QTime(9, 0))};
    TPlannerDatePicker picker;
    const struct {
        const char* texte;
        int jour;
        QDate date;
        const char* affiche;
    } cas[] = {
        {"5/3/2024", 0, QDate(2024, 3, 5), "05/03/2024"},
        {"02/2024", 31, QDate(2024, 2, 29), "02/2024"},
        {"02/2023", 31, QDate(2023, 2, 28), "02/2023"},
        {"4", 1, QDate(2024, 4, 1), "04/2024"},
        {"32/01/2024", 0, QDate(), "32/01/2024"},
        {"13/2024", 1, QDate(), "13/2024"},
        {"", 1, QDate(), ""},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.texte);
        picker.setText(QLatin1String(k.texte));
        QDate lue;
        bool refuse = false;
        try {
            lue = sap::ControleDate2(picker.text(), &picker, k.jour);
        } catch (const EAbort&) {
            refuse = true;
        }
        EXPECT_EQ(refuse, !k.date.isValid());
        EXPECT_EQ(lue, k.date);
        EXPECT_EQ(picker.text(), QLatin1String(k.affiche));
        EXPECT_EQ(picker.property("erreurSaisie").toBool(), refuse);
        EXPECT_EQ(picker.toolTip(), refuse ? QStringLiteral("Date saisie incorrecte") : QString());
    }
}
