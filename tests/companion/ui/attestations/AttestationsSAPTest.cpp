// The companion's fiscal certificates offscreen on a real database: one PDF per client in the
// work folder, read back by pdftotext, and its mails queued per contact with an address; the
// clients printed together each numbered from 1; the mails sent through a real SMTP server on
// 127.0.0.1, dated, the rest kept waiting when the server goes away; the queue's ticks, counts,
// searches, order and deletion, and the certificate it opens.
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/attestations/AttestationsFiscales.h"
#include "companion/core/attestations/MLstAttestationsMail.h"
#include "companion/ui/attestations/FEAttestationFiscale.h"
#include "companion/ui/attestations/FLstMailAEnvoyer.h"
#include "companion/ui/attestations/FSelAttestationFiscaleSP.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "personalservices/core/MAttestationFiscaleSP.h"
#include "personalservices/ui/InstallationServicesPersonne.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbValues.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "support/ProcessusAide.h"
#include "support/net/ServeursMail.h"
#include "support/net/TestPki.h"
#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace sap;
using SP = ServicesPersonne;
using MessageSeam::Kind;

namespace {

void factureSP(const QString& num, const QString& client, const QDate& presta, const QDate& reglement,
               double duree = 2, const QString& paiement = QStringLiteral("CHQ")) {
    SP::facture(num, {.client = client,
                      .date = presta,
                      .reglee = reglement.isValid(),
                      .reglement = reglement,
                      .paiement = paiement});
    SP::ligne(num, 1, {.qte = duree});
    SP::intervention(num, 1, QStringLiteral("MENAGE"), {.duree = duree, .date = presta, .client = client});
}

void contact(const char* client, const char* nom, const char* mail) {
    ExecuterSql(
        "INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES (:C, :N, :M)",
        {{"C", QString::fromLatin1(client)}, {"N", QString::fromUtf8(nom)}, {"M", QString::fromUtf8(mail)}});
}

int compter(const char* sql) {
    return ValeurSql(QString::fromLatin1(sql)).toInt();
}

// A declared business, on 15 March 2024, whose certificates of 2023 go to Dupont (two contacts
// with an address and one without), Martin (no contact): a service of November paid through the
// immediate advance transferred on 10 January 2024, one transferred on 20 January (next year's),
// and services settled during the year.
struct Certificats : ServicesPersonne {
    Certificats()
        : ServicesPersonne([] {
              ExecuterSql("UPDATE SERV_PERS SET SP_AGR_SIMPLE = 'T'");
              ExecuterSql("UPDATE ENTREPRISE SET PRENOM_DIRIGEANT = 'Claire', NOM_DIRIGEANT = 'Moreau', "
                          "ENT_WEB = 'www.lune.fr'");
          }) {
        factureSP("D1", "CL001", QDate(2023, 2, 1), QDate(2023, 3, 1));
        SP::recette("D1", "CL001", QDate(2023, 3, 1), 40);
        factureSP("D2", "CL001", QDate(2023, 11, 10), {}, 3);
        SP::demandeUrssaf("D2", "CL001", QDate(2024, 1, 10), 50);
        factureSP("D3", "CL001", QDate(2023, 11, 11), {}, 5);
        SP::demandeUrssaf("D3", "CL001", QDate(2024, 1, 20), 50);
        factureSP("M1", "CL002", QDate(2023, 4, 1), QDate(2023, 4, 20), 3);
        SP::recette("M1", "CL002", QDate(2023, 4, 20), 60);
        contact("CL001", "Jean Dupont", "jean@dupont.fr");
        contact("CL001", "Marie Dupont", "marie@dupont.fr");
        contact("CL001", "Paul Dupont", "  ");
    }
    static QString pdf(const char* nom) {
        return WorkFolder::file(QStringLiteral("Attestation fiscale--%1-2023.pdf").arg(QLatin1String(nom)));
    }
};

std::unique_ptr<TFrmSelAttestationFiscaleSP> fenetre(int annee = 2023) {
    auto w = std::make_unique<TFrmSelAttestationFiscaleSP>();
    w->show();
    QApplication::processEvents();
    w->CbxAnnee->setCurrentIndex(w->CbxAnnee->findText(QString::number(annee)));
    return w;
}

} // namespace

