#include "companion/core/urssaf/MAjoutCommune.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "companion/core/urssaf/MInscrireClient.h"
#include "companion/core/urssaf/RechercheInsee.h"
#include "platform/data/Field.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/ControlesSaisie.h"

TMdAjoutCommune::TMdAjoutCommune(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdAjoutCommune"));
    // No row read: the window only adds one.
    TblSAPCommune = CreerRequeteCache(
        this, "TblSAPCommune", QStringLiteral("SELECT * FROM SAP_COMMUNE WHERE CODE = :CODE AND 1 = 0"),
        "SAP_COMMUNE", "CODE;LIBELLE_COMMUNE");
    DsSAPCommune = CreerSource(this, "DsSAPCommune", TblSAPCommune);
    TblSAPCommune->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CODE")).SetDisplayLabel(QStringLiteral("Code INSEE"));
        ds.FieldByName(QStringLiteral("CODE_POSTAL")).SetDisplayLabel(QStringLiteral("Code Postal"));
        ds.FieldByName(QStringLiteral("LIBELLE_COMMUNE")).SetDisplayLabel(QStringLiteral("Libellé commune"));
    };
    TblSAPCommune->OnNewRecord = [](TDataSet& ds) {
        for (TField* f : ds.Fields())
            f->SetAsString(QString());
        EcrireChamp(ds, "REFERENTIEL", QStringLiteral("F"));
    };
    TblSAPCommune->BeforePost = [this](TDataSet& ds) {
        const auto montrer = [this](const QString& c) {
            if (Focus)
                Focus(c);
        };
        TField& code = ds.FieldByName(QStringLiteral("CODE"));
        AppliquerControle(ChampTexteRequis(code, {}, QStringLiteral("EdCodeInsee")), montrer);
        if (code.AsString().trimmed().size() < 5)
            AppliquerControle(
                Refus(QStringLiteral("Le code INSEE doit comporter 5 caractères, veuillez vérifier "
                                     "votre saisie"),
                      {}, QStringLiteral("EdCodeInsee")),
                montrer);
        const CodeInseeDecoupe d = DecouperCodeInsee(code.AsString());
        EcrireChamp(ds, "CODE_DEPARTEMENT", d.departement);
        EcrireChamp(ds, "CODE_COMMUNE", d.commune);
        TField& cp = ds.FieldByName(QStringLiteral("CODE_POSTAL"));
        AppliquerControle(ChampTexteRequis(cp, {}, QStringLiteral("EdCodePostal")), montrer);
        if (cp.AsString().trimmed().size() < 5)
            AppliquerControle(
                Refus(QStringLiteral("Le code postal doit comporter 5 caractères, veuillez vérifier "
                                     "votre saisie"),
                      {}, QStringLiteral("EdCodePostal")),
                montrer);
        AppliquerControle(ChampTexteRequis(ds.FieldByName(QStringLiteral("LIBELLE_COMMUNE")), {},
                                           QStringLiteral("EdSAPCommune")),
                          montrer);
    };
    TblSAPCommune->AfterPost = [](TDataSet& ds) { Enregistrer(MdBaseFactDev->DbFactDev(), {&ds}); };
}

void TMdAjoutCommune::Nouvelle() {
    TSQuery& t = *TblSAPCommune;
    t.Close();
    t.ParamByName(QStringLiteral("CODE")).SetAsString(QString());
    t.Open();
    t.Append();
}

void TMdAjoutCommune::Poster() {
    TSQuery& t = *TblSAPCommune;
    if (EnEdition(&t))
        t.Post();
}

void TMdAjoutCommune::AffecterAuClient(TMdInscrireClient& inscription) {
    const TDataSet& t = *TblSAPCommune;
    inscription.AffecterCommuneNaissance(TexteChamp(t, "CODE_DEPARTEMENT"), TexteChamp(t, "CODE_COMMUNE"),
                                         TexteChamp(t, "LIBELLE_COMMUNE"));
}

void TMdAjoutCommune::Abandonner() {
    Annuler({TblSAPCommune});
}
