#include "companion/core/urssaf/MInfosDdePaiement.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "companion/core/DemarrageCompagnon.h"
#include "companion/core/urssaf/UClasses.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "settings/core/ComposantsModule.h"

TMdInfosDdePaiement::TMdInfosDdePaiement(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdInfosDdePaiement"));
    TblDdePaiement = CreerRequete(
        this, "TblDdePaiement",
        QStringLiteral(
            "SELECT S.*, C.NOMUSAGE FROM SAP_DDE_PAIEMENT S LEFT JOIN CLI_SAP C ON S.CLI_CODE = "
            "C.CLI_CODE WHERE S.DATEFACTURE >= :DATE_DEBUT AND S.DATEFACTURE < DATEADD(1 DAY TO CAST("
            ":DATE_FIN AS DATE)) AND S.STATUTDEMANDE >= 10 ORDER BY S.DATEFACTURE, "
            "S.NUMFACTURECLIENT DESC"));
    DsDdePaiement = CreerSource(this, "DsDdePaiement", TblDdePaiement);
    TblDdePaiement->AfterOpen = [](TDataSet& ds) {
        for (const char* c : {"MNTACOMPTE", "MNTVIREMENT"})
            ds.FieldByName(QLatin1String(c)).SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    };
}

void TMdInfosDdePaiement::Recherche(const QDate& debut, const QDate& fin) {
    debut_ = debut;
    fin_ = fin;
    TSQuery& t = *TblDdePaiement;
    t.Close();
    t.ParamByName(QStringLiteral("DATE_DEBUT")).SetValue(QDateTime(debut, QTime(0, 0)));
    t.ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(fin, QTime(0, 0)));
    t.Open();
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsIdDP"));
    liste.EmptyDataSet();
    t.DisableControls();
    const struct Reprise {
        TSQuery& t;
        ~Reprise() {
            t.First();
            t.EnableControls();
        }
    } reprise{t};
    for (t.First(); !t.Eof(); t.Next()) {
        const QString id = TexteChamp(t, "IDDEMANDEPAIEMENT").trimmed();
        if (id.isEmpty())
            continue;
        liste.Append();
        EcrireChamp(liste, "ID", id);
        EcrireChamp(liste, "TRAITE", QStringLiteral("F"));
        EcrireChamp(liste, "NUM_FACTURE_TIERS", TexteChamp(t, "NUMFACTURECLIENT"));
        liste.Post();
    }
}

int TMdInfosDdePaiement::ARechercher(TClientDataSet& liste) {
    int n = 0;
    for (liste.First(); !liste.Eof(); liste.Next())
        if (TexteChamp(liste, "TRAITE") == QLatin1String("F"))
            ++n;
    return n;
}

int TMdInfosDdePaiement::Rechercher(TClientUrssaf& client, const QDate& debut, const QDate& fin, bool trace) {
    if (sap::GestionEnCours(
            QStringLiteral("Vous devez fermer l'application de gestion avant de lancer la mise à jour "
                           "du statut des demandes de paiement")))
        throw EAbort();
    const std::unique_ptr<JetonOperation> jeton = client.JetonUrssafOuAbandon(
        QStringLiteral("Vous devez renseigner dans le paramétrage des services à la personne votre "
                       "client-id et client-secret fournis par l'Urssaf"),
        QStringLiteral(" ERR-SAPDDEINFO-1 Abandon de la recherche"));
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsIdDP"));
    int appels = 0;
    {
        AttenteGuard attente(TFenetreAttente::Chargement,
                             QStringLiteral("Obtention des informations des demandes de paiement..."));
        do {
            client.ObtenirDdePaiement(*jeton, debut, fin, trace, liste);
            ++appels;
        } while (!trace && ARechercher(liste) > 0);
    }
    Recherche(debut, fin);
    return appels;
}

int TMdInfosDdePaiement::MettreAJour(TClientUrssaf& client, const QDate& debut, const QDate& fin) {
    return Rechercher(client, debut, fin, false);
}

int TMdInfosDdePaiement::Tracer(TClientUrssaf& client, const QDate& debut, const QDate& fin) {
    return Rechercher(client, debut, fin, true);
}
