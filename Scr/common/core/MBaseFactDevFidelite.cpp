// Loyalty rewards, global discounts and the client credit a document may use.
#include "common/core/MBaseFactDev.h"
#include "common/core/MontantsDocument.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Montants.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"

#include <cmath>

namespace {
struct FidRegleActive {
    bool active = false;
    int mode = 0;
    double recompense = 0;
};

FidRegleActive fidRegleActive() {
    const TParamFidelite* f = ParamFid;
    if (f->FidActif1())
        return {true, f->FidModeCalc1(), f->FidRemise1()};
    if (f->FidActif2())
        return {true, f->FidModeCalc2(), f->FidRemise2()};
    return {};
}

// The document's options as the amounts read them, an empty fee flag taking the setting.
OptionsMontants fidOptions(const QString& fraisDossierFlag, const QString& fraisPortFlag, double escompte,
                           double fraisPort, double fraisDossier) {
    OptionsMontants o;
    o.fraisPort = fraisPort;
    o.fraisDossier = fraisDossier;
    o.escompte = escompte;
    o.remiseFraisPort = FraisDansRemise(fraisPortFlag, ParamGene->RemFdp());
    o.remiseFraisDossier = FraisDansRemise(fraisDossierFlag, ParamGene->RemFdd());
    return o;
}

// The base of a percentage reward: fees and the lines less the cash discount and the document's
// own discount.
double fidBaseRecompense(double totalLignes, TypeRemise typeDoc, double valeurDoc, const OptionsMontants& o) {
    return BaseFidelite(totalLignes, MontantRemiseGlobale(totalLignes, typeDoc, valeurDoc, o), o);
}
} // namespace

bool TMdBaseFactDev::ClientFidelite(const QString& cliCode, const QString& flag, const QString& codeCiv) {
    if (flag == QLatin1String("T"))
        return true;
    TSQuery& cli = Requete(QStringLiteral("TblRechPrgFid"));
    cli.Close();
    cli.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    cli.Open();
    if (!cli.IsEmpty()) {
        const bool r = cli.FieldByName(QStringLiteral("PRG_FIDELITE")).AsString() == QLatin1String("T");
        cli.Close();
        return r;
    }
    cli.Close();
    // A client typed into a document and not yet stored: its civility decides.
    TSQuery& civ = Requete(QStringLiteral("QrRechCatJur"));
    civ.Close();
    civ.ParamByName(QStringLiteral("CODE_CIV")).SetAsString(codeCiv);
    civ.Open();
    const bool r =
        civ.IsEmpty() || civ.FieldByName(QStringLiteral("PRG_FIDELITE")).AsString() == QLatin1String("T");
    civ.Close();
    return r;
}

double TMdBaseFactDev::CalculMontantRemise(double totalLignes, const QString& typeRemise,
                                           const QString& fraisDossierFlag, const QString& fraisPortFlag,
                                           double escompte, double fraisPort, double fraisDossier,
                                           double valeurRemise) {
    return MontantRemiseGlobale(
        totalLignes, LireTypeRemise(typeRemise), valeurRemise,
        fidOptions(fraisDossierFlag, fraisPortFlag, escompte, fraisPort, fraisDossier));
}

double TMdBaseFactDev::CalculRemiseFidelite(double totalLignes, const QString& typeRemiseDoc,
                                            const QString& typeRemiseFid, double valeurFid, double escompte,
                                            double fraisPort, double fraisDossier, double valeurRemiseDoc,
                                            const QString& fraisDossierFlag, const QString& fraisPortFlag) {
    const TypeRemise typeDoc = LireTypeRemise(typeRemiseDoc);
    if (!fidRegleActive().active || typeDoc == TypeRemise::Autre)
        return 0;
    const TypeRemise typeFid = LireTypeRemise(typeRemiseFid);
    if (typeFid != TypeRemise::Montant && typeFid != TypeRemise::Pourcentage)
        return 0;
    const OptionsMontants o = fidOptions(fraisDossierFlag, fraisPortFlag, escompte, fraisPort, fraisDossier);
    return MontantRecompense(fidBaseRecompense(totalLignes, typeDoc, valeurRemiseDoc, o), typeFid, valeurFid);
}

double TMdBaseFactDev::CalculMontantFidelite(const QString& cliCode, double totalLignes,
                                             const QString& typeRemiseDoc, double escompte, double fraisPort,
                                             double fraisDossier, double valeurRemiseDoc,
                                             const QString& fraisDossierFlag, const QString& fraisPortFlag) {
    const FidRegleActive regle = fidRegleActive();
    const TypeRemise typeDoc = LireTypeRemise(typeRemiseDoc);
    if (!regle.active || typeDoc == TypeRemise::Autre ||
        !ClientFidelite(cliCode, QStringLiteral("T"), QString()))
        return 0;
    if (regle.mode == 1)
        return regle.recompense;
    if (regle.mode != 0)
        return 0;
    const OptionsMontants o = fidOptions(fraisDossierFlag, fraisPortFlag, escompte, fraisPort, fraisDossier);
    return MontantRecompense(fidBaseRecompense(totalLignes, typeDoc, valeurRemiseDoc, o),
                             TypeRemise::Pourcentage, regle.recompense);
}

