// The amounts of the current document (MontantsDocument.h): its lines total, options, tourist
// tax, global and loyalty discounts, what was paid on it, and the automatic deposit of quotes
// and orders.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Montants.h"
#include "sales/core/EtatDocument.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"

using namespace FacturesInterne;

EntreesMontants TMdFactures::entreesMontants() const {
    EntreesMontants e;
    e.totalLignes = MntFactHT();
    const auto* options = qobject_cast<TSQuery*>(composants_.value(QStringLiteral("TblFactOpt")));
    if (options && options->Active() && (!options->IsEmpty() || enSaisie(*options))) {
        e.options.fraisPort = reel(*options, "DF_FRAIS_PORT");
        e.options.fraisDossier = reel(*options, "DF_FRAIS_DOSSIER");
        e.options.escompte = reel(*options, "DF_ESCOMPTE");
        e.options.remiseFraisPort = FraisDansRemise(texte(*options, "REM_FDP"), ParamGene->RemFdp());
        e.options.remiseFraisDossier = FraisDansRemise(texte(*options, "REM_FDD"), ParamGene->RemFdd());
    } else {
        // No options row: no fees, and the settings' flags.
        e.options.remiseFraisPort = ParamGene->RemFdp();
        e.options.remiseFraisDossier = ParamGene->RemFdd();
    }
    const auto* taxe = qobject_cast<TSQuery*>(composants_.value(QStringLiteral("TblTaxeSejour")));
    if (ParamGene->GestionTs() && taxe && taxe->Active() && (!taxe->IsEmpty() || enSaisie(*taxe)))
        e.taxeSejour =
            TaxeSejourDocument(reel(*taxe, "MNT_TOT_TS"), reel(*taxe, "MNT_TAXE_ADITIONNELLE"), true);
    const auto* doc = qobject_cast<TSQuery*>(composants_.value(QStringLiteral("TblFactures")));
    if (doc && doc->Active() && (!doc->IsEmpty() || enSaisie(*doc))) {
        e.typeRemise = LireTypeRemise(texte(*doc, "DF_TYPE_REMISE"));
        e.remise = reel(*doc, "DF_REMISE");
        e.fidelite = fideliteDocument(e);
    }
    return e;
}

// The loyalty discount: the active rule's reward while the document is unpaid, the recorded one
// once it is paid; none unless the document takes one and a rule is active.
double TMdFactures::fideliteDocument(const EntreesMontants& e) const {
    const TSQuery* doc = &document();
    if (!(ParamFid->FidActif1() || ParamFid->FidActif2()) || !vrai(*doc, "REM_FID"))
        return 0;
    const OptionsMontants& o = e.options;
    const QString fdd = o.remiseFraisDossier ? flag(*o.remiseFraisDossier) : QStringLiteral("X");
    const QString fdp = o.remiseFraisPort ? flag(*o.remiseFraisPort) : QStringLiteral("X");
    const QString typeRemise = texte(*doc, "DF_TYPE_REMISE");
    if (texte(*doc, "DF_REGLEE") == QLatin1String("F"))
        return MdBaseFactDev->CalculMontantFidelite(texte(*doc, "CLI_CODE"), e.totalLignes, typeRemise,
                                                    o.escompte, o.fraisPort, o.fraisDossier, e.remise, fdd,
                                                    fdp);
    return MdBaseFactDev->CalculRemiseFidelite(e.totalLignes, typeRemise, texte(*doc, "DF_TYPE_REMISE_FID"),
                                               reel(*doc, "DF_REMISE_FID"), o.escompte, o.fraisPort,
                                               o.fraisDossier, e.remise, fdd, fdp);
}

MontantsDocument TMdFactures::Montants() const {
    return CalculerMontants(entreesMontants());
}

double TMdFactures::MontantRegle(const QString& numero, const QString& debours) const {
    const QString t = type();
    if (t == QLatin1String("FA") || t == QLatin1String("CO"))
        return debours == QLatin1String("T") ? Bdd::MNT_REGLE_DEBOURS({.NUM_FACT = numero}).MONTANT
                                             : Bdd::MNT_REGLE_AFF({.NUM_FACT = numero}).MONTANT;
    if (t == QLatin1String("AV") || t == QLatin1String("AA"))
        return Bdd::MNT_REGLE_AVOIR({.NUM_FACT = numero}).MONTANT;
    return 0; // nothing is paid on a quote or an order
}

double TMdFactures::MontantVerse() const {
    const TSQuery& doc = document();
    return arrondi(MontantRegle(texte(doc, "DF_NUM"), texte(doc, "DF_DEBOURS")), 2);
}