TEST(AttestationsSAP, OnePdfAClientAndAQueuedMailForEachContactWithAnAddress) {
    Certificats c;
    const auto w = fenetre();
    // the year list: this year first and the five before it
    ASSERT_EQ(w->CbxAnnee->count(), 6);
    EXPECT_EQ(w->CbxAnnee->itemText(0), QStringLiteral("2024"));
    EXPECT_EQ(w->CbxAnnee->itemText(5), QStringLiteral("2019"));
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    w->ActGenerer->trigger();
    EXPECT_EQ(shownTexts(Kind::Info),
              QStringList{QStringLiteral("2 attestations fiscales ont été générées dans le répertoire : ") +
                          WorkFolder::path()});
    ASSERT_TRUE(QFileInfo::exists(Certificats::pdf("Dupont")));
    ASSERT_TRUE(QFileInfo::exists(Certificats::pdf("Martin")));
    EXPECT_EQ(TMdAttestationFiscaleSP::Attestations().RecordCount(), 0);

    const QString texte = TexteDuPdf(Certificats::pdf("Dupont"));
    for (const char* mention :
         {"Atelier Lune", "Attestation fiscale services à la personne, année : 2023",
          "Je soussigné Claire Moreau", "Dupont", "12 avenue des Tilleuls", "01/02/2023 au 01/02/2023",
          "10/11/2023", "Total prestation", "Total annuel", "Site internet www.lune.fr", "SIRET - ",
          "édité le 15/03/2024 avec Brevalis", "MONTANT A REPORTER DANS LA CASE 7DB & 7DR"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(mention))) << mention << "\n" << texte.toStdString();
    // the service transferred on 20 January belongs to next year's certificate
    EXPECT_FALSE(texte.contains(QStringLiteral("11/11/2023"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("Martin")));

    // two contacts with an address: two mails of one file; Martin none
    EXPECT_EQ(compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE CLI_CODE = 'CL001'"), 2);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE CLI_CODE = 'CL002'"), 0);
    EXPECT_EQ(compter("SELECT COUNT(DISTINCT CHEMIN_FICHIER) FROM SAP_ENVOI_MAIL_AF"), 1);
    EXPECT_EQ(ValeurSql("SELECT FIRST 1 CHEMIN_FICHIER FROM SAP_ENVOI_MAIL_AF").toString(),
              Certificats::pdf("Dupont"));
    EXPECT_EQ(ValeurSql("SELECT FIRST 1 OBJET FROM SAP_ENVOI_MAIL_AF").toString(),
              QStringLiteral("[Atelier Lune] - Votre attestation fiscale pour l'année 2023"));
    EXPECT_EQ(
        compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE SELECTION = 'F' AND DATE_ENVOI_MAIL IS NULL "
                "AND ANNEE_AF = 2023"),
        2);
    // the template's words merged: the client, the year, the amounts; the first MONTANT only the
    // year's amount, MONTANT_CESU_P its own
    const QString corps = ValeurSql("SELECT FIRST 1 TEXTE_MAIL FROM SAP_ENVOI_MAIL_AF").toString();
    const double cesu = ValeurSql("SELECT FIRST 1 MONTANT_CESU FROM SAP_ENVOI_MAIL_AF").toDouble();
    EXPECT_GT(cesu, 0);
    EXPECT_TRUE(corps.contains(QStringLiteral("Bonjour Dupont,"))) << corps.toStdString();
    EXPECT_TRUE(corps.contains(QStringLiteral("pour l'année 2023"))) << corps.toStdString();
    EXPECT_TRUE(corps.contains(core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;-"), cesu) +
                               QStringLiteral(" €, dont - €")))
        << corps.toStdString();
    EXPECT_TRUE(corps.contains(QStringLiteral("Claire Moreau")));

    // again: the files written over, the mails queued beside the first ones
    MessageSeam::queueAnswer(true);
    w->ActGenerer->trigger();
    EXPECT_EQ(
        QDir(WorkFolder::path()).entryList({QStringLiteral("Attestation fiscale*")}, QDir::Files).size(), 2);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF"), 4);
}

TEST(AttestationsSAP, ClientsPrintedTogetherEachCountTheirPagesFromOne) {
    Certificats c;
    // Martin's year fills more than a page
    for (int k = 0; k < 40; ++k)
        factureSP(QStringLiteral("N%1").arg(k), "CL002", QDate(2023, 5, 1).addDays(k), QDate(2023, 7, 1));
    const auto w = fenetre();
    ASSERT_EQ(w->CalculAttestation(false), 2);
    TFrmEAttestationFiscale etat(nullptr, QStringLiteral("2023"));
    const rpt::PreparedReport& p = etat.frxAttestationFiscales->prepare();
    ASSERT_GE(p.pageCount(), 3);
    QStringList numeros, clients;
    for (const rpt::PreparedPage& page : p.pages) {
        numeros << page.texts(QStringLiteral("SysPage"));
        clients << page.texts(QStringLiteral("LblCliRaisoc")).value(0);
    }
    EXPECT_EQ(numeros.mid(0, 3), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(clients.mid(0, 2), (QStringList{"Dupont", "Martin"}));
    // none chosen: nothing to print
    w->RGSelectionClient->SetItemIndex(1);
    emit w->RGSelectionClient->Click(1);
    ASSERT_TRUE(w->LstClient->isVisible());
    EXPECT_EQ(w->LstClient->topLevelItemCount(), 2);
    MessageSeam::clear();
    w->ActImprimer->trigger();
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{QStringLiteral("Aucune attestation fiscale ne correspond à votre sélection")});
}

