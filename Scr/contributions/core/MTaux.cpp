/*
 * Manages the yearly rates: which checks a row gets, which defaults it takes and which changes of
 * rate are written with it. The activity code is first reduced to a group, and the group and the
 * year select the columns to check. A post or a deletion notes its year in ecriture_ beforehand,
 * and EcrireAvecLigne reads that note once the row itself is being written, so the note must be
 * set before the base class applies the change. Loading the defaults gathers its values in a list
 * and copies them into the row at the end, without posting.
 */
#include "contributions/core/MTaux.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "contributions/core/ChangementsTaux.h"
#include "contributions/core/ChiffresAnnuels.h"
#include "contributions/core/TauxDefaut.h"
#include "db/procedures/Cotisations.h"
#include "settings/core/AccesChamps.h"
#include "settings/objects/TEntreprise.h"

#include <stdexcept>

namespace {

// Shared by the zeroing and the copy of a new row, so that both cover the same columns; txDomSix
// serves the same way.
const QStringList& txPeriodesHuit() {
    static const QStringList c{"TX_COT_BIENS_PER1", "TX_COT_BIENS_PER2", "TX_COT_SERV_PER1",
                               "TX_COT_SERV_PER2",  "TX_IMP_BIENS_PER1", "TX_IMP_BIENS_PER2",
                               "TX_IMP_SERV_PER1",  "TX_IMP_SERV_PER2"};
    return c;
}

const QStringList& txDomSix() {
    static const QStringList c{"TAUX_BIENS_1_DOM", "TAUX_BIENS_2_DOM", "TAUX_BIENS_3_DOM",
                               "TAUX_SERV_1_DOM",  "TAUX_SERV_2_DOM",  "TAUX_SERV_3_DOM"};
    return c;
}

// The check groups of a row, each field in its order.
const QStringList kBiens{"BIENS_SEUIL", "BIENS_COTIS", "BIENS_IMPOTS"};
const QStringList kServices{"SERV_SEUIL", "SERV_COTIS", "SERV_IMPOTS"};
const QStringList kExoneration{"NB_EXO"};
const QStringList kServicesCipav{"SERV_SEUIL",       "NB_TRIM_PREM_PER", "TX_COT_SERV_PER1",
                                 "TX_IMP_SERV_PER1", "TX_COT_SERV_PER2", "TX_IMP_SERV_PER2"};
const QStringList kBiens2021{"BIENS_SEUIL", "TAUX_BIENS_1_DOM", "TAUX_BIENS_2_DOM", "TAUX_BIENS_3_DOM",
                             "BIENS_IMPOTS"};
const QStringList kServices2021{"SERV_SEUIL", "TAUX_SERV_1_DOM", "TAUX_SERV_2_DOM", "TAUX_SERV_3_DOM",
                                "SERV_IMPOTS"};

// Holds a pointer to one of the lists above, which live as long as the program, so the groups can
// be returned by value without copying the names.
struct GroupeControle {
    const QStringList* colonnes;
    bool avertir; // the overseas groups after 2020 only warn
};

// The check table: by activity group, for a year up to 2020 and after. After 2020 an overseas
// goods-only row gets the goods 2021 warnings, not an exemption check: the form that changes
// those years has no exemption field, so a required exemption of 0 would refuse the row for good.
// An overseas liberal services-only row after 2020 is saved without any check.
std::vector<GroupeControle> txControles(GroupeActiviteTaux g, int annee) {
    using G = GroupeActiviteTaux;
    // The year 2020 itself still gets the older checks; 2021 is the first year with the other
    // ones.
    const bool apres2020 = annee > 2020;
    const GroupeControle biens{&kBiens, false}, services{&kServices, false}, exo{&kExoneration, false},
        cipav{&kServicesCipav, false}, biens21{&kBiens2021, true}, services21{&kServices2021, true};
    switch (g) {
    case G::BiensMetro:
        return {biens};
    case G::BiensServicesMetro:
        return {biens, services};
    case G::ServicesMetro:
        return {services};
    case G::DomBiens:
    case G::CipavBiens:
        return apres2020 ? std::vector{biens21} : std::vector{exo, biens};
    case G::DomBiensServices:
        return apres2020 ? std::vector{biens21, services21} : std::vector{exo, biens, services};
    case G::DomServices:
        return apres2020 ? std::vector{services21} : std::vector{exo, services};
    case G::CipavBiensServices:
        return apres2020 ? std::vector{biens21, services21} : std::vector{exo, biens, cipav};
    case G::CipavServices:
        // The element type is spelled out here because an empty list gives the compiler nothing to
        // deduce it from.
        return apres2020 ? std::vector<GroupeControle>{} : std::vector{exo, cipav};
    case G::Aucun:
        break;
    }
    return {};
}

// Tells whether the list of defaults holds a value for the column; used to detect missing figures
// before anything is written to the row.
bool txEcrite(const EcrituresLigne& e, const char* colonne) {
    for (const EcritureColonne& c : e)
        if (c.colonne == QLatin1String(colonne))
            return true;
    return false;
}

ProfilCotisations txProfilEntreprise() {
    // Closed and reopened so that the profile is built from a fresh read of the company's row.
    // Without company parameters the activity passed is -1.
    TSQuery& entreprise = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    entreprise.Close();
    entreprise.Open();
    return ProfilCotisationsEntreprise(entreprise, ParamEnt ? ParamEnt->Activite() : -1);
}

} // namespace

