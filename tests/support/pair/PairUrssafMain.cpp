// The URSSAF "API Tiers de prestation" and the INSEE API of the tests on 127.0.0.1, for trying the
// companion by hand on a sample business (scripts/fixture.sh … --clients-sap N --demandes N):
//   BRV_HOME=FOLDER BRV_SETTINGS_DIR=SETTINGS brv_pair_urssaf
// It reads once the registered clients (every one known, its account activated) and the requests
// sent of the folder's database, writes the companion's URSSAF and INSEE hosts, authority and the
// INSEE account into the user settings, the user's URSSAF credentials into the database, and
// answers until it is stopped (Ctrl+C). Brevalis_SAP then runs with the same BRV_HOME and
// BRV_SETTINGS_DIR.
#include "common/core/AccesChamps.h"
#include "common/core/ConfigBDE.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/VclDeriv.h"
#include "platform/os/SecretStore.h"
#include "support/net/PairUrssaf.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PairUrssaf pair;
    int clients = 0, demandes = 0;
    {
        TSDataBase db;
        OuvrirBasePrincipale(db);
        db.StartTransaction();
        ExecuterParametree(QStringLiteral("UPDATE SERV_PERS SET CLIENT_ID = :I, CLIENT_SECRET = :S"),
                           {{QStringLiteral("I"), PairUrssaf::kClientId},
                            {QStringLiteral("S"), SecretStore::seal(PairUrssaf::kSecret)}});
        db.Commit();
        TSQuery c;
        c.SetSQL(QStringLiteral(
            "SELECT ID_CLIENT_URSSAF FROM CLI_SAP WHERE COALESCE(ID_CLIENT_URSSAF, '') <> ''"));
        c.Open();
        for (c.First(); !c.Eof(); c.Next(), ++clients)
            pair.AjouterClient(TexteChamp(c, "ID_CLIENT_URSSAF"), QStringLiteral("OK"),
                               QStringLiteral("APPAREILLAGE_VALIDE"),
                               QStringLiteral("Compte activé le 05/01/2024 10:12:30"));
        TSQuery d;
        d.SetSQL(QStringLiteral(
            "SELECT IDDEMANDEPAIEMENT, IDCLIENT, NUMFACTURECLIENT, DATEDEBUTEMPLOI, STATUTDEMANDE, "
            "LIBSTATUTDEMANDE FROM SAP_DDE_PAIEMENT WHERE COALESCE(IDDEMANDEPAIEMENT, '') <> ''"));
        d.Open();
        for (d.First(); !d.Eof(); d.Next(), ++demandes) {
            PairUrssaf::Demande r;
            r.idDemandePaiement = TexteChamp(d, "IDDEMANDEPAIEMENT");
            r.idClient = TexteChamp(d, "IDCLIENT");
            r.numFactureTiers = TexteChamp(d, "NUMFACTURECLIENT");
            r.dateDebutEmploi = d.FieldByName(QStringLiteral("DATEDEBUTEMPLOI")).AsDateTime().date();
            r.statut = TexteChamp(d, "STATUTDEMANDE");
            r.libelle = TexteChamp(d, "LIBSTATUTDEMANDE");
            pair.AjouterDemande(r);
        }
        c.Close();
        d.Close();
        db.Close();
    }
    pair.Installer(30);
    std::printf("pair URSSAF et INSEE sur %s : %d clients, %d demandes\n", qPrintable(pair.host()), clients,
                demandes);
    std::fflush(stdout);
    return app.exec();
}
