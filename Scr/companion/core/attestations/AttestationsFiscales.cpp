#include "companion/core/attestations/AttestationsFiscales.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/TexteRiche.h"
#include "common/core/UCommun.h"
#include "companion/core/EnvoiMail.h"
#include "companion/core/ModelesMail.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbValues.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "sales/core/CommandesListe.h"

namespace sap {

namespace {

const QString kPictureMontantMail = QStringLiteral("### ##0.00;-### ##0.00;-");

QString afEntreprise(const char* champ) {
    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    if (!ent.Active())
        ent.Open();
    return ent.IsEmpty() ? QString() : TexteChamp(ent, champ);
}

} // namespace

QString CheminAttestationFiscale(const QString& nomClient, int annee) {
    return WorkFolder::file(QStringLiteral("Attestation fiscale--") + NomFichierSur(nomClient) + u'-' +
                            QString::number(annee) + QStringLiteral(".pdf"));
}

QString ObjetMailAttestation(int annee) {
    return u'[' + afEntreprise("ENT_RAISOC") + QStringLiteral("] - Votre attestation fiscale pour l'année ") +
           QString::number(annee);
}

QString TexteMailAttestation(const QString& modele, const QString& client, int annee, double montantCesu,
                             double montantCesuP) {
    return FusionnerModele(
        modele, {{QStringLiteral("CLIENT"), client},
                 {QStringLiteral("MON_NOM"), afEntreprise("NOM_DIRIGEANT")},
                 {QStringLiteral("MON_PRENOM"), afEntreprise("PRENOM_DIRIGEANT")},
                 {QStringLiteral("ANNEE"), QString::number(annee)},
                 {QStringLiteral("MONTANT"), core::formatFloat(kPictureMontantMail, montantCesu)},
                 {QStringLiteral("MONTANT_CESU_P"), core::formatFloat(kPictureMontantMail, montantCesuP)}});
}

int MettreEnFileAttestation(const AttestationAEnvoyer& a) {
    TSQuery contacts;
    contacts.SetSQL(
        QStringLiteral("SELECT CLI_MAIL FROM CONTACT_CLIENT WHERE CLI_CODE = CAST(:C AS VARCHAR(7))"));
    contacts.ParamByName(QStringLiteral("C")).SetAsString(a.client);
    contacts.Open();
    QStringList adresses;
    for (contacts.First(); !contacts.Eof(); contacts.Next()) {
        const QString adresse = TexteChamp(contacts, "CLI_MAIL");
        if (!adresse.trimmed().isEmpty())
            adresses << adresse;
    }
    contacts.Close();
    const QString objet = ObjetMailAttestation(a.annee);
    for (const QString& adresse : adresses) {
        const QString texte =
            TexteMailAttestation(LireModeleMail(QStringLiteral("MAIL_ATTESTATION_FISCALE")).html, a.nomClient,
                                 a.annee, a.montantCesu, a.montantCesuP);
        EnUneTransaction([&] {
            ExecuterParametree(
                QStringLiteral("INSERT INTO SAP_ENVOI_MAIL_AF (CLI_CODE, COURRIEL, OBJET, TEXTE_MAIL, "
                               "CHEMIN_FICHIER, ANNEE_AF, DATE_ENVOI_MAIL, NOM_CLIENT, MONTANT_CESU, "
                               "MONTANT_CESU_P, SELECTION) VALUES (:CLI_CODE, :COURRIEL, :OBJET, :TEXTE, "
                               ":CHEMIN, :ANNEE, NULL, :NOM, :CESU, :CESU_P, 'F')"),
                {{QStringLiteral("CLI_CODE"), a.client},
                 {QStringLiteral("COURRIEL"), adresse},
                 {QStringLiteral("OBJET"), objet.left(150)},
                 {QStringLiteral("TEXTE"), texte},
                 {QStringLiteral("CHEMIN"), a.chemin},
                 {QStringLiteral("ANNEE"), a.annee},
                 {QStringLiteral("NOM"), a.nomClient.left(80)},
                 {QStringLiteral("CESU"), a.montantCesu},
                 {QStringLiteral("CESU_P"), a.montantCesuP}});
        });
    }
    return int(adresses.size());
}

int MailsAttestationEnAttente() {
    return ValeurParametree(
               QStringLiteral("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE DATE_ENVOI_MAIL IS NULL"), {})
        .toInt();
}

int MailsAttestationCoches() {
    return ValeurParametree(
               QStringLiteral("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF WHERE DATE_ENVOI_MAIL IS NULL "
                              "AND SELECTION = 'T'"),
               {})
        .toInt();
}

QList<MailAttestation> MailsAttestationAEnvoyer(bool cochesSeulement) {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ID, COURRIEL, OBJET, CHEMIN_FICHIER, TEXTE_MAIL FROM SAP_ENVOI_MAIL_AF "
                            "WHERE DATE_ENVOI_MAIL IS NULL") +
             (cochesSeulement ? QStringLiteral(" AND SELECTION = 'T'") : QString()) +
             QStringLiteral(" ORDER BY ID"));
    q.Open();
    QList<MailAttestation> mails;
    for (q.First(); !q.Eof(); q.Next())
        mails.append({q.FieldByName(QStringLiteral("ID")).AsInteger(), TexteChamp(q, "COURRIEL"),
                      TexteChamp(q, "OBJET"), TexteChamp(q, "CHEMIN_FICHIER"),
                      // a body an older edition stored as RTF goes as HTML
                      TexteRiche().EnHtml(TexteChamp(q, "TEXTE_MAIL"))});
    return mails;
}

void EnvoyerMailsAttestation(const QList<MailAttestation>& mails, bool copie, int& envoyes,
                             const std::function<void(const MailAttestation&)>& avant) {
    for (const MailAttestation& m : mails) {
        if (avant)
            avant(m);
        if (!EnvoiMail(m.courriel, m.objet, m.chemin, copie, m.html))
            continue;
        ++envoyes;
        const QDateTime quand = Clock::now();
        const QDateTime seconde =
            WallClock(quand.date(), QTime(quand.time().hour(), quand.time().minute(), quand.time().second()));
        EnUneTransaction([&] {
            ExecuterParametree(
                QStringLiteral("UPDATE SAP_ENVOI_MAIL_AF SET DATE_ENVOI_MAIL = :D WHERE ID = :ID"),
                {{QStringLiteral("D"), seconde}, {QStringLiteral("ID"), m.id}});
        });
    }
}

QString MessageFinEnvoiAttestations(int envoyes) {
    if (envoyes == 0)
        return QStringLiteral(
            "Aucun mail envoyé, vous devez générer vos attestations avant de les envoyer par mail "
            "ou vérfier que les adresses courriel de vos clients sont renseignées (fichier "
            "clients) ");
    if (envoyes == 1)
        return QStringLiteral("1 mail a été envoyé");
    return QString::number(envoyes) + QStringLiteral(" mails ont été envoyés");
}

QString QuestionEnvoiAttestations(int n) {
    return QStringLiteral("Voulez-vous envoyer vos attestations (") + QString::number(n) +
           QStringLiteral(") générées par courriel à vos clients ?");
}

} // namespace sap