// Maps the codes that ProfilActivite builds to a group. For example 22, goods with liberal
// services, gives BiensServicesMetro, and 32, the same with the overseas 10 added, gives
// DomBiensServices. A code in none of the lists, such as -1, gives Aucun, for which txControles
// returns no checks.
GroupeActiviteTaux GroupeActivite(int a) {
    using G = GroupeActiviteTaux;
    if (QList<int>{0, 5, 20, 45, 65}.contains(a))
        return G::BiensMetro;
    if (QList<int>{1, 2, 6, 21, 22, 46, 66}.contains(a))
        return G::BiensServicesMetro;
    if (QList<int>{3, 4, 7, 23, 24, 47, 67}.contains(a))
        return G::ServicesMetro;
    if (QList<int>{10, 30}.contains(a))
        return G::DomBiens;
    if (QList<int>{11, 12, 31, 32}.contains(a))
        return G::DomBiensServices;
    if (QList<int>{13, 14, 33, 34}.contains(a))
        return G::DomServices;
    if (QList<int>{15, 55}.contains(a))
        return G::CipavBiens;
    if (QList<int>{16, 56}.contains(a))
        return G::CipavBiensServices;
    if (QList<int>{17, 57}.contains(a))
        return G::CipavServices;
    return G::Aucun;
}

bool GroupeAvecBiens(GroupeActiviteTaux g) {
    using G = GroupeActiviteTaux;
    return g == G::BiensMetro || g == G::BiensServicesMetro || g == G::DomBiens || g == G::DomBiensServices ||
           g == G::CipavBiens || g == G::CipavBiensServices;
}

bool GroupeAvecServices(GroupeActiviteTaux g) {
    using G = GroupeActiviteTaux;
    return g == G::BiensServicesMetro || g == G::ServicesMetro || g == G::DomBiensServices ||
           g == G::DomServices || g == G::CipavBiensServices || g == G::CipavServices;
}

