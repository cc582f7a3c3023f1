#include "mainwindow/core/FermeturePrincipale.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/Sablier.h"
#include "common/core/TIBBackupThread.h"
#include "common/core/VclDeriv.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/FinSurSignal.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDir>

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

void fpEnregistrerSauvegarde(const QString& dossier, const QString& fichier) {
    TSQuery& histo = fpRouvrir("TblResto");
    TSQuery& param = fpRouvrir("QrParamGeneSR");
    const QDateTime maintenant = Clock::now();
    try {
        fpTransaction([&] {
            histo.Append();
            histo.FieldByName(QStringLiteral("DATE_SVG")).SetValue(maintenant);
            histo.FieldByName(QStringLiteral("VERSION_APP")).SetValue(kLibelleHistoriqueSauvegarde);
            histo.FieldByName(QStringLiteral("VERSION_MOT")).SetValue(kLibelleHistoriqueSauvegarde);
            histo.FieldByName(QStringLiteral("DATE_REST")).Clear();
            histo.FieldByName(QStringLiteral("CHEMIN")).SetValue(dossier);
            histo.FieldByName(QStringLiteral("NOM_FIC")).SetValue(fichier);
            histo.Post();
            histo.ApplyUpdates();
            param.Edit();
            param.FieldByName(QStringLiteral("SVG_DATE_DERN_SVG")).SetValue(maintenant);
            param.Post();
            param.ApplyUpdates();
        });
    } catch (...) {
        histo.CancelUpdates();
        param.CancelUpdates();
        throw;
    }
    histo.CommitUpdates();
    param.CommitUpdates();
    ParamGene->SetSvgDateDernSvg(param.FieldByName(QStringLiteral("SVG_DATE_DERN_SVG")).AsDateTime());
}

} // namespace

void SauvegarderDonnees() {
    const FinSurSignal::Differe jusquAuBout; // the backup and its record end as they would unsignalled
    const QString dossier = ParamChem->WChemSauveg();
    TIBBackupThread thread;
    bool dossierPret = false;
    {
        AttenteGuard attente(TFenetreAttente::Validation, QStringLiteral("Sauvegarde en cours...."));
        thread.Init();
        dossierPret = !dossier.trimmed().isEmpty() && QDir().mkpath(dossier);
        if (dossierPret) {
            thread.Repertoire = dossier;
            const QString base = CheminBaseAlias();
            const FbDriver::ConnectParams compte = ParametresConnexionBase(base);
            thread.Base = base;
            thread.Version = kVersionSauvegarde;
            thread.Utilisateur = compte.user;
            thread.MotDePasse = compte.password;
            thread.NbVolumes = 0;
            thread.TailleVolume = 0;
            thread.Resume();
            thread.Attendre();
        }
    } // the waiting window goes before any message
    if (!dossierPret) {
        MessageDlgErreur(QStringLiteral("Le chemin de la sauvegarde défini dans le paramétrage n'existe pas, "
                                        "abandon de la sauvegarde"));
        return;
    }
    if (!thread.Resultat) {
        MessageDlgErreur(
            QStringLiteral("Erreur lors de la sauvegarde") +
            (thread.Erreur.isEmpty() ? QString() : QStringLiteral("<BR>") + thread.Erreur.toHtmlEscaped()));
        return;
    }
    DonnerDroitsBase(thread.Base, QDir(dossier).filePath(thread.NomFichier));
    try {
        fpEnregistrerSauvegarde(dossier, thread.NomFichier);
    } catch (const std::exception& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return;
    }
    MessageDlgInfo(QStringLiteral("La sauvegarde s'est terminée avec succès"));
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