namespace {

// The main program's mail account relaying through a local SMTP server of the test authority.
struct Messagerie {
    std::unique_ptr<ServeurSmtp> serveur = std::make_unique<ServeurSmtp>(ServeurSmtp::Reglages());
    Messagerie() {
        UserSettings::open()->setValue(QStringLiteral("Messagerie/FichierCA"), TestPki::get().caFile);
        ExecuterSql(
            "INSERT INTO PARAM_MAIL (ID, NAME, ADR_MAIL, SMTP_SERVEUR, USER_NAME_SMTP, PASSWORD_SMTP, "
            "PORT_SMTP, LOGIN_SECURE_SMTP, SSL_SMTP, TIMEOUT) VALUES (5, 'Atelier Lune', "
            "'contact@lune.fr', '127.0.0.1', 'lune', :P, :PORT, 'F', 'F', 10)",
            {{"P", SecretStore::seal(QStringLiteral("mdp"))}, {"PORT", serveur->port()}});
    }
};

// A mail waiting (or sent) with its certificate, the file "present.pdf" or one that is gone.
void enFile(const char* client, const char* nom, const char* courriel, int annee, bool envoye = false,
            bool coche = false, bool fichier = true) {
    QFile f(WorkFolder::file(QStringLiteral("present.pdf")));
    f.open(QIODevice::WriteOnly);
    f.write("%PDF-1.4 attestation");
    f.close();
    ExecuterSql(
        "INSERT INTO SAP_ENVOI_MAIL_AF (CLI_CODE, NOM_CLIENT, COURRIEL, OBJET, TEXTE_MAIL, CHEMIN_FICHIER, "
        "ANNEE_AF, DATE_ENVOI_MAIL, SELECTION) VALUES (:C, :N, :M, 'Objet', '<p>Bonjour</p>', :F, :A, :D, "
        ":S)",
        {{"C", QString::fromLatin1(client)},
         {"N", QString::fromUtf8(nom)},
         {"M", QString::fromLatin1(courriel)},
         {"F", WorkFolder::file(fichier ? QStringLiteral("present.pdf") : QStringLiteral("absent.pdf"))},
         {"A", annee},
         {"D", envoye ? QVariant(QDateTime(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC)) : QVariant()},
         {"S", coche ? QStringLiteral("T") : QVariant()}});
}

} // namespace

TEST(AttestationsSAP, EveryWaitingMailIsSentAndDatedTheRestWaitWhenTheServerGoes) {
    Certificats c;
    Messagerie m;
    ExecuterSql("UPDATE MODELES_MAIL SET AJOUTER_COPIE_ATTESTATION = 'T'");
    const auto w = fenetre();
    MessageSeam::queueAnswer(true);
    w->ActGenerer->trigger();
    enFile("CL002", "Martin", "paul@martin.fr", 2022);
    enFile("CL002", "Martin", "vieux@martin.fr", 2021, true);
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    w->ActEnvoyerMail->trigger();
    ASSERT_GE(MessageSeam::shown().size(), 2);
    EXPECT_EQ(MessageSeam::shown()[0].text, QuestionEnvoiAttestations(3));
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("3 mails ont été envoyés")});
    const QList<MessageRecu> recus = m.serveur->messages();
    ASSERT_EQ(recus.size(), 3);
    // the copy the template asks, to the company
    EXPECT_EQ(recus[0].destinataires, (QStringList{"jean@dupont.fr", "contact@lune.fr"}));
    EXPECT_TRUE(recus[0].donnees.contains("Attestation fiscale--Dupont-2023.pdf"));
    EXPECT_EQ(compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE DATE_ENVOI_MAIL IS NULL"), 0);
    EXPECT_EQ(ToWallClock(ValeurSql("SELECT MAX(DATE_ENVOI_MAIL) FROM SAP_ENVOI_MAIL_AF")),
              WallClock(QDate(2024, 3, 15), QTime(9, 30, 5)));

    // the server gone after the first of two: that one dated, the other waiting, told by the error
    MessageSeam::queueAnswer(true);
    w->ActGenerer->trigger();
    ASSERT_EQ(MailsAttestationEnAttente(), 2);
    int envoyes = 0;
    MessageSeam::clear();
    try {
        EnvoyerMailsAttestation(MailsAttestationAEnvoyer(false), false, envoyes, [&](const MailAttestation&) {
            if (envoyes == 1)
                m.serveur.reset();
        });
        ADD_FAILURE() << "the second mail went";
    } catch (const EAbort&) {
    }
    EXPECT_EQ(envoyes, 1);
    EXPECT_EQ(MailsAttestationEnAttente(), 1);
    ASSERT_EQ(shownTexts(Kind::Erreur).size(), 1);
    EXPECT_TRUE(
        shownTexts(Kind::Erreur).first().startsWith(QStringLiteral("Erreur de connexion au serveur SMTP :")));
    // nothing waiting: the question still counts, then the message of none sent
    ExecuterSql("DELETE FROM SAP_ENVOI_MAIL_AF WHERE DATE_ENVOI_MAIL IS NULL");
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    w->ActEnvoyerMail->trigger();
    EXPECT_EQ(MessageSeam::shown().value(0).text, QuestionEnvoiAttestations(0));
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{MessageFinEnvoiAttestations(0)});
}