std::optional<RemiseMd> TMdBaseFactDev::RemiseFidelite(const QString& cliCode, const QString& dfNum,
                                                       const QString& typeRemiseDoc, double valeurRemiseDoc,
                                                       const QString& dfType) {
    Q_UNUSED(cliCode);
    const FidRegleActive regle = fidRegleActive();
    if (!regle.active)
        return RemiseMd{typeRemiseDoc, valeurRemiseDoc};
    const bool pourcentage = regle.mode == 0;
    if (typeRemiseDoc == QLatin1String("A"))
        return RemiseMd{pourcentage ? QStringLiteral("P") : QStringLiteral("M"), regle.recompense};
    if (typeRemiseDoc == QLatin1String("P")) {
        if (pourcentage)
            return RemiseMd{QStringLiteral("P"),
                            (1 - (1 - valeurRemiseDoc / 100) * (1 - regle.recompense / 100)) * 100};
        // The document's own discount and the fixed reward together, as a share of the total
        // before discounts.
        const double avantRemise = Calcul_Montant_Fact_Hors_Rem(dfNum, dfType);
        const double total = Calcul_Montant_Fact(dfNum, dfType);
        return RemiseMd{QStringLiteral("P"),
                        avantRemise > 0 ? (avantRemise - total + regle.recompense) / avantRemise * 100
                                        : valeurRemiseDoc};
    }
    if (typeRemiseDoc == QLatin1String("M"))
        return RemiseMd{QStringLiteral("M"),
                        pourcentage
                            ? valeurRemiseDoc + Calcul_Montant_Fact(dfNum, dfType) * regle.recompense / 100
                            : valeurRemiseDoc + regle.recompense};
    return std::nullopt;
}

void TMdBaseFactDev::CalculPointsFidelite(const QString& cliCode, const QString& dfNum, double montant,
                                          const QString& typeRemiseDoc, double valeurRemiseDoc,
                                          const QString& dfType, QString& typeRemise, double& valeurRemise,
                                          bool& acquis, int& pointsDocument, int& pointsDetenus) {
    const TParamFidelite* r = ParamFid;
    acquis = false;
    pointsDetenus = 0;
    // The discount of the document combined with the reward, where the document's type decides one.
    auto combiner = [&] {
        if (const auto remise = RemiseFidelite(cliCode, dfNum, typeRemiseDoc, valeurRemiseDoc, dfType)) {
            typeRemise = remise->type;
            valeurRemise = remise->valeur;
        }
    };
    if (r->FidActif1() && ClientFidelite(cliCode, QStringLiteral("F"), QString())) {
        const auto points = Calcul_Points_Fid(cliCode, dfNum);
        if (points.NB_FACTURES_DROITS < 0)
            return;
        pointsDetenus = points.NB_POINTS_DROITS;
        combiner();
        double net = montant;
        if (typeRemise == QLatin1String("P"))
            net = montant * (1 - valeurRemise / 100);
        else if (typeRemise == QLatin1String("M"))
            net = montant - valeurRemise;
        pointsDocument =
            PointsFideliteDocument(r->FidNbPoints1(), r->FidMontant1(), net, r->FidRgArrondiSup1());
        acquis =
            RecompenseFideliteAcquise(r->FidRgCalcul1(), pointsDetenus, pointsDocument, r->FidNbTotPoints1());
        return;
    }
    if (r->FidActif2() && ClientFidelite(cliCode, QStringLiteral("F"), QString())) {
        if (Calcul_Points_Fid(cliCode, dfNum).NB_FACTURES_DROITS < r->FidNbFactures2() - 1) {
            typeRemise = typeRemiseDoc;
            valeurRemise = valeurRemiseDoc;
            return;
        }
        acquis = true;
        combiner();
    }
}

int TMdBaseFactDev::PointsFideliteDocument(int nbPoints, double montant, double net, bool arrondir) {
    // One rounding on every path (the database's INIT_FIDELITE gives the same): "round up to the
    // point" takes a half away from zero.
    const double points = montant != 0 ? nbPoints * net / montant : 0;
    return int(arrondir ? arrondi(points, 0) : std::trunc(points));
}

bool TMdBaseFactDev::RecompenseFideliteAcquise(int rgCalcul, int detenus, int pointsDocument, int seuil) {
    if (rgCalcul == 0)
        return detenus + pointsDocument >= seuil;
    if (rgCalcul == 1)
        return detenus >= seuil;
    return false;
}

double TMdBaseFactDev::AvoirDisponible(const QString& utiliseAvoir, const QString& reglee,
                                       const QString& dfNum, const QString& cliCode) {
    if (WTypeDoc == QLatin1String("FA") || WTypeDoc == QLatin1String("DV") ||
        WTypeDoc == QLatin1String("BC")) {
        if (reglee == QLatin1String("T") || utiliseAvoir == QLatin1String("F"))
            return 0;
        return Mnt_Avoir_Client(cliCode, dfNum);
    }
    if (WTypeDoc == QLatin1String("AV")) {
        if (reglee == QLatin1String("T"))
            return 0;
        return Bdd::MNT_AVOIR_CLIENT_AV({.CLI_CODE = cliCode, .NUM_FACT = dfNum}).MONTANT;
    }
    return 0;
}
