#include "contributions/core/ProfilCotisations.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "contributions/core/ChiffresAnnuels.h"
#include "db/procedures/Cotisations.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/HandlerGuard.h"
#include "platform/os/Clock.h"

namespace {

// The receipts of a calendar year.
const char* const kRecettesAnnee =
    "SELECT SUM(RC_MONTANT) SOMME FROM RECETTE WHERE RC_DATE >= :DEBUT AND RC_DATE < :FIN";

// Activities started up to this day pay the chamber fees from their first year due.
const QDate kDebutFraisChambre(2015, 1, 1);

std::optional<Bdd::Instant> dateOuNull(const QDateTime& d) {
    return d.isValid() ? std::optional<Bdd::Instant>(d) : std::nullopt;
}

bool forceeNon(TDataSet& ds) {
    return ds.FieldByName(QStringLiteral("FORCER_TAUX")).AsString() == QLatin1String("F");
}

// Walks a dataset of the central module from its first row as the database holds it, its save of
// each post at once held off, so that every row edited stays in its cache.
template <class Ligne> void parcourirSansEnregistrer(TDataSet& ds, Ligne ligne) {
    THandlerGuard garde;
    garde.Detach(ds.AfterPost);
    ds.Close();
    ds.Open();
    for (ds.First(); !ds.Eof(); ds.Next())
        ligne(ds);
    ds.CheckBrowseMode();
}

} // namespace

void TProfilCotisations::Maj(const ProfilCotisations& profil) {
    etapes_.clear();
    reponses_.clear();
    changements_.clear();
    enAttente_ = true;
    WReponseCA = 2;
    TMdBaseFactDev& md = *MdBaseFactDev;

    const auto dom = Bdd::CALCUL_DATE_DOM({.DATE_DEBUT = dateOuNull(profil.dateDebAccre)});
    const DatesDom dates{dom.DATE_1, dom.DATE_2, dom.DATE_3};

    // An empty start counts as the earliest date.
    const bool regime2020 = profil.dateDebAccre.isValid() && profil.dateDebAccre.date() >= DebutAcre2020();
    etapes_.push_back([profil, regime2020] {
        if (regime2020)
            Bdd::ACCRE_DEF_2020({.ACTIVITE = profil.activite,
                                 .ENT_CIPAV_PRINC = profil.cipavPrinc,
                                 .ENT_CAISSE = profil.caisse});
        else
            Bdd::ACCRE_DEF({.ACTIVITE = profil.activite,
                            .ENT_CIPAV_PRINC = profil.cipavPrinc,
                            .ENT_CAISSE = profil.caisse});
    });
    etapes_.push_back([profil] {
        Bdd::CONT_FORM_SSI({.ACTIVITE = profil.activite,
                            .WDT_DEBUT_ACT = dateOuNull(profil.dateDebAccre),
                            .WSSI = profil.ssi,
                            .WANNEE_SSI = profil.anneeSsi});
    });

    parcourirSansEnregistrer(md.Requete(QStringLiteral("QrContFormPro")),
                             [&](TDataSet& ds) { majLigneFormation(ds, profil); });
    // In ascending years, so that the turnover question comes at the first row that needs it.
    parcourirSansEnregistrer(md.Requete(QStringLiteral("QrPeriodes")),
                             [&](TDataSet& ds) { majLignePeriode(ds, profil, dates); });
}

void TProfilCotisations::majLigneFormation(TDataSet& ds, const ProfilCotisations& profil) {
    if (!forceeNon(ds))
        return;
    const auto taux = TauxFormationAnnee(ds.FieldByName(QStringLiteral("ANNEE")).AsInteger(), profil);
    if (!taux)
        return;
    ds.Edit();
    ds.FieldByName(QStringLiteral("TX_CONT_FORM")).SetAsFloat(*taux);
}

void TProfilCotisations::majLignePeriode(TDataSet& ds, const ProfilCotisations& profil,
                                         const DatesDom& dates) {
    if (!forceeNon(ds) || GroupeTaux(profil.activite) == 0)
        return;
    const int annee = ds.FieldByName(QStringLiteral("ANNEE")).AsInteger();
    const int valeurLue = ds.FieldByName(QStringLiteral("VALEUR_CA")).AsInteger();
    ds.Edit();
    for (const EcritureColonne& e :
         TauxDefautPeriode(profil.activite, annee, profil.cipavPrinc == QLatin1String("T"), dates))
        ds.FieldByName(e.colonne).SetValue(e.valeur);
    changements_.insert(
        annee, ChangementsTauxAnnee(profil.activite, annee, profil.cipavPrinc == QLatin1String("T")));

    const TauxFraisChambre frais = FraisChambreDefaut(profil);
    const QDate debut = profil.dateDebAccre.date();
    bool dus = false;
    switch (frais.regle) {
    case TauxFraisChambre::Regle::Aucune:
        break;
    case TauxFraisChambre::Regle::SansAnnee:
        dus = annee >= kPremiereAnneeFraisChambre && EvaluerCARealise(ds, debut);
        break;
    case TauxFraisChambre::Regle::Annuelle:
        // Not due in the start year once turnover is recorded for it.
        dus = annee >= kPremiereAnneeFraisChambre &&
              !(debut.isValid() && annee == debut.year() && valeurLue == 1) && EvaluerCARealise(ds, debut);
        break;
    }
    ds.FieldByName(QStringLiteral("TFC_BIENS_COTIS")).SetAsFloat(dus ? frais.biens : 0);
    ds.FieldByName(QStringLiteral("TFC_SERV_COTIS")).SetAsFloat(dus ? frais.services : 0);
}

