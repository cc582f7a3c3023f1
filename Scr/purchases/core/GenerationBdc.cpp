#include "purchases/core/GenerationBdc.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Query.h"
#include "platform/os/Clock.h"
#include "purchases/core/AchatsInterne.h"
#include "purchases/core/MBdcFournisseur.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"

#include <cmath>
#include <memory>

using namespace AchatsInterne;

namespace {
// The suppliers of the active articles whose latest level is at or below their limit, each once.
// Drawn from the articles in one pass and joined to the suppliers: a test of each supplier's
// articles reads the whole catalogue once per supplier.
const char* const kSqlEnAlerte =
    "SELECT F.FOU_CODE, F.FOU_RAISOC, F.COD_CIV FROM FOURNISSEUR F JOIN (SELECT DISTINCT A.FOU_CODE FROM "
    "ARTICLES A JOIN STOCK S ON S.ART_CODE = A.ART_CODE AND S.ID = (SELECT MAX(M.ID) FROM STOCK M WHERE "
    "M.ART_CODE = A.ART_CODE) WHERE A.ACTIF = 'T' AND A.ART_ALERTE_STOCK = 'T' AND S.SUIVI_STOCK <= "
    "A.ART_STOCK_LIMITE) E ON E.FOU_CODE = F.FOU_CODE ORDER BY F.FOU_CODE";

QList<FournisseurGeneration> lire(const QString& sql) {
    const std::unique_ptr<TSQuery> q(CreerRequete(nullptr, "QrFournisseur", sql));
    q->Open();
    QList<FournisseurGeneration> liste;
    for (; !q->Eof(); q->Next())
        liste.append({TexteChamp(*q, "FOU_CODE"), TexteChamp(*q, "FOU_RAISOC"), TexteChamp(*q, "COD_CIV")});
    return liste;
}

QString texteNombre(int n) {
    if (n == 0)
        return u("Aucun bon de commande fournisseur généré");
    if (n == 1)
        return u("1 bon de commande fournisseur généré");
    return QString::number(n) + u(" bons de commande fournisseur générés");
}
} // namespace

QList<FournisseurGeneration> FournisseursEnAlerte() {
    return lire(u(kSqlEnAlerte));
}

QList<FournisseurGeneration> TousFournisseurs() {
    return lire(u("SELECT F.FOU_CODE, F.FOU_RAISOC, F.COD_CIV FROM FOURNISSEUR F ORDER BY F.FOU_CODE"));
}

int GenererBdcFournisseurs(const QList<FournisseurGeneration>& fournisseurs,
                           const std::function<void(const ProgressionGeneration&)>& progression) {
    TMdBdcFournisseur md;
    TSQuery& alertes = MdBaseFactDev->Requete(u("QrAlerteStock2"));
    const QDate jour = Clock::today();
    ProgressionGeneration p{.total = int(fournisseurs.size())};
    for (int i = 0; i < fournisseurs.size(); ++i) {
        const FournisseurGeneration& f = fournisseurs[i];
        p.fournisseur = i + 1;
        p.position = p.total == 1 ? 100 : int(std::lround(i * 100.0 / (p.total - 1)));
        if (progression)
            progression(p);
        alertes.Close();
        alertes.ParamByName(u("FOU_CODE")).SetAsString(f.code);
        alertes.Open();
        if (alertes.IsEmpty())
            continue;
        md.OuvrirListe(jour, jour);
        TDataSet& b = *md.TblBdc;
        b.Insert();
        md.PreparerEdition(true);
        md.ChoisirFournisseur(f.code);
        if (md.QrFouAdr->IsEmpty()) {
            EcrireChamp(b, "FOU_ADR1", u("Adresse inconnue"));
            EcrireChamp(b, "FOU_CP", u("00000"));
            EcrireChamp(b, "FOU_VILLE", u("Ville Inconnue"));
        }
        EcrireChamp(b, "DF_DATE", jour);
        EcrireChamp(b, "DF_REF", u("Bon de commande ") + (ParamEnt ? ParamEnt->EntRaisoc() : QString()));
        md.ChoisirLivraison(u("E"));
        TDataSet& l = *md.CdsLigFactAff;
        for (alertes.First(); !alertes.Eof(); alertes.Next()) {
            l.Append();
            EcrireChamp(l, "ART_CODE", TexteChamp(alertes, "ART_CODE"));
            EcrireChamp(l, "ARt_QTE", reel(alertes, "ART_STOCK_LIMITE") - reel(alertes, "SUIVI_STOCK") + 1);
            // To the cent whatever the prices' decimals: what the supplier is asked for.
            if (!md.QrArticle->IsEmpty() &&
                TexteChamp(*md.QrArticle, "ART_CODE") == TexteChamp(l, "ART_CODE"))
                EcrireChamp(l, "ART_PU", arrondi(reel(*md.QrArticle, "ART_PRIX_ACHAT"), 2));
            l.Post();
        }
        try {
            md.EnregistrerBdc();
        } catch (const EAbort&) {
            break; // the number dialog left or the order refused (told): what is written stays
        }
        ++p.generes;
        if (progression)
            progression(p);
    }
    alertes.Close();
    p.termine = true;
    if (progression)
        progression(p);
    MessageDlgInfo(texteNombre(p.generes));
    return p.generes;
}
