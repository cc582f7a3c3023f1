#include "mainwindow/core/FermeturePrincipale.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/SauvegarderBase.h"
#include "common/core/VclDeriv.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"


RappelSauvegarde RappelFermeture(bool svgAuto, bool svgAutoFerme, bool svgAutoRappel, int nbJours,
                                 const QDateTime& derniere, const QDateTime& maintenant) {
    if (svgAuto && svgAutoFerme)
        return RappelSauvegarde::SansQuestion;
    if (svgAuto && svgAutoRappel) {
        // Never backed up counts as long ago.
        if (!derniere.isValid() || maintenant > derniere.addDays(nbJours))
            return RappelSauvegarde::Question;
        return RappelSauvegarde::Aucun;
    }
    if (!svgAuto && svgAutoRappel && !derniere.isValid())
        return RappelSauvegarde::SansQuestion;
    return RappelSauvegarde::Aucun;
}

namespace {

// In one transaction of the principal connection; any failure rolls back and goes on.
template <class Travail> void fpTransaction(Travail&& travail) {
    TSDataBase& db = MdBaseFactDev->DbFactDev();
    db.StartTransaction();
    try {
        travail();
        db.Commit();
    } catch (...) {
        if (db.InTransaction())
            db.Rollback();
        throw;
    }
}

TSQuery& fpRouvrir(const char* nom) {
    TSQuery& q = MdBaseFactDev->Requete(QLatin1String(nom));
    q.Close();
    q.Open();
    return q;
}

QString fpFlag(bool b) {
    return b ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

void SauvegarderDonnees() {
    OptionsSauvegarde o;
    o.libelleHistorique = kLibelleHistoriqueSauvegarde;
    // The reason in French, naming the file concerned (a full disk…).
    o.texteEchecSauvegarde = [](const QString& raison) {
        return QStringLiteral("Erreur lors de la sauvegarde") +
               (raison.isEmpty() ? QString() : QStringLiteral("<BR>") + raison.toHtmlEscaped());
    };
    o.texteEchecHistorique = [](const QString& raison) { return raison; };
    SauvegarderBase(o);
}

void EcrireParamGraphiques() {
    TSQuery* param = nullptr;
    try {
        param = &fpRouvrir("QrParamGeneSR");
        fpTransaction([&] {
            param->Edit();
            param->FieldByName(QStringLiteral("GRAPH_3D")).SetValue(fpFlag(ParamGene->Graph3D()));
            param->FieldByName(QStringLiteral("GRAPH_CUMUL")).SetValue(fpFlag(ParamGene->GraphCumul()));
            switch (ParamGene->ChartType()) {
            case kChartLigne:
            case kChartBarres:
            case kChartHistogramme:
            case kChartBarresEmpilees:
                // The text the settings read back as the same code.
                param->FieldByName(QStringLiteral("CHARTTYPE"))
                    .SetValue(TexteChartType(ParamGene->ChartType()));
                break;
            default:
                break; // an unknown code leaves the stored chart type as it is
            }
            param->Post();
            param->ApplyUpdates();
        });
        param->CommitUpdates();
    } catch (...) {
        // The closing goes on: the options are simply not kept.
        if (param && param->Active()) {
            param->CancelUpdates();
        }
    }
}

void EcrireEnqueteSatisfaite() {
    TSQuery& ent = fpRouvrir("QrEntreprise");
    try {
        ent.Edit();
        ent.FieldByName(QStringLiteral("ENQ_SATIF")).SetValue(QStringLiteral("T"));
        ent.Post();
        fpTransaction([&] { ent.ApplyUpdates(); });
    } catch (...) {
        ent.CancelUpdates();
        throw;
    }
    ent.CommitUpdates();
    ParamEnt->SetEnqSatif(true);
}

bool QuestionEnqueteSatisfaction() {
    if (ParamEnt->EnqSatif())
        return false;
    bool nePlusDemander = false;
    const bool oui = MessageDlgInfoAskEnq(nePlusDemander);
    if (oui || nePlusDemander)
        EcrireEnqueteSatisfaite();
    return oui;
}
