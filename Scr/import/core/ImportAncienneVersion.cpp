#include "import/core/ImportAncienneVersion.h"

#include "common/core/GlobalesFinParametrage.h"
#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Parametres.h"
#include "db/procedures/Reglements.h"
#include "import/core/MImportBrvME.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/TEntreprise.h"

QString NomEdition(EditionAncienne edition) {
    return edition == EditionAncienne::Vintra ? QStringLiteral("Vintra") : QStringLiteral("Altora");
}

ResultatImport ImportAncienneVersion(EditionAncienne edition, FbDriver::FbConnection& source,
                                     IAttenteImport& attente) {
    WorkFolder::path(); // the log goes there
    const QString journal = NomLogTache(QString::fromLatin1(
        edition == EditionAncienne::Vintra ? NomsLogTaches::ImportVintra : NomsLogTaches::ImportAltora));
    attente.ImportEnCours(QStringLiteral("Purge des données actuelles"));
    attente.NbEnreg(QString());
    attente.Repeindre();

    TSDataBase& db = MdBaseFactDev->DbFactDev();
    const QString raison = ParamEnt ? ParamEnt->EntRaisoc() : QString();
    ResultatImport resultat;
    db.StartTransaction();
    try {
        // The old movements keep their levels: the stock trigger leaves this transaction's alone;
        // the older books go in whole, closed fiscal years included.
        {
            auto contexte = db.Connection().prepare(QStringLiteral(
                "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'REPRISE_STOCK', 'T'), "
                "RDB$SET_CONTEXT('USER_TRANSACTION', 'REPRISE_DONNEES', 'T') FROM RDB$DATABASE"));
            contexte->open();
            QVariant lu[2];
            contexte->fetch(lu);
            contexte->close();
        }
        Bdd::PURGE_DATA_IMPORT();
        if (edition == EditionAncienne::Vintra) {
            TMdImportBrvME copie(source, db.Connection(), attente, journal);
            copie.ImporterEditionEntree();
            resultat.refus = copie.NbRefus();
            resultat.motDePasseNonRepris = copie.MotDePasseNonRepris();
        } else {
            TMdImportBrvMEA copie(source, db.Connection(), attente, journal);
            copie.ImporterEditionSuperieure();
            resultat.refus = copie.NbRefus();
            resultat.motDePasseNonRepris = copie.MotDePasseNonRepris();
        }
        // The older editions kept a payment mode by its label: the program's rows name its code.
        Bdd::MODES_PAIEMENT_EN_CODES();
        db.Commit();
    } catch (...) {
        try {
            db.Rollback();
        } catch (const std::exception&) {
            // The connection lost: the engine undoes the transaction by itself.
        }
        if (ParamEnt)
            ParamEnt->SetEntRaisoc(raison);
        // The rows it lists belong to a copy that is not there.
        SupprimerFichier(journal);
        throw;
    }
    if (resultat.refus > 0)
        resultat.journal = journal;
    WDonneesImportees = true;
    return resultat;
}