bool TProfilCotisations::EvaluerCARealise(TDataSet& ds, const QDate& debut) {
    TField& valeur = ds.FieldByName(QStringLiteral("VALEUR_CA"));
    const int annee = ds.FieldByName(QStringLiteral("ANNEE")).AsInteger();
    if (!debut.isValid() || debut <= kDebutFraisChambre) {
        valeur.SetAsInteger(1);
        return true;
    }
    const int n = debut.year();
    if (n == kPremiereAnneeFraisChambre) {
        // The fee came in during 2015: due from 2017 whatever, before only with turnover in 2015.
        if (DemanderCARealise(ds, n) || annee >= n + 2) {
            valeur.SetAsInteger(1);
            return true;
        }
        valeur.SetAsInteger(0);
        return false;
    }
    if (annee < n) {
        valeur.SetAsInteger(2);
        return false;
    }
    if (annee == n)
        return false;
    if (annee == n + 1) {
        // A start in a year still to come: nobody can tell its turnover yet.
        if (n > Clock::today().year()) {
            valeur.SetAsInteger(2);
            return false;
        }
        if (DemanderCARealise(ds, n))
            return true;
        valeur.SetAsInteger(0);
        return false;
    }
    valeur.SetAsInteger(1);
    return true;
}

bool TProfilCotisations::DemanderCARealise(TDataSet& ds, int annee) {
    TField& valeur = ds.FieldByName(QStringLiteral("VALEUR_CA"));
    if (WReponseCA == 0) {
        valeur.SetAsInteger(0);
        return false;
    }
    if (WReponseCA == 1) {
        valeur.SetAsInteger(1);
        return true;
    }
    TSQuery recettes;
    recettes.SetSQL(QString::fromLatin1(kRecettesAnnee));
    recettes.ParamByName(QStringLiteral("DEBUT")).SetAsDateTime(WallClock(QDate(annee, 1, 1)));
    recettes.ParamByName(QStringLiteral("FIN")).SetAsDateTime(WallClock(QDate(annee + 1, 1, 1)));
    recettes.Open();
    if (recettes.FieldByName(QStringLiteral("SOMME")).AsFloat() > 0) {
        reponses_.insert(annee, 1);
        return true;
    }
    int stockee;
    if (const auto connue = reponsesConnues_.constFind(annee); connue != reponsesConnues_.constEnd()) {
        // Answered in an earlier refresh whose save has not run yet.
        stockee = *connue;
        reponses_.insert(annee, stockee);
    } else {
        TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrValeurCA"));
        q.Close();
        q.ParamByName(QStringLiteral("ANNEE")).SetAsInteger(annee);
        q.Open();
        const TField& lue = q.FieldByName(QStringLiteral("VALEUR_CA"));
        stockee = q.IsEmpty() || lue.IsNull() ? -1 : lue.AsInteger();
    }
    if (stockee == 1)
        return true;
    if (stockee != 2)
        return false;
    const bool oui =
        MessageDlgInfoAsk(QStringLiteral("Avez-vous réalisé un chiffre d'affaires supérieur à %1 € en %2 ?")
                              .arg(core::formatFloat(QStringLiteral("### ##0.00"), 0))
                              .arg(annee),
                          QString());
    WReponseCA = oui ? 1 : 0;
    valeur.SetAsInteger(WReponseCA);
    reponses_.insert(annee, WReponseCA);
    reponsesConnues_.insert(annee, WReponseCA);
    return oui;
}

void TProfilCotisations::Appliquer() {
    if (!enAttente_)
        return;
    TMdBaseFactDev& md = *MdBaseFactDev;
    // The rows first: the answer stored for the start year comes after its cached copy.
    for (const char* nom : {"QrPeriodes", "QrContFormPro"})
        if (TSQuery& q = md.Requete(QString::fromLatin1(nom)); q.Active())
            q.ApplyUpdates();
    for (auto it = changements_.cbegin(); it != changements_.cend(); ++it)
        EcrireChangementsTaux(it.key(), it.value());
    for (const auto& etape : etapes_)
        etape();
    for (auto it = reponses_.cbegin(); it != reponses_.cend(); ++it)
        Bdd::MAJ_VALEUR_CA({.ANNEE = it.key(), .VALEUR_CA = it.value()});
}

void TProfilCotisations::Abandonner() {
    etapes_.clear();
    reponses_.clear();
    reponsesConnues_.clear();
    changements_.clear();
    enAttente_ = false;
    if (!MdBaseFactDev)
        return;
    for (const char* nom : {"QrPeriodes", "QrContFormPro"}) {
        TSQuery& q = MdBaseFactDev->Requete(QString::fromLatin1(nom));
        if (!q.Active())
            continue;
        q.Cancel();
        q.CancelUpdates();
    }
}
