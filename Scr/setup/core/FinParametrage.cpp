/*
 * Builds one semicolon-separated text from the company's details and the wizard's global answers,
 * then passes it to a vendor library function when the connection check succeeds. The closing
 * message follows whether the sending was skipped, done or ended in a standard exception.
 */
#include "setup/core/FinParametrage.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/BibliothequeKelvost.h"
#include "common/core/GlobalesFinParametrage.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesSysteme.h"
#include "vendorlib/Kelvost.h"

QString TexteFinParametrage(const QString& entMail, const QString& entRaisoc) {
    // An empty answer still leaves its separator, so the later fields keep their positions: an
    // empty postal code gives ";;" before the contact e-mail.
    return entMail + QLatin1Char(';') + entRaisoc + QStringLiteral(";Altora +;2024-Update-3.08") +
           QStringLiteral(";-- Informations client : ;") + WInfoClientCP + QLatin1Char(';') +
           WInfoClientMail + QLatin1Char(';') + QString::number(WInfoClientTrouve) + QLatin1Char(';') +
           WInfoClientSecteur + QStringLiteral(";BrvME_P+");
}

void NotifierFinParametrage(const QString& texte) {
    HourglassGuard sablier;
    const BibliothequeKelvost::Export e = BibliothequeKelvost::charger("FinParametrageKelvost");
    if (!e.bibliothequeChargee) {
        MessageDlgErreur(BibliothequeKelvost::messageFichierManquant());
        Application::Terminate();
        // Control returns to the caller, which still shows its closing message after the
        // termination request.
        return;
    }
    const auto notifier = reinterpret_cast<FinParametrageKelvostProc>(e.fonction);
    // The pointer refers to the buffer of texte, valid only while that string lives unchanged.
    if (notifier)
        notifier(reinterpret_cast<const char16_t*>(texte.utf16())); // the shop's answer is not used
}

void EnvoiFinParametrage(const QString& entMail, const QString& entRaisoc) {
    const QString texte = TexteFinParametrage(entMail, entRaisoc);
    try {
        // The guard's scope ends with the try block, before the closing message opens.
        AttenteGuard attente(TFenetreAttente::Param);
        if (IsNetConnect(QStringLiteral("Vérification de la mise à jour impossible, veuillez vérifier votre "
                                        "connexion internet ou contacter votre administrateur")))
            NotifierFinParametrage(texte);
    } catch (const std::exception&) {
        // The notice is a courtesy to the maker: its failure must not keep the user from starting.
    }
    MessageDlgInfo(
        QStringLiteral("Votre paramétrage est sauvegardé, vous pouvez commencer dès maintenant la gestion "
                       "de votre micro-entreprise pour laquelle nous vous souhaitons une réussite "
                       "pleine et entière"));
}
