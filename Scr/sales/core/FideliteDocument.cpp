#include "sales/core/FideliteDocument.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"
#include "sales/core/MFactures.h"
#include "settings/core/TParamFidelite.h"

namespace {

bool devisOuCommandeFid(const QString& t) {
    return t == QLatin1String("DV") || t == QLatin1String("BC");
}

double reelFid(const TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsFloat();
}

// The unit shown: the document's own when it has one, else the mode's.
QString uniteDocumentFid(const TDataSet& doc, int mode) {
    const QString u = TexteChamp(doc, "DF_UNIT_REM_FID");
    return u.isEmpty() ? UniteFidelite(mode) : u;
}

} // namespace

QString UniteFidelite(int mode) {
    return mode == 0 ? QStringLiteral("%") : mode == 1 ? QStringLiteral("€") : QString();
}

bool FideliteDocument::ecrire() const {
    return !md_->Contexte().ModeConsultation;
}

bool FideliteDocument::RegleParPoints() const {
    const TDataSet& doc = md_->TblFactures();
    return ParamFid->FidActif1() &&
           MdBaseFactDev->ClientFidelite(TexteChamp(doc, "CLI_CODE"), TexteChamp(doc, "REM_FID"),
                                         TexteChamp(doc, "COD_CIV"));
}

void FideliteDocument::Afficher() {
    const TParamFidelite& f = *ParamFid;
    TSQuery& doc = md_->TblFactures();
    const QString type = TexteChamp(doc, "DF_TYPE");
    affichage_.points = affichage_.remise = false;
    if (devisOuCommandeFid(type))
        return;
    const QString client = TexteChamp(doc, "CLI_CODE");
    const QString numero = TexteChamp(doc, "DF_NUM");
    if (TexteChamp(doc, "DF_REGLEE") != QLatin1String("F")) {
        if (f.FidActif1()) {
            affichage_.points = affichage_.remise = true;
            const PointsFidFAReglee p = MdBaseFactDev->Calcul_Points_Fid_FA_Reglee(client, numero);
            affichage_.acquis = QString::number(p.pointsAcquis);
            affichage_.facture = QString::number(p.pointsFa);
            affichage_.total = QString::number(p.total);
        } else if (f.FidActif2()) {
            affichage_.remise = true;
        }
        if (f.FidActif1() || f.FidActif2())
            affichage_.unite = uniteDocumentFid(doc, f.FidActif1() ? f.FidModeCalc1() : f.FidModeCalc2());
        return;
    }
    const bool programme =
        MdBaseFactDev->ClientFidelite(client, TexteChamp(doc, "REM_FID"), TexteChamp(doc, "COD_CIV"));
    const bool facture = type == QLatin1String("FA");
    if (f.FidActif1() && programme) {
        affichage_.points = affichage_.remise = true;
        affichage_.unite = uniteDocumentFid(doc, f.FidModeCalc1());
        if (facture && !client.trimmed().isEmpty()) {
            const auto r = TMdBaseFactDev::Calcul_Points_Fid(client, numero);
            affichage_.acquis =
                r.NB_FACTURES_TOTAL < 1 ? QStringLiteral("-") : QString::number(r.NB_POINTS_DROITS);
            CalculerPoints();
        }
        return;
    }
    if (f.FidActif2() && programme) {
        affichage_.remise = true;
        affichage_.unite = uniteDocumentFid(doc, f.FidModeCalc2());
        if (facture) {
            nbFactures_ = MdBaseFactDev->NbFacturesDroits(client, numero) + 1;
            RemiseFactures();
        }
        return;
    }
    // No rule for this client: a document still open to changes loses any reward.
    if (TexteChamp(doc, "DF_VALIDE") == QLatin1String("F") && ecrire()) {
        if (!EnEdition(&doc))
            doc.Edit();
        EcrireChamp(doc, "REM_FID", QStringLiteral("F"));
        EcrireChamp(doc, "POINTS_FID", 0);
        EcrireChamp(doc, "DF_TYPE_REMISE_FID", QStringLiteral("A"));
        EcrireChamp(doc, "DF_REMISE_FID", 0.0);
        if (f.FidModeCalc1() == 0 || f.FidModeCalc1() == 1) {
            affichage_.unite = UniteFidelite(f.FidModeCalc1());
            EcrireChamp(doc, "DF_UNIT_REM_FID", affichage_.unite);
        }
    }
}