TEST(AttestationsSAP, TheQueueTicksSearchesSortsDeletesAndSendsItsTickedRows) {
    ServicesPersonne sp;
    Messagerie m;
    enFile("CL001", "Dupont", "jean@dupont.fr", 2023);
    enFile("CL001", "Dupont", "marie@dupont.fr", 2023);
    enFile("CL002", "L'Hôte 100%", "hote@martin.fr", 2023);
    enFile("AB003", "Abadie", "a@abadie.fr", 2022, true, true); // sent: never deleted, never listed here
    enFile("AB004", "Absent", "b@absent.fr", 2022, true, false, false);
    TFrmLstMailAEnvoyer w;
    w.show();
    QApplication::processEvents();
    TSQuery& q = *w.Donnees().TblSAPEnvoiMail;
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Tous"));
    // a row written without a tick is not ticked
    EXPECT_EQ(compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE SELECTION = 'F'"), 4);

    // searches: the code in any case, a quote and a "%" matched as themselves
    w.EdRechCodeClient->setText(QStringLiteral("cl00"));
    EXPECT_EQ(q.RecordCount(), 3);
    w.EdRechCodeClient->clear();
    w.EdRechRaisoc->setText(QStringLiteral("l'hôte 100%"));
    EXPECT_EQ(q.RecordCount(), 1);
    w.EdRechRaisoc->setText(QStringLiteral("100_"));
    EXPECT_EQ(q.RecordCount(), 0);
    w.EdRechRaisoc->clear();

    // a header clicked twice: ascending, then descending
    w.DbgListeCanSort(3);
    EXPECT_EQ(TexteChamp(q, "COURRIEL"), QStringLiteral("hote@martin.fr"));
    w.DbgListeCanSort(3);
    EXPECT_EQ(TexteChamp(q, "COURRIEL"), QStringLiteral("marie@dupont.fr"));

    // ticks: one by one, all, none; the caption follows
    w.BtnSelUnClick();
    EXPECT_EQ(MailsAttestationCoches(), 1);
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Tous"));
    w.BtnTousClick();
    EXPECT_EQ(MailsAttestationCoches(), 3);
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Aucun"));
    w.BtnTousClick();
    EXPECT_EQ(MailsAttestationCoches(), 0);
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Tous"));
    // nothing ticked: nothing sent
    MessageSeam::clear();
    w.ActEnvoyerSelection->trigger();
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{QStringLiteral("Vous devez sélectionner les lignes pour lesquelles "
                                         "vous souhaitez envoyer les attestations fiscales")});

    // two ticked, one of them hidden by the search: the question counts both, the listed one goes
    q.First();
    w.BtnSelUnClick(); // marie, first in descending order
    q.Next();
    w.BtnSelUnClick(); // jean
    w.EdRechCodeClient->setText(QStringLiteral("CL001"));
    ASSERT_TRUE(q.Locate(QStringLiteral("COURRIEL"), QStringLiteral("marie@dupont.fr")));
    w.BtnSelUnClick(); // marie cleared again
    w.EdRechRaisoc->setText(QStringLiteral("Dup"));
    ExecuterSql("UPDATE SAP_ENVOI_MAIL_AF SET SELECTION = 'T' WHERE COURRIEL = 'hote@martin.fr'");
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    w.ActEnvoyerSelection->trigger();
    EXPECT_EQ(MessageSeam::shown().value(0).text, QuestionEnvoiAttestations(2));
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("1 mail a été envoyé")});
    ASSERT_EQ(m.serveur->messages().size(), 1);
    EXPECT_EQ(m.serveur->messages()[0].destinataires, QStringList{"jean@dupont.fr"});
    EXPECT_EQ(q.RecordCount(), 1); // jean left the queue
    EXPECT_FALSE(ValeurSql("SELECT DATE_ENVOI_MAIL FROM SAP_ENVOI_MAIL_AF WHERE COURRIEL = 'jean@dupont.fr'")
                     .isNull());
    EXPECT_EQ(
        ValeurSql("SELECT SELECTION FROM SAP_ENVOI_MAIL_AF WHERE COURRIEL = 'jean@dupont.fr'").toString(),
        QStringLiteral("T"));

    // deletion: the ticked waiting rows, even one the search hides; the sent ones stay
    MessageSeam::clear();
    w.ActSupprimerSelection->trigger();
    EXPECT_TRUE(MessageSeam::shown().isEmpty()); // no question
    EXPECT_EQ(compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE COURRIEL = 'hote@martin.fr'"), 0);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE DATE_ENVOI_MAIL IS NOT NULL"), 3);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF"), 4);

    // from the detail page, the actions send back to the list; the certificate moved away is told
    w.ActVoirDetails->trigger();
    ASSERT_EQ(w.TabPage->currentWidget(), w.AdvDetail);
    MessageSeam::clear();
    w.ActSupprimerSelection->trigger();
    w.ActEnvoyerSelection->trigger();
    EXPECT_EQ(
        shownTexts(Kind::Info),
        (QStringList{QStringLiteral("Vous devez revenir à la liste pour supprimer les attestations fiscales "
                                    "sélectionnées"),
                     QStringLiteral("Vous devez revenir à la liste pour envoyer les attestations fiscales "
                                    "sélectionnées")}));
    QStringList ouverts;
    ScopedMember<std::function<bool(const QString&)>> ouvrir{AppContext.openPath, [&](const QString& f) {
                                                                 ouverts << f;
                                                                 return true;
                                                             }};
    MessageSeam::clear();
    w.BtnVoirAttestation->click();
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(ouverts, QStringList{WorkFolder::file(QStringLiteral("present.pdf"))});

    // the sent list: the mails sent, with their date; a certificate gone is told and opens nothing
    TFrmLstAttestationMail envoyes;
    envoyes.show();
    QApplication::processEvents();
    TSQuery& e = *envoyes.Donnees().TblSAPEnvoiMail;
    EXPECT_EQ(e.RecordCount(), 3);
    ASSERT_TRUE(e.Locate(QStringLiteral("CLI_CODE"), QStringLiteral("AB004")));
    EXPECT_EQ(e.FieldByName(QStringLiteral("DATE_ENVOI_MAIL")).DisplayText(),
              QStringLiteral("05/01/2024 10:00:00"));
    emit envoyes.DbgListe->doubleClicked(envoyes.DbgListe->currentIndex());
    EXPECT_EQ(envoyes.TabPage->currentWidget(), envoyes.AdvDetail);
    MessageSeam::clear();
    ouverts.clear();
    envoyes.BtnVoirAttestation->click();
    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{kMessageFichierAttestationAbsent});
    EXPECT_TRUE(ouverts.isEmpty());
    EXPECT_EQ(envoyes.windowTitle(), QStringLiteral("Attestations fiscales"));
}

TEST(AttestationsSAP, AnEmptyQueueTicksNothingAndItsCaptionStaysTous) {
    ServicesPersonne sp;
    TFrmLstMailAEnvoyer w;
    w.show();
    QApplication::processEvents();
    w.BtnTousClick();
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Tous"));
    EXPECT_FALSE(w.BtnSelUn->isEnabled());
}

TEST(AttestationsSAP, TheMainWindowsCommandOpensTheCompanionsOwnWindow) {
    Certificats c;
    // the shared installation registers the main program's window under the same name first
    InstallerFenetresServicesPersonne();
    InstallerFenetresAttestations();
    const auto fin = qScopeGuard([] { EnregistrerOuvreur(Ouvreurs::AttestationsFiscales, Ouvreur{}); });
    bool compagnon = false;
    inNextModal([&](QWidget* w) {
        compagnon = qobject_cast<sap::TFrmSelAttestationFiscaleSP*>(w) != nullptr;
        w->close();
    });
    ASSERT_TRUE(OuvrirFenetre(Ouvreurs::AttestationsFiscales, nullptr));
    EXPECT_TRUE(compagnon);
}
