#include "sales/core/TransformationDocument.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/MFactures.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"

#include <memory>

namespace {

std::unique_ptr<TSQuery> requete(const char* nom, const char* sql) {
    return std::unique_ptr<TSQuery>(CreerRequete(nullptr, nom, QString::fromLatin1(sql)));
}

void copier(const TDataSet& source, TDataSet& cible, const char* colonne) {
    cible.FieldByName(QString::fromLatin1(colonne))
        .SetValue(source.FieldByName(QString::fromLatin1(colonne)).Value());
}

// The lines and interventions loaded from the source take the document's number and type, so
// that the interventions still follow their line.
void renumeroter(TClientDataSet& ds, const QString& numero, const QString& type) {
    THandlerGuard garde;
    garde.DetachDataSetEvents(ds);
    for (TField* f : ds.Fields())
        garde.DetachFieldEvents(*f);
    garde.DisableControls(ds);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        EcrireChamp(ds, "DF_NUM", numero);
        EcrireChamp(ds, "DF_TYPE", type);
        ds.Post();
    }
    ds.First();
}

const char* const kEnteteCommun[] = {
    "DF_REF", "COD_CIV",   "CLI_CODE", "CLI_RAISOC",     "CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP",
    "CLI_CP", "CLI_VILLE", "CLI_PAYS", "TVA_NON_APPLIC", "INT_CODE", "DF_COM",   "DF_ACOMPTE",   "CIVILITE"};
const char* const kEnteteCommande[] = {"NUM_BDC_CLIENT", "CLI_ADR_FACT",      "CLI_ADR1_FACT",
                                       "CLI_ADR2_FACT",  "CLI_LIEU_DIT_FACT", "CLI_BP_FACT",
                                       "CLI_CP_FACT",    "CLI_VILLE_FACT",    "CLI_PAYS_FACT"};

} // namespace

QString TypeSource(const QString& numero) {
    const auto q = requete("QrSelectDevis",
                           "SELECT DF_TYPE FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE IN ('DV', 'BC') "
                           "ORDER BY DF_TYPE DESC");
    q->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    q->Open();
    return q->IsEmpty() ? QString() : TexteChamp(*q, "DF_TYPE");
}

