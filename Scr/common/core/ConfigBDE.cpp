#include "common/core/ConfigBDE.h"

#include "common/core/Sablier.h"
#include "common/core/VclDeriv.h"
#include "db/CreationBase.h"
#include "db/MiseAJourBase.h"
#include "platform/data/DbTypes.h"
#include "platform/os/DatabaseLocation.h"

QString CheminBaseAlias() {
    // A location changed during the run takes effect at the next start: until then backup and
    // restore work on the database the program has open.
    for (TDatabase* db : Session::Databases()) {
        const auto* principale = qobject_cast<const TSDataBase*>(db);
        if (principale && principale->DatabasePrincipal() && !principale->Location().isEmpty())
            return principale->Location();
    }
    return DatabaseLocation::location();
}

QString LireEmplacementBase() {
    return DatabaseLocation::storedValue();
}

void EcrireEmplacementBase(const QString& emplacement) {
    if (!DatabaseLocation::setLocation(emplacement))
        throw EDatabaseError(
            QStringLiteral("Une erreur s'est produite lors de la sauvegarde de la configuration"));
}

void EcrireMotDePasseServeur(const QString& motDePasse) {
    DatabaseLocation::setAdminPassword(motDePasse);
}

FbDriver::ConnectParams ParametresConnexionBase(const QString& location) {
    FbDriver::ConnectParams p;
    p.database = location;
    p.user = DatabaseLocation::adminUser();
    if (FbDriver::isRemote(location))
        p.password = DatabaseLocation::adminPassword();
    return p;
}

void OuvrirBasePrincipale(TSDataBase& db) {
    const FbDriver::ConnectParams p = ParametresConnexionBase(DatabaseLocation::location());
    db.setObjectName(QStringLiteral("DbFactDev"));
    db.SetDatabaseName(kNomBasePrincipale);
    db.SetDatabasePrincipal(true);
    db.SetLocation(p.database);
    db.SetUserName(p.user);
    db.SetPassword(p.password);
    db.Open();
}

void MettreAJourBasePrincipale(const QString& location) {
    auto db = FbDriver::FbConnection::attach(ParametresConnexionBase(location));
    try {
        VerifierVersionProgramme(*db);
    } catch (const EBaseEtrangere&) {
        return;
    }
    if (!BaseAJour(*db)) {
        AttenteGuard attente(
            TFenetreAttente::Maj,
            QStringLiteral("Mise à jour de la base de données pour cette version, veuillez patienter..."));
        MettreAJourBase(*db);
    }
    // Totals an earlier version left to be computed after its commits (a run of it cut short):
    // computed before anything reads them. Another workstation computing them at that moment
    // makes this call fail, and that workstation writes them.
    try {
        db->executeSql(QStringLiteral("EXECUTE PROCEDURE MAJ_MONTANT"));
    } catch (const EDatabaseError& e) {
        qWarning("MAJ_MONTANT à l'ouverture : %s", qPrintable(e.message()));
    }
    db->close();
}
