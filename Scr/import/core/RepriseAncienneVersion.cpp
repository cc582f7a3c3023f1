#include "import/core/RepriseAncienneVersion.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/VclDeriv.h"
#include "import/core/BaseAncienneVersion.h"
#include "import/core/MImportBrvME.h"

namespace {

const QString kDonneesIntactes = QStringLiteral("Vos données actuelles n'ont pas été modifiées.");

// The callers' box when the older database cannot be reached, or anything else fails but the copy.
void ConnexionImpossible(const DemandeReprise& demande, const QString& message) {
    QString texte = QStringLiteral("impossible de se connecter à la base de données B-V ME %1")
                        .arg(NomEdition(demande.edition));
    if (demande.assistant)
        texte += QStringLiteral(" - Message d'erreur : ") + message;
    MessageDlgErreur(texte);
}

QString MessageDe(const std::exception& e) {
    const auto* db = dynamic_cast<const EDatabaseError*>(&e);
    return db ? db->message() : QString::fromUtf8(e.what());
}

} // namespace

bool ReprendreAncienneVersion(const DemandeReprise& demande) {
    if (demande.fichier.isEmpty())
        return false;
    const QString edition = NomEdition(demande.edition);
    TSDataBase& connexion =
        demande.edition == EditionAncienne::Vintra ? MdBaseFactDev->DbBrvMEV() : MdBaseFactDev->DbBrvMEA();
    std::unique_ptr<BaseAncienneVersion> base;
    try {
        base = std::make_unique<BaseAncienneVersion>(demande.edition, demande.fichier, connexion);
        VerifierBaseAncienne(demande.edition, base->Connexion());
    } catch (const ERefusImport& e) {
        MessageDlgErreur(e.message() + QStringLiteral("<BR>") + kDonneesIntactes);
        return false;
    } catch (const std::exception& e) {
        ConnexionImpossible(demande, MessageDe(e));
        return false;
    }
    if (!MessageDlgInfoAsk(
            QStringLiteral("Confirmez-vous l'importation de vos données depuis la version %1, "
                           "attention vos données actuelles seront supprimées avant l'import ?")
                .arg(edition),
            QString()))
        return false;

    ResultatImport resultat;
    try {
        const std::unique_ptr<IAttenteImport> attente = demande.attente();
        resultat = ImportAncienneVersion(demande.edition, base->Connexion(), *attente);
    } catch (const EImportInterrompu& e) {
        MessageDlgErreur(QStringLiteral("L'importation a été interrompue, ") + e.message() +
                         QStringLiteral("<BR>") + kDonneesIntactes);
        return false;
    } catch (const std::exception& e) {
        ConnexionImpossible(demande, MessageDe(e));
        return false;
    }
    base.reset();

    if (resultat.refus == 0) {
        MessageDlgInfo(QStringLiteral("Traitement terminé, vos données ont été importées avec succès"));
    } else {
        const QString bilan =
            resultat.refus == 1
                ? QStringLiteral("Traitement terminé, 1 enregistrement n'a pas pu être importé")
                : QStringLiteral("Traitement terminé, %1 enregistrements n'ont pas pu être importés")
                      .arg(resultat.refus);
        if (MessageDlgInfoAsk(bilan, QStringLiteral("Cliquez sur Oui pour visualiser les erreurs")) &&
            demande.voirErreurs)
            demande.voirErreurs(resultat.journal);
    }
    if (resultat.motDePasseNonRepris)
        MessageDlgInfo(
            QStringLiteral("Le mot de passe de l'application de la version %1 n'a pas pu être repris : "
                           "définissez-le à nouveau dans le paramétrage général (Société > Mot de passe).")
                .arg(edition));
    MessageDlgInfo(QStringLiteral(
        "Pour finaliser l'import de données, l'application va se fermer et vous devrez la relancer"));
    Application::Terminate();
    return true;
}