double TMdFactures::MontantOptions() const {
    return Montants().options;
}

double TMdFactures::MontantBrutFacture() const {
    return Montants().brut;
}

double TMdFactures::MontantNetFacture() const {
    return Montants().net;
}

double TMdFactures::MontantTotalFacture() const {
    return Montants().total;
}

double TMdFactures::MontantARembourser() const {
    const TSQuery& doc = document();
    if (vrai(doc, "DF_ANNULEE") || vrai(doc, "DF_REGLEE"))
        return 0;
    return arrondi(MontantTotalFacture() - MontantRegle(texte(doc, "DF_NUM"), texte(doc, "DF_DEBOURS")), 2);
}

double TMdFactures::MontantARegler() const {
    const TSQuery& doc = document();
    if (vrai(doc, "DF_ANNULEE") || vrai(doc, "DF_REGLEE"))
        return 0;
    return Solde().aRegler;
}

TMdFactures::SoldeDocument TMdFactures::Solde() const {
    const TSQuery& doc = document();
    const QString num = texte(doc, "DF_NUM");
    const double regle = MontantRegle(num, texte(doc, "DF_DEBOURS"));
    SoldeDocument s;
    s.verse = arrondi(regle, 2);
    s.avoir = MdBaseFactDev->AvoirDisponible(texte(doc, "AVOIR_DEVIS"), texte(doc, "DF_REGLEE"), num,
                                             texte(doc, "CLI_CODE"));
    s.rembourse = MdBaseFactDev->Mnt_Avoir_Remb(num);
    const QString t = type();
    if (vrai(doc, "DF_ANNULEE") || vrai(doc, "DF_REGLEE")) {
        s.aRegler = 0;
        s.avoir = 0; // nothing owed, no credit used
    } else if (t != QLatin1String("FA") && t != QLatin1String("DV") && t != QLatin1String("BC") &&
               t != QLatin1String("CO"))
        s.aRegler = s.avoir;
    else {
        const double du = MontantTotalFacture() - regle - s.rembourse;
        s.avoir = AvoirApplique(s.avoir, du);
        s.aRegler = arrondi(du + s.avoir, 2);
    }
    return s;
}

double TMdFactures::MontantFacture(const QString& numero, const QString& typeDoc) const {
    return MdBaseFactDev->Calcul_Montant_Fact(numero, typeDoc);
}

void TMdFactures::CalculRemise() {
    TSQuery& doc = TblFactures();
    const EntreesMontants e = entreesMontants();
    double montant = 0;
    switch (e.typeRemise) {
    case TypeRemise::Aucune:
        break;
    case TypeRemise::Montant:
    case TypeRemise::Pourcentage:
        montant = MontantRemiseGlobale(e.totalLignes, e.typeRemise, e.remise, e.options);
        break;
    case TypeRemise::Autre:
        return;
    }
    if (reel(doc, "MNT_REMISE") != montant) {
        mettreEnSaisie(doc);
        ecrire(doc, "MNT_REMISE", montant);
    }
    if (contexte_.Editeur) {
        contexte_.Editeur->AfficherTotaux();
        acompteAutomatique();
    }
}

void TMdFactures::ChangerTypeRemise() {
    if (!contexte_.Editeur)
        return;
    TSQuery& doc = TblFactures();
    mettreEnSaisie(doc);
    // A new type starts from no discount; setting it computes MNT_REMISE again.
    if (reel(doc, "DF_REMISE") != 0)
        ecrire(doc, "DF_REMISE", 0.0);
    else
        CalculRemise();
    const TypeRemise type = LireTypeRemise(texte(doc, "DF_TYPE_REMISE"));
    if (type != TypeRemise::Autre)
        contexte_.Editeur->MontrerTypeRemise(type);
    contexte_.Editeur->AfficherTotaux();
    acompteAutomatique();
}

void TMdFactures::acompteAutomatique() {
    TSQuery& doc = TblFactures();
    if (ParamGene->PourcAcompte() <= 0 || !TypeDevisOuCommande(type()) || vrai(doc, "ACPT_DV_FORC") ||
        contexte_.ModeConsultation)
        return;
    const double acompte = arrondi(MontantARegler() * ParamGene->PourcAcompte() / 100, 2);
    if (reel(doc, "DF_ACOMPTE") == acompte)
        return;
    mettreEnSaisie(doc);
    // Computed, not typed: the checks of a typed deposit do not apply.
    THandlerGuard garde;
    garde.DetachFieldEvents(doc.FieldByName(QStringLiteral("DF_ACOMPTE")));
    ecrire(doc, "DF_ACOMPTE", acompte);
}