void FideliteDocument::ecrireRecompense(bool appliquee, int points, int mode, double valeur,
                                        bool effacerMontant) {
    if (!ecrire())
        return;
    TSQuery& doc = md_->TblFactures();
    if (!EnEdition(&doc))
        doc.Edit();
    EcrireChamp(doc, "REM_FID", appliquee ? QStringLiteral("T") : QStringLiteral("F"));
    EcrireChamp(doc, "POINTS_FID", points);
    if (!appliquee) {
        EcrireChamp(doc, "DF_TYPE_REMISE_FID", QStringLiteral("A"));
        EcrireChamp(doc, "DF_REMISE_FID", 0.0);
        if (effacerMontant)
            EcrireChamp(doc, "MNT_REMISE_FID", 0.0);
        EcrireChamp(doc, "DF_UNIT_REM_FID", QString());
        return;
    }
    if (mode == 0 || mode == 1) {
        EcrireChamp(doc, "DF_TYPE_REMISE_FID", mode == 0 ? QStringLiteral("P") : QStringLiteral("M"));
        EcrireChamp(doc, "DF_UNIT_REM_FID", UniteFidelite(mode));
    }
    EcrireChamp(doc, "DF_REMISE_FID", valeur);
}

void FideliteDocument::CalculerPoints() {
    const TParamFidelite& f = *ParamFid;
    TSQuery& doc = md_->TblFactures();
    const TSQuery& options = md_->TblFactOpt();
    const bool avecOptions = options.Active() && !options.IsEmpty();
    const auto option = [&](const char* c) { return avecOptions ? TexteChamp(options, c) : QString(); };
    const auto montant = [&](const char* c) { return avecOptions ? reelFid(options, c) : 0.0; };
    const double lignes = md_->MntFactHT();
    const double remise = MdBaseFactDev->CalculMontantRemise(
        lignes, TexteChamp(doc, "DF_TYPE_REMISE"), option("REM_FDD"), option("REM_FDP"),
        montant("DF_ESCOMPTE"), montant("DF_FRAIS_PORT"), montant("DF_FRAIS_DOSSIER"),
        reelFid(doc, "DF_REMISE"));
    const int points = TMdBaseFactDev::PointsFideliteDocument(f.FidNbPoints1(), f.FidMontant1(),
                                                              lignes - remise, f.FidRgArrondiSup1());
    affichage_.facture = QString::number(points);
    try {
        bool entier = false;
        pointsAcquis_ = affichage_.acquis.toInt(&entier);
        if (!entier) {
            pointsAcquis_ = 0;
            affichage_.acquis = QStringLiteral("-");
        }
        bool atteinte = false;
        if (f.FidRgCalcul1() == 0) {
            affichage_.total = QString::number(pointsAcquis_ + points);
            atteinte = pointsAcquis_ + points >= f.FidNbTotPoints1();
        } else if (f.FidRgCalcul1() == 1) {
            affichage_.total = pointsAcquis_ == 0 ? QStringLiteral("-") : QString::number(pointsAcquis_);
            atteinte = pointsAcquis_ >= f.FidNbTotPoints1();
        } else {
            return;
        }
        const int mode = f.FidModeCalc1();
        if (atteinte)
            ecrireRecompense(true, f.FidNbTotPoints1(), mode, f.FidRemise1(), false);
        else
            ecrireRecompense(false, 0, mode, 0, true);
        if (mode == 0 || mode == 1)
            affichage_.unite = UniteFidelite(mode);
        if (ecrire())
            md_->CalculRemise();
    } catch (const std::exception&) {
        // The points of the document still show; the reward waits for the next change.
        pointsAcquis_ = 0;
        affichage_.total = points == 0 ? QStringLiteral("-") : QString::number(points);
    }
}

void FideliteDocument::RemiseFactures() {
    const TParamFidelite& f = *ParamFid;
    const int mode = f.FidModeCalc2();
    const bool atteinte = nbFactures_ >= f.FidNbFactures2() + 1;
    ecrireRecompense(atteinte, 0, mode, f.FidRemise2(), true);
    if (mode == 0 || mode == 1)
        affichage_.unite = UniteFidelite(mode);
}