QString TransformerDocument(TMdFactures& md, const Transformation& t) {
    const auto avancer = [&t](int position) {
        if (t.avancement)
            t.avancement(position);
    };
    avancer(10);
    const QString typeSource = TypeSource(t.source);
    const auto source =
        requete("QrSelectDevis", "SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE");
    source->ParamByName(QStringLiteral("DF_NUM")).SetAsString(t.source);
    source->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(typeSource);
    source->Open();

    TSQuery& doc = md.TblFactures();
    if (!EnEdition(&doc))
        doc.Edit();
    const QString cible = TexteChamp(doc, "DF_TYPE");
    const QString numero = TexteChamp(doc, "DF_NUM");
    const bool facture = cible == QLatin1String("FA");

    avancer(30);
    md.ChargerLignesDocument(t.source, typeSource);
    renumeroter(md.CdsLigFactAff(), numero, cible);
    renumeroter(md.CdsInterventions(), numero, cible);
    avancer(50);

    EcrireChamp(doc, "DF_DATE", QDateTime(t.date, QTime(0, 0)));
    for (const char* c : kEnteteCommun)
        copier(*source, doc, c);
    if (facture) {
        copier(*source, doc, "DF_TYPE_PAIEMENT");
    } else {
        for (const char* c : kEnteteCommande)
            copier(*source, doc, c);
    }
    QString typeRemise = TexteChamp(*source, "DF_TYPE_REMISE");
    double remise = source->FieldByName(QStringLiteral("DF_REMISE")).AsFloat();
    copier(*source, doc, "MNT_REMISE");
    if (facture && (ParamFid->FidActif1() || ParamFid->FidActif2())) {
        QString typeFidelite = typeRemise;
        double valeurFidelite = remise;
        bool acquis = false;
        int pointsDocument = 0, pointsDetenus = 0;
        MdBaseFactDev->CalculPointsFidelite(TexteChamp(*source, "CLI_CODE"), numero, md.MontantBrutFacture(),
                                            typeRemise, remise, cible, typeFidelite, valeurFidelite, acquis,
                                            pointsDocument, pointsDetenus);
        if (acquis) {
            typeRemise = typeFidelite;
            remise = valeurFidelite;
        }
    }
    EcrireChamp(doc, "DF_TYPE_REMISE", typeRemise);
    EcrireChamp(doc, "DF_REMISE", remise);
    if (ParamGene->DevToFactCom())
        copier(*source, doc, "DF_TEXTE_LIBRE");
    EcrireChamp(doc, "DF_DEBOURS", QStringLiteral("F"));
    for (const char* c : {"DF_REGLEE", "DF_VALIDE", "DF_ANNULEE"})
        EcrireChamp(doc, c, QStringLiteral("F"));
    EcrireChamp(doc, "DF_FA_AV_ASS", QString());
    EcrireChamp(doc, "DF_DEV_FACT", QStringLiteral("T"));
    avancer(70);

    // The options: the source's carriage and file fees, no early-payment discount.
    const auto optionsSource = requete(
        "QrSelectDevisOpt", "SELECT DF_FRAIS_PORT, DF_FRAIS_DOSSIER FROM FACTOPT WHERE DF_NUM = :DF_NUM AND "
                            "DF_TYPE = :DF_TYPE");
    optionsSource->ParamByName(QStringLiteral("DF_NUM")).SetAsString(t.source);
    optionsSource->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(typeSource);
    optionsSource->Open();
    TSQuery& options = md.TblFactOpt();
    if (!options.Active()) {
        options.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
        options.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(cible);
        options.Open();
    }
    if (options.IsEmpty()) {
        options.Insert();
        EcrireChamp(options, "DF_NUM", numero);
        EcrireChamp(options, "DF_TYPE", cible);
    } else {
        options.First();
        options.Edit();
    }
    const bool sansOptions = optionsSource->IsEmpty();
    EcrireChamp(options, "DF_FRAIS_PORT",
                sansOptions ? 0.0 : optionsSource->FieldByName(QStringLiteral("DF_FRAIS_PORT")).AsFloat());
    EcrireChamp(options, "DF_FRAIS_DOSSIER",
                sansOptions ? 0.0 : optionsSource->FieldByName(QStringLiteral("DF_FRAIS_DOSSIER")).AsFloat());
    EcrireChamp(options, "DF_ESCOMPTE", 0.0);
    EcrireChamp(options, "REM_FDD", ParamGene->RemFdd() ? QStringLiteral("T") : QStringLiteral("F"));
    EcrireChamp(options, "REM_FDP", ParamGene->RemFdp() ? QStringLiteral("T") : QStringLiteral("F"));
    options.Post();
    avancer(90);

    const QString sourceLiee = t.source;
    md.AppelerALEnregistrement([&md, sourceLiee, cible] {
        LierALaSource(sourceLiee, cible, TexteChamp(md.TblFactures(), "DF_NUM"));
    });
    avancer(100);
    return facture ? QStringLiteral("Transformation du devis ou du bon de commande en facture terminée")
                   : QStringLiteral("Transformation du devis en bon de commande terminée");
}

void LierALaSource(const QString& source, const QString& type, const QString& numero) {
    const bool facture = type == QLatin1String("FA");
    const auto lien =
        facture ? requete("QrLienDevFact",
                          "INSERT INTO LIEN_DEV_FACT (ID, NUM_DEVIS, NUM_FACT) VALUES (:ID, :SOURCE, :NUM)")
                : requete("QrLienDevBdC",
                          "INSERT INTO LIEN_DEV_BDC (ID, NUM_DEVIS, NUM_BDC) VALUES (:ID, :SOURCE, :NUM)");
    lien->ParamByName(QStringLiteral("ID"))
        .SetAsInteger(facture ? MdBaseFactDev->ID_Lien_Dev_Fact() : MdBaseFactDev->ID_Lien_Dev_BdC());
    lien->ParamByName(QStringLiteral("SOURCE")).SetAsString(source);
    lien->ParamByName(QStringLiteral("NUM")).SetAsString(numero);
    lien->ExecSQL();
    MdBaseFactDev->Mise_A_Jour_Devis(source, facture);
}
