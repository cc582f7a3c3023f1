#include "support/net/PairUrssafJeu.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "platform/os/SecretStore.h"
#include "support/net/PairUrssaf.h"

JeuPairUrssaf ChargerPairUrssaf(PairUrssaf& pair, bool tous) {
    JeuPairUrssaf jeu;
    ExecuterParametree(QStringLiteral("UPDATE SERV_PERS SET CLIENT_ID = :I, CLIENT_SECRET = :S"),
                       {{QStringLiteral("I"), PairUrssaf::kClientId},
                        {QStringLiteral("S"), SecretStore::seal(PairUrssaf::kSecret)}});
    if (tous)
        ExecuterParametree(QStringLiteral("UPDATE CLI_SAP SET ID_CLIENT_URSSAF = 'jeu-' || CLI_CODE WHERE "
                                          "COALESCE(ID_CLIENT_URSSAF, '') = ''"),
                           {});
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT CLI_CODE, ID_CLIENT_URSSAF FROM CLI_SAP WHERE COALESCE(ID_CLIENT_URSSAF, "
                            "'') <> '' ORDER BY CLI_CODE"));
    q.Open();
    int n = 0;
    for (q.First(); !q.Eof(); q.Next(), ++n) {
        jeu.clients << TexteChamp(q, "CLI_CODE");
        const bool ok = n % 3 != 1;
        pair.AjouterClient(TexteChamp(q, "ID_CLIENT_URSSAF"),
                           ok ? QStringLiteral("OK") : QStringLiteral("KO"),
                           ok ? QStringLiteral("APPAREILLAGE_VALIDE") : QStringLiteral("APPAREILLAGE_NF"),
                           ok ? QStringLiteral("Compte activé le 05/01/2024 10:12:30") : QString());
    }
    TSQuery d;
    d.SetSQL(QStringLiteral("SELECT IDDEMANDEPAIEMENT, IDCLIENT, NUMFACTURECLIENT, DATEDEBUTEMPLOI, "
                            "STATUTDEMANDE, LIBSTATUTDEMANDE, "
                            "MNTVIREMENT, DATEVIREMENT, CODEREJET, LIBELLEREJET FROM SAP_DDE_PAIEMENT WHERE "
                            "COALESCE(IDDEMANDEPAIEMENT, '') <> '' ORDER BY ID, ORDER_ID"));
    d.Open();
    for (d.First(); !d.Eof(); d.Next()) {
        PairUrssaf::Demande r;
        r.idDemandePaiement = TexteChamp(d, "IDDEMANDEPAIEMENT");
        r.idClient = TexteChamp(d, "IDCLIENT");
        r.numFactureTiers = TexteChamp(d, "NUMFACTURECLIENT");
        r.dateDebutEmploi = d.FieldByName(QStringLiteral("DATEDEBUTEMPLOI")).AsDateTime().date();
        r.statut = TexteChamp(d, "STATUTDEMANDE");
        r.libelle = TexteChamp(d, "LIBSTATUTDEMANDE");
        r.codeRejet = TexteChamp(d, "CODEREJET");
        r.commentaireRejet = TexteChamp(d, "LIBELLEREJET");
        if (!d.FieldByName(QStringLiteral("MNTVIREMENT")).IsNull())
            r.mntVirement = d.FieldByName(QStringLiteral("MNTVIREMENT")).AsFloat();
        if (!d.FieldByName(QStringLiteral("DATEVIREMENT")).IsNull())
            r.dateVirement =
                d.FieldByName(QStringLiteral("DATEVIREMENT")).AsDateTime().date().toString(Qt::ISODate);
        pair.AjouterDemande(r);
        jeu.identifiants << r.idDemandePaiement;
    }
    return jeu;
}
