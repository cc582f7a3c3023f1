#include "catalogue/core/DetailVentes.h"

#include "catalogue/core/MArticles.h"
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Catalogue.h"
#include "platform/data/ClientDataSet.h"

#include <QSet>

TotauxDetailVentes ChargerDetailVentes(TMdArticles& md, const QString& code) {
    TotauxDetailVentes t;
    TClientDataSet& cds = *md.CdsDetailVente;
    cds.DisableControls();
    cds.EmptyDataSet();
    Bdd::ARTICLES_DETAIL({.ART_CODE = code});
    TSQuery& q = *md.QrDetailVente;
    q.Close();
    q.ParamByName(QStringLiteral("ART_CODE")).SetAsString(code);
    q.Open();
    QSet<QString> documents;
    const auto reel = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsFloat(); };
    for (; !q.Eof(); q.Next()) {
        const QString type = TexteChamp(q, "DF_TYPE");
        const QString numero = TexteChamp(q, "DF_NUM");
        // A document of several lines of the article is one invoice (or credit note).
        if (!documents.contains(type + QLatin1Char('|') + numero)) {
            documents.insert(type + QLatin1Char('|') + numero);
            (type == QLatin1String("AV") ? t.avoirs : t.factures) += 1;
        }
        cds.Append();
        for (const char* c : {"CLI_CODE", "CLI_RAISOC", "DF_DATE", "DF_NUM", "DF_LIG", "DF_TYPE",
                              "MNT_ESCOMPTE", "ART_QTE", "ART_PU", "DF_REMISE_GLO"})
            EcrireChamp(cds, c, q.FieldByName(QString::fromLatin1(c)).Value());
        EcrireChamp(cds, "MNT_REMISE", reel("MNT_REMISE") + reel("MNT_REM_GLO"));
        EcrireChamp(cds, "MNT_LIG", reel("DF_MONTANT"));
        EcrireChamp(cds, "DF_TYPE_REM_LIG", TexteChamp(q, "DF_TYPE_REMISE"));
        EcrireChamp(cds, "DF_REMISE_LIG", reel("DF_REMISE"));
        EcrireChamp(cds, "DF_MNT_REMISE", reel("MNT_REMISE"));
        EcrireChamp(cds, "DF_TYPE_REM_GLO", TexteChamp(q, "TYPE_REM_GLO"));
        EcrireChamp(cds, "DF_MNT_REM_GLO", reel("MNT_REM_GLO"));
        cds.Post();
        t.quantite += reel("ART_QTE");
        t.total += reel("DF_MONTANT");
    }
    q.Close();
    cds.First();
    cds.EnableControls();
    // An invoice and its credit note leave nothing sold: no average price then.
    t.prixMoyen = arrondi(t.quantite, 2) == 0 ? 0 : arrondi(t.total / t.quantite, 2);
    return t;
}
