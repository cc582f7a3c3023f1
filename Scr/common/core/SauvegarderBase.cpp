#include "common/core/SauvegarderBase.h"

#include "common/core/ConfigBDE.h"
#include "common/core/Enregistrement.h"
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
#include "settings/objects/TParamGeneraux.h"

#include <QDir>

namespace {

TSQuery& sbRouvrir(const char* nom) {
    TSQuery& q = MdBaseFactDev->Requete(QLatin1String(nom));
    q.Close();
    q.Open();
    return q;
}

void sbEnregistrerHistorique(const QString& dossier, const QString& fichier, const QString& libelle) {
    TSQuery& histo = sbRouvrir("TblResto");
    TSQuery& param = sbRouvrir("QrParamGeneSR");
    const QDateTime maintenant = Clock::now();
    TSDataBase& db = MdBaseFactDev->DbFactDev();
    try {
        db.StartTransaction();
        histo.Append();
        histo.FieldByName(QStringLiteral("DATE_SVG")).SetValue(maintenant);
        histo.FieldByName(QStringLiteral("VERSION_APP")).SetValue(libelle);
        histo.FieldByName(QStringLiteral("VERSION_MOT")).SetValue(libelle);
        histo.FieldByName(QStringLiteral("DATE_REST")).Clear();
        histo.FieldByName(QStringLiteral("CHEMIN")).SetValue(dossier);
        histo.FieldByName(QStringLiteral("NOM_FIC")).SetValue(fichier);
        histo.Post();
        histo.ApplyUpdates();
        param.Edit();
        param.FieldByName(QStringLiteral("SVG_DATE_DERN_SVG")).SetValue(maintenant);
        param.Post();
        param.ApplyUpdates();
        db.Commit();
    } catch (...) {
        if (db.InTransaction())
            db.Rollback();
        histo.CancelUpdates();
        param.CancelUpdates();
        throw;
    }
    histo.CommitUpdates();
    param.CommitUpdates();
    ParamGene->SetSvgDateDernSvg(param.FieldByName(QStringLiteral("SVG_DATE_DERN_SVG")).AsDateTime());
}

} // namespace

IssueSauvegarde SauvegarderBase(const OptionsSauvegarde& options) {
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
            thread.Prefixe = options.prefixeFichier;
            thread.Version = kVersionSauvegarde;
            thread.Utilisateur = compte.user;
            thread.MotDePasse = compte.password;
            thread.Verbeux = false; // nobody reads it here
            thread.NbVolumes = 0;
            thread.TailleVolume = 0;
            thread.Resume();
            thread.Attendre();
        }
    } // the waiting window goes before any message
    if (!dossierPret) {
        MessageDlgErreur(QStringLiteral("Le chemin de la sauvegarde défini dans le paramétrage n'existe pas, "
                                        "abandon de la sauvegarde"));
        return IssueSauvegarde::DossierImpossible;
    }
    if (!thread.Resultat) {
        MessageDlgErreur(options.texteEchecSauvegarde(thread.Erreur));
        return IssueSauvegarde::EchecSauvegarde;
    }
    DonnerDroitsBase(thread.Base, QDir(dossier).filePath(thread.NomFichier));
    try {
        sbEnregistrerHistorique(dossier, thread.NomFichier, options.libelleHistorique);
    } catch (const std::exception& e) {
        MessageDlgErreur(options.texteEchecHistorique(TexteRefusBase(e)));
        return IssueSauvegarde::EchecHistorique;
    }
    MessageDlgInfo(QStringLiteral("La sauvegarde s'est terminée avec succès"));
    return IssueSauvegarde::Faite;
}
