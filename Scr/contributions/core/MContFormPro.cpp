#include "contributions/core/MContFormPro.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "settings/core/AccesChamps.h"

TMdContFormPro::TMdContFormPro(QObject* parent)
    : TMdTableAnnuelle(parent, "MdContFormPro",
                       {"TblContFormPro",
                        QStringLiteral("SELECT * FROM CONT_FORM_PRO ORDER BY ANNEE DESC"),
                        "CONT_FORM_PRO",
                        "ANNEE",
                        "ANNEE;TX_CONT_FORM;FORCER_TAUX",
                        nullptr,
                        {}}) {}

void TMdContFormPro::LibellesChamps(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("ANNEE")).SetDisplayLabel(QStringLiteral("Année"));
    TField& taux = ds.FieldByName(QStringLiteral("TX_CONT_FORM"));
    taux.SetDisplayLabel(QStringLiteral("Taux contribution à la formation professionnelle"));
    taux.SetDisplayFormat(QStringLiteral("##0.000;##0.000;0.000"));
}

void TMdContFormPro::NouvelleLigne(TDataSet& ds) {
    EcrireChamp(ds, "ANNEE", 0);
    EcrireChamp(ds, "TX_CONT_FORM", 0.0);
    EcrireChamp(ds, "FORCER_TAUX", QStringLiteral("F"));
    CopierAnneePrecedente(ds, {QStringLiteral("TX_CONT_FORM")});
}

void TMdContFormPro::ControlerAvantEnvoi(TDataSet& ds) {
    Requis(ds, QStringLiteral("ANNEE"));
    if (Nombre(ds, "TX_CONT_FORM") == 0 &&
        !MessageDlgInfoAsk(QStringLiteral("Le taux saisi est égal à 0.0"),
                           QStringLiteral("Confirmez-vous votre saisie ?"))) {
        if (FocusChamp)
            FocusChamp(QStringLiteral("TX_CONT_FORM"));
        throw EAbort();
    }
}