// The count compares dates with a half-open range: for 2024 it runs from 2000-01-01 plus 24 years,
// included, to 2000-01-01 plus 25 years, excluded, so 31 December 2024 counts and 1 January 2025
// does not. With no column list, every column is written.
TMdTaux::TMdTaux(QObject* parent)
    : TMdTableAnnuelle(parent, "MdTaux",
                       {"QrPeriode", QStringLiteral("SELECT * FROM PERIODES ORDER BY ANNEE DESC"), "PERIODES",
                        "ANNEE", nullptr, nullptr,
                        QStringLiteral("SELECT COUNT(F.DF_NUM) AS NB FROM PERIODES P JOIN FACTDEV F ON "
                                       "F.DF_DATE >= DATEADD(YEAR, P.ANNEE - 2000, DATE '2000-01-01') AND "
                                       "F.DF_DATE < DATEADD(YEAR, P.ANNEE - 1999, DATE '2000-01-01') "
                                       "WHERE P.ANNEE = :ANNEE")}) {
    Qr->CreateField(QStringLiteral("DATE_DOM_4"), TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    // DATE_DOM_4 is the day after DATE_1_DOM, worked out in memory: 31 March gives 1 April. It is
    // cleared when the first date is null or invalid, so that no old value lingers.
    Qr->OnCalcFields = [](TDataSet& ds) {
        const TField& d1 = ds.FieldByName(QStringLiteral("DATE_1_DOM"));
        TField& d4 = ds.FieldByName(QStringLiteral("DATE_DOM_4"));
        if (!d1.IsNull() && d1.AsDateTime().isValid())
            d4.SetAsDateTime(d1.AsDateTime().addDays(1));
        else
            d4.Clear();
    };
    // A deletion does not go through ControlerAvantEnvoi, so the year is noted here, while the row
    // can still be read. The flag true makes EcrireAvecLigne write an empty list of changes for
    // that year.
    Qr->BeforeDelete = [this](TDataSet& ds) {
        ecriture_ = Ecriture{ds.FieldByName(QStringLiteral("ANNEE")).AsInteger(), true};
    };
}

void TMdTaux::LibellesChamps(TDataSet& ds) {
    for (const char* c : {"BIENS_SEUIL", "SERV_SEUIL"})
        ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("### ##0.00 €"));
    for (const char* c : {"TFC_BIENS_COTIS", "TFC_SERV_COTIS"})
        ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("##0.000"));
}

void TMdTaux::NouvelleLigne(TDataSet& ds) {
    EcrireChamp(ds, "ANNEE", 0);
    for (const char* c : {"BIENS_COTIS", "BIENS_IMPOTS", "SERV_SEUIL", "SERV_COTIS", "SERV_IMPOTS",
                          "BIENS_SEUIL", "TX_CONT_FP"})
        EcrireChamp(ds, c, 0.0);
    EcrireChamp(ds, "NB_EXO", 0);
    EcrireChamp(ds, "NB_TRIM_PREM_PER", 0);
    for (const QString& c : txPeriodesHuit())
        ds.FieldByName(c).SetAsFloat(0);
    const auto dom = Bdd::CALCUL_DATE_DOM({});
    const QDateTime dates[] = {dom.DATE_1, dom.DATE_2, dom.DATE_3};
    const char* const colonnesDates[] = {"DATE_1_DOM", "DATE_2_DOM", "DATE_3_DOM"};
    // An invalid date from the procedure is stored as null.
    for (int i = 0; i < 3; ++i)
        EcrireChamp(ds, colonnesDates[i], dates[i].isValid() ? QVariant(dates[i]) : QVariant());
    for (const QString& c : txDomSix())
        ds.FieldByName(c).SetAsFloat(0);
    // ChargerTauxDefaut grants the chamber fees only when this is 1, so a new row left at 2 gets
    // fees of 0.
    EcrireChamp(ds, "VALEUR_CA", 2);
    EcrireChamp(ds, "FORCER_TAUX", QStringLiteral("F"));
    // VALEUR_CA, FORCER_TAUX and the two TFC columns are left out, so a copied row keeps the
    // values a new row starts with, "F" for FORCER_TAUX among them. A rate column added to the
    // table has to be added here to be carried over.
    QStringList copie{"BIENS_COTIS", "BIENS_IMPOTS", "SERV_SEUIL", "SERV_COTIS",      "SERV_IMPOTS",
                      "BIENS_SEUIL", "TX_CONT_FP",   "NB_EXO",     "NB_TRIM_PREM_PER"};
    copie << txPeriodesHuit() << QStringList{"DATE_1_DOM", "DATE_2_DOM", "DATE_3_DOM"} << txDomSix();
    CopierAnneePrecedente(ds, copie);
}

// A required group stops the post at its first missing number. A warning group goes through all
// its columns and lets the post continue, so with several missing numbers the focus ends on the
// last one.
void TMdTaux::Controler(TDataSet& ds, const QStringList& colonnes, bool avertir) {
    for (const QString& c : colonnes) {
        if (!avertir) {
            Requis(ds, c);
            continue;
        }
        // The check stands before the FocusChamp test so that it runs even when no dialog has set
        // the callback.
        if (ErreurChampNumNonRenseigne(ds.FieldByName(c)) && FocusChamp)
            FocusChamp(c);
    }
}

void TMdTaux::ControlerAvantEnvoi(TDataSet& ds) {
    // Forgets the note of an earlier write: if a check below aborts, no year is left over from
    // before.
    ecriture_.reset();
    Requis(ds, QStringLiteral("ANNEE"));
    AnneeNouvelleUnique(
        ds, QStringLiteral("L'année saisie existe déjà, pour modifier le paramétrage d'une année "
                           "existante, cliquer sur le bouton \"Modifier\" de la page précédente"));
    const int annee = ds.FieldByName(QStringLiteral("ANNEE")).AsInteger();
    for (const GroupeControle& g : txControles(GroupeActivite(ParamEnt ? ParamEnt->Activite() : -1), annee))
        Controler(ds, *g.colonnes, g.avertir);
    // Set only once every check has passed. Any text other than "F" counts as forced, an empty one
    // included.
    ecriture_ = Ecriture{annee, TexteChamp(ds, "FORCER_TAUX") != QLatin1String("F")};
}

// Runs in the transaction of the row, so the row and its changes of rate are kept or rolled back
// together. The company's profile is read at this moment, not when the row was edited.
void TMdTaux::EcrireAvecLigne() {
    if (!ecriture_)
        return;
    const Ecriture e = *ecriture_;
    if (e.sansChangement) {
        EcrireChangementsTaux(e.annee, {});
        return;
    }
    const ProfilCotisations profil = txProfilEntreprise();
    EcrireChangementsTaux(
        e.annee, ChangementsTauxAnnee(profil.activite, e.annee, profil.cipavPrinc == QLatin1String("T")));
}

void TMdTaux::ChargerTauxDefaut() {
    try {
        Qr->Edit();
        const int annee = AnneeCourante();
        const ProfilCotisations profil = txProfilEntreprise();
        const auto plafonds = PlafondsCADefaut(annee);
        const ProfilTaux* p = ProfilTauxDe(profil.activite);
        // The exceptions thrown in this block do not show their own text: the last handler turns
        // them into one message and a silent abort.
        if (!plafonds || !p)
            throw std::runtime_error("pas de chiffres pour l'année");
        const auto dom = Bdd::CALCUL_DATE_DOM({});
        EcrituresLigne e = TauxDefautPeriode(profil.activite, annee, profil.cipavPrinc == QLatin1String("T"),
                                             {dom.DATE_1, dom.DATE_2, dom.DATE_3});
        // All four base rates must be present, since a partial list would leave old rates in the
        // row beside new ones.
        for (const char* c : {"BIENS_COTIS", "BIENS_IMPOTS", "SERV_COTIS", "SERV_IMPOTS"})
            if (!txEcrite(e, c))
                throw std::runtime_error("pas de taux pour l'année");
        // After 2020 an overseas profile also needs its own rates; the first goods column stands
        // as the sign that they were found.
        if (p->outreMer && annee > 2020 && !txEcrite(e, "TAUX_BIENS_1_DOM"))
            throw std::runtime_error("pas de taux d'outre-mer pour l'année");
        e.push_back({QStringLiteral("BIENS_SEUIL"), plafonds->biens});
        e.push_back({QStringLiteral("SERV_SEUIL"), plafonds->services});
        // When the year has no training rate, nothing is added to the list here and the other
        // defaults are still loaded.
        if (const auto formation = TauxFormationAnnee(annee, profil))
            e.push_back({QStringLiteral("TX_CONT_FP"), *formation});
        // The chamber fees as the profile refresh decides them: due from 2015 when the year's
        // turnover answer says so.
        const TauxFraisChambre frais = FraisChambreDefaut(profil);
        const bool dus = frais.regle != TauxFraisChambre::Regle::Aucune &&
                         annee >= kPremiereAnneeFraisChambre &&
                         Qr->FieldByName(QStringLiteral("VALEUR_CA")).AsInteger() == 1;
        // The 0 is written explicitly, so fees left in the row from an earlier load are removed
        // when they are no longer due.
        e.push_back({QStringLiteral("TFC_BIENS_COTIS"), dus ? frais.biens : 0.0});
        e.push_back({QStringLiteral("TFC_SERV_COTIS"), dus ? frais.services : 0.0});
        // The first write to the fields: each test that can refuse the year has passed by now.
        for (const EcritureColonne& c : e)
            Qr->FieldByName(c.colonne).SetValue(c.valeur);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite lors du re-calcul des taux"));
        throw EAbort();
    }
}
