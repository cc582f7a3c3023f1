#include "contracts/core/EditionContrat.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MontantsDocument.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Field.h"
#include "platform/os/Clock.h"
#include "sales/core/ClientDocument.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/LigneDocument.h"
#include "sales/core/NumeroDocument.h"
#include "sales/core/TransactionPrincipale.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDateTime>
#include <QHash>
#include <QVariantMap>
#include <algorithm>

namespace edition_contrat {

QString tx(const char* t) {
    return QString::fromUtf8(t);
}
QString ecTf(bool b) {
    return b ? tx("T") : tx("F");
}
QVariant ecDate(const QDate& d) {
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}
QVariant ecTexte(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

bool ecActiviteDans(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
const std::initializer_list<int> kEcBiens{0, 5, 10, 15, 20, 30, 45, 55, 65};
const std::initializer_list<int> kEcServices{3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67};

Controle ecRequis(const QString& libelle, const QString& controle) {
    return Refus(tx("Le champ \"<B>") + libelle + tx("</B>\" est obligatoire"), {}, controle);
}

// The numbering of an intervention's stored dates by the billing of its line.
void ecEcrireIntervention(const QString& num, const LigneContratEdition& l, int position,
                          const InterventionContrat& i, const QString& client) {
    QDate debut, fin;
    QString mens;
    if (l.spTypeFact == QLatin1String("M")) {
        debut = i.debut;
        fin = i.fin;
        mens = tx("T");
    } else if (l.spTypeFact == QLatin1String("D")) {
        debut = fin = i.fin;
        mens = tx("F");
    }
    ExecuterParametree(
        tx("INSERT INTO INTERVENTIONS (ART_CODE, CLI_CODE, DF_NUM, DF_TYPE, DF_LIG, INT_CODE, "
           "DATE_PRESTA_DEBUT, DATE_PRESTA, SP_FACTURATION_MENS, UNIT_J_H, INT_DUREE) VALUES (:A, :C, "
           ":N, 'CO', :L, :I, :D, :F, :M, :U, :Q)"),
        {{tx("A"), l.artCode},
         {tx("C"), ecTexte(client)},
         {tx("N"), num},
         {tx("L"), position},
         {tx("I"), i.intCode},
         {tx("D"), ecDate(debut)},
         {tx("F"), ecDate(fin)},
         {tx("M"), ecTexte(mens)},
         {tx("U"), i.unite},
         // A detailed line's interventions keep their own durations; a monthly one's is the line's.
         {tx("Q"), l.spTypeFact == QLatin1String("M") ? l.qte : i.duree}});
}

// A line as LIGNE_CO (or DEVIS_EN_CONTRAT_2) gives it; sapApi and descSap name the columns of the
// article's immediate-advance and description flags.
LigneContratEdition ecLireLigne(TSQuery& l, const char* sapApi, const char* descSap, const char* rang) {
    auto ls = [&l](const char* f) { return l.FieldByName(QLatin1String(f)).AsString(); };
    auto lf = [&l](const char* f) { return l.FieldByName(QLatin1String(f)).AsFloat(); };
    LigneContratEdition x;
    x.lig = l.FieldByName(QLatin1String(rang)).AsInteger();
    x.artCode = ls("ART_CODE");
    x.libCourt = ls("ART_LIBCOURT");
    x.designation = ls("ART_DESIGNATION");
    x.designationTxt = ls("ART_DESIGNATION_TXT");
    x.typeArt = ls("TYPE_ART");
    x.unite = ls("UNITE");
    x.lienWeb = ls("ART_LIEN_WEB");
    x.codeEp = ls("CODE_EP");
    x.codeNature = ls("CODE_NATURE");
    x.codeActivite = ls("CODE_ACTIVITE");
    x.tarId = l.FieldByName(tx("TAR_ID")).AsInteger();
    x.qte = lf("ART_QTE");
    x.pu = lf("ART_PU");
    x.remise = lf("DF_REMISE");
    x.mntEp = lf("MNT_EP");
    x.typeRemise = ls("DF_TYPE_REMISE").isEmpty() ? tx("A") : ls("DF_TYPE_REMISE");
    x.servPers = ls("SERV_PERS") == QLatin1String("T");
    x.gratuit = ls("MNT_A_ZERO") == QLatin1String("T");
    x.spTypeFact = ls("SP_TYPE_FACT").isEmpty() ? tx("D") : ls("SP_TYPE_FACT");
    x.sapApiTiers = ls(sapApi) == QLatin1String("T");
    x.descriptionSap = ls(descSap) == QLatin1String("T");
    return x;
}

// The client snapshot, reference, discount and comment a contract shares with a quote or order.
void ecLireClient(TSQuery& q, EnteteContrat& e) {
    auto s = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString(); };
    e.ref = s("DF_REF");
    e.cliCode = s("CLI_CODE");
    e.cliRaisoc = s("CLI_RAISOC");
    e.codCiv = s("COD_CIV");
    e.adr1 = s("CLI_ADR1");
    e.adr2 = s("CLI_ADR2");
    e.lieuDit = s("CLI_LIEU_DIT");
    e.bp = s("CLI_BP");
    e.cp = s("CLI_CP");
    e.ville = s("CLI_VILLE");
    e.pays = s("CLI_PAYS");
    e.adrFact = q.FieldByName(tx("CLI_ADR_FACT")).AsInteger() != 0 ? 1 : 0;
    e.adr1Fact = s("CLI_ADR1_FACT");
    e.adr2Fact = s("CLI_ADR2_FACT");
    e.lieuDitFact = s("CLI_LIEU_DIT_FACT");
    e.bpFact = s("CLI_BP_FACT");
    e.cpFact = s("CLI_CP_FACT");
    e.villeFact = s("CLI_VILLE_FACT");
    e.paysFact = s("CLI_PAYS_FACT");
    e.com = s("DF_COM");
    e.typePaiement = s("DF_TYPE_PAIEMENT");
    e.texteLibre = s("DF_TEXTE_LIBRE");
    e.entite = s("ENTITE_RAISOC");
    e.intCode = s("INT_CODE");
    e.typeRemise = s("DF_TYPE_REMISE").isEmpty() ? tx("A") : s("DF_TYPE_REMISE");
    e.civilite = q.FieldByName(tx("CIVILITE")).AsInteger();
    e.remise = q.FieldByName(tx("DF_REMISE")).AsFloat();
}

// The interventions the open query in gives, into the line.
InterventionContrat ecLireIntervention(const TSQuery& in) {
    InterventionContrat i;
    i.intCode = in.FieldByName(tx("INT_CODE")).AsString();
    if (!in.FieldByName(tx("DATE_PRESTA_DEBUT")).IsNull())
        i.debut = in.FieldByName(tx("DATE_PRESTA_DEBUT")).AsDate();
    if (!in.FieldByName(tx("DATE_PRESTA")).IsNull())
        i.fin = in.FieldByName(tx("DATE_PRESTA")).AsDate();
    i.unite = in.FieldByName(tx("UNIT_J_H")).AsInteger();
    i.duree = in.FieldByName(tx("INT_DUREE")).AsFloat();
    i.mensuelle = in.FieldByName(tx("SP_FACTURATION_MENS")).AsString() == QLatin1String("T");
    return i;
}

void ecLireInterventions(TSQuery& in, LigneContratEdition& x) {
    in.Open();
    for (in.First(); !in.Eof(); in.Next())
        x.interventions.push_back(ecLireIntervention(in));
}

} // namespace edition_contrat
using namespace edition_contrat;

QString MessageRemiseNegative(double remise, double brut, bool gras) {
    return tx("En appliquant une remise d'un montant de ") + core::formatFloat(tx("### ##0.00"), remise) +
           tx("€ pour un montant brut H.T. de ") + core::formatFloat(tx("### ##0.00"), brut) +
           tx("€, le montant de la ligne de facture serait négatif. ") +
           (gras ? tx("<B>Opération impossible</B>") : tx("Opération impossible"));
}

double LigneContratEdition::brut() const {
    return MontantLigneBrut(pu, qte);
}

double LigneContratEdition::net() const {
    return MontantLigneNet(pu, qte, typeRemise, remise);
}

// ---------------------------------------------------------------------------------------------

TContratEdition TContratEdition::Nouveau(const QString& entite) {
    TContratEdition c;
    c.entete.date = Clock::today();
    const QString societe = ParamEnt ? ParamEnt->EntRaisoc() : QString();
    c.entete.entite =
        entite.isEmpty() || entite == QLatin1String("TOUTES") || !(ParamGene && ParamGene->MultiEntites())
            ? societe
            : entite;
    c.entete.intCode = ValeurParametree(tx("SELECT FIRST 1 SP_INTERVENANT FROM SERV_PERS"), {}).toString();
    c.options.remFdd = ParamGene && ParamGene->RemFdd();
    c.options.remFdp = ParamGene && ParamGene->RemFdp();
    return c;
}

TContratEdition TContratEdition::Charger(const QString& numero) {
    TContratEdition c;
    TSQuery q;
    q.SetSQL(tx("SELECT * FROM CONTRATS WHERE DF_NUM_CO = :N"));
    q.ParamByName(tx("N")).SetAsString(numero);
    q.Open();
    if (q.IsEmpty())
        throw EDatabaseError(tx("Le contrat ") + numero + tx(" n'existe plus"));
    auto s = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString(); };
    auto d = [&q](const char* f) {
        TField& c = q.FieldByName(QLatin1String(f));
        return c.IsNull() ? QDate() : c.AsDate();
    };
    EnteteContrat& e = c.entete;
    e.num = s("DF_NUM_CO");
    ecLireClient(q, e);
    e.typeContrat = s("TYPE_CONTRAT");
    e.periodicite = s("PERIODICITE_CONTRAT");
    e.periodiciteFact = s("PERIODICITE_FACTURATION");
    e.date = d("DF_DATE");
    e.debut = d("DATE_DEBUT_CONTRAT");
    e.fin = d("DATE_FIN_CONTRAT");
    e.acompte = q.FieldByName(tx("DF_ACOMPTE")).AsFloat();
    e.valide = s("DF_VALIDE") == QLatin1String("T");
    e.clos = s("DF_CLOS") == QLatin1String("T");

    TSQuery l;
    l.SetSQL(
        tx("SELECT L.*, COALESCE(A.SAP_API_TIERS, 'F') AS SAP_API, COALESCE(A.SP_DESCRIPTION_SAP, 'F') AS "
           "DESC_SAP FROM LIGNE_CO L LEFT JOIN ARTICLES A ON A.ART_CODE = L.ART_CODE WHERE L.DF_NUM_CO = :N "
           "ORDER BY L.DF_NB_LIG, L.DF_LIG"));
    l.ParamByName(tx("N")).SetAsString(numero);
    l.Open();
    QHash<int, std::size_t> parLigne; // DF_LIG → the line
    for (l.First(); !l.Eof(); l.Next()) {
        c.lignes.push_back(ecLireLigne(l, "SAP_API", "DESC_SAP", "DF_LIG"));
        parLigne.insert(c.lignes.back().lig, c.lignes.size() - 1);
    }
    // The interventions of the whole contract in one reading, each given to the line of its
    // DF_LIG and article.
    TSQuery in;
    in.SetSQL(tx("SELECT * FROM INTERVENTIONS WHERE DF_NUM = :N AND DF_TYPE = 'CO' ORDER BY ID"));
    in.ParamByName(tx("N")).SetAsString(numero);
    in.Open();
    for (in.First(); !in.Eof(); in.Next()) {
        const auto ligne = parLigne.constFind(in.FieldByName(tx("DF_LIG")).AsInteger());
        if (ligne == parLigne.constEnd() || in.FieldByName(tx("DF_LIG")).IsNull())
            continue;
        LigneContratEdition& x = c.lignes[*ligne];
        if (in.FieldByName(tx("ART_CODE")).AsString() == x.artCode)
            x.interventions.push_back(ecLireIntervention(in));
    }
    TSQuery o;
    o.SetSQL(tx("SELECT * FROM FACTOPT WHERE DF_NUM = :N AND DF_TYPE = 'CO'"));
    o.ParamByName(tx("N")).SetAsString(numero);
    o.Open();
    c.optionsExistent = !o.IsEmpty();
    if (c.optionsExistent) {
        c.options.fraisPort = o.FieldByName(tx("DF_FRAIS_PORT")).AsFloat();
        c.options.fraisDossier = o.FieldByName(tx("DF_FRAIS_DOSSIER")).AsFloat();
        c.options.escompte = o.FieldByName(tx("DF_ESCOMPTE")).AsFloat();
        c.options.remFdp = o.FieldByName(tx("REM_FDP")).AsString() == QLatin1String("T");
        c.options.remFdd = o.FieldByName(tx("REM_FDD")).AsString() == QLatin1String("T");
    } else {
        c.options.remFdd = ParamGene && ParamGene->RemFdd();
        c.options.remFdp = ParamGene && ParamGene->RemFdp();
    }
    return c;
}

// ---------------------------------------------------------------------------------------------

double TContratEdition::TotalLignes() const {
    double s = 0;
    for (const LigneContratEdition& l : lignes)
        s += l.net();
    return SommeMontants(s);
}

double TContratEdition::TotalEcoPart() const {
    double s = 0;
    for (const LigneContratEdition& l : lignes)
        s += l.mntEp;
    return SommeMontants(s);
}

namespace edition_contrat {
OptionsMontants ecMontants(const OptionsContrat& o) {
    OptionsMontants m;
    m.fraisPort = o.fraisPort;
    m.fraisDossier = o.fraisDossier;
    m.escompte = o.escompte;
    m.remiseFraisPort = o.remFdp;
    m.remiseFraisDossier = o.remFdd;
    return m;
}
} // namespace edition_contrat
using namespace edition_contrat;

double TContratEdition::MontantFrais() const {
    return arrondi(
        options.fraisPort + options.fraisDossier - MontantEscompte(TotalLignes(), options.escompte), 2);
}

double TContratEdition::MontantRemise() const {
    return MontantRemiseGlobale(TotalLignes(), LireTypeRemise(entete.typeRemise), entete.remise,
                                ecMontants(options));
}

double TContratEdition::MontantNet() const {
    EntreesMontants e;
    e.totalLignes = TotalLignes();
    e.options = ecMontants(options);
    e.typeRemise = LireTypeRemise(entete.typeRemise);
    e.remise = entete.remise;
    return CalculerMontants(e).net;
}

// ---------------------------------------------------------------------------------------------

LigneContratEdition TContratEdition::NouvelleLigne() const {
    LigneContratEdition l;
    int max = 0;
    for (const LigneContratEdition& x : lignes)
        max = std::max(max, x.lig);
    l.lig = max + 1;
    l.spTypeFact = ParamEnt && ParamEnt->SpFacturationMens() ? tx("M") : tx("D");
    const int activite = ParamEnt ? ParamEnt->Activite() : -1;
    if (ecActiviteDans(activite, kEcBiens))
        l.typeArt = tx("Biens");
    else if (ecActiviteDans(activite, kEcServices))
        l.typeArt = tx("Services");
    return l;
}

Controle TContratEdition::ControleLigne(const LigneContratEdition& l) {
    if (!Vierge(l.artCode) &&
        !ValeurParametree(tx("SELECT ART_CODE FROM ARTICLES WHERE ART_CODE = :A"), {{tx("A"), l.artCode}})
             .isValid())
        return Refus(tx("Cet Article n'existe pas"), {}, ChampsContrat::ArtCode);
    if (Vierge(l.typeArt))
        return Refus(tx("Le champ <B>\"type article\"</B> est obligatoire"), {}, ChampsContrat::TypeArt);
    if (l.designation.isEmpty() && l.designationTxt.isEmpty())
        return Refus(tx("Le champ <B>\"Désignation\"</B> est obligatoire"), {}, ChampsContrat::Designation);
    if (l.qte == 0)
        return ecRequis(tx("Quantité"), ChampsContrat::Quantite);
    if (!l.gratuit && l.pu == 0)
        return ecRequis(tx("Prix unitaire"), ChampsContrat::Prix);
    if (l.typeRemise == QLatin1String("M") && l.remise > l.qte * l.pu)
        return Refus(MessageRemiseNegative(l.remise, l.qte * l.pu, true), {}, ChampsContrat::Remise);
    // A quantity may be negative on a goods line only (a return, a credit): never on a personal
    // service, and never a price.
    if (l.pu < 0 || (l.qte < 0 && l.servPers))
        return Refus(tx("La quantité et le prix unitaire d'une prestation ne peuvent être négatifs, veuillez "
                        "vérifier votre saisie"),
                     {}, l.pu < 0 ? ChampsContrat::Prix : ChampsContrat::Quantite);
    return std::nullopt;
}

Controle TContratEdition::ControleSaisieLigne(const LigneContratEdition& l) {
    if (l.servPers) {
        const QString unite = l.unite.toUpper();
        if (unite != QLatin1String("HR") && unite != QLatin1String("FORFAIT"))
            return Refus(tx("Vous devez renseigner l'unité de la prestation"), {}, ChampsContrat::UniteSP);
        if (l.spTypeFact == QLatin1String("M")) {
            const InterventionContrat i =
                l.interventions.empty() ? InterventionContrat{} : l.interventions.front();
            if (Vierge(i.intCode))
                return Refus(tx("Vous devez renseigner l'intervenant de la prestation"), {},
                             ChampsContrat::Intervenant);
            if (!i.debut.isValid())
                return Refus(
                    tx("La date de début de prestations est obligatoire, veuillez vérifier votre saisie"), {},
                    ChampsContrat::DebutPeriode);
            if (!i.fin.isValid())
                return Refus(
                    tx("La date de fin de prestations est obligatoire, veuillez vérifier votre saisie"), {},
                    ChampsContrat::FinPeriode);
            if (i.fin < i.debut)
                return Refus(tx("La date de début de prestation ne peut être supérieure à la date de fin de "
                                "prestation"),
                             {}, ChampsContrat::DebutPeriode);
            if (i.fin == i.debut)
                return Refus(
                    tx("La date de début de prestation ne peut être égale à la date de fin de prestation"),
                    {}, ChampsContrat::DebutPeriode);
        } else {
            double somme = 0;
            bool sansIntervenant = false, sansDate = false;
            for (const InterventionContrat& i : l.interventions) {
                somme += i.duree;
                sansIntervenant = sansIntervenant || Vierge(i.intCode);
                sansDate = sansDate || !i.fin.isValid();
            }
            if (sansIntervenant)
                return Refus(tx("La saisie d'un intervenant est obligatoire pour toutes les interventions"));
            if (sansDate)
                return Refus(
                    tx("La saisie d'une date de prestation est obligatoire pour toutes les interventions"));
            if (arrondi(somme, 3) != arrondi(l.qte, 3))
                return Refus(
                    tx("La quantité saisie dans le détail des interventions est différente de la quantité "
                       "saisie pour l'article, Veuillez vérifier votre saisie"));
        }
        if (l.sapApiTiers && Vierge(l.codeNature))
            return Refus(tx("Vous devez sélectionner un code nature de prestation"), {},
                         ChampsContrat::CodeNature);
    }
    return ControleLigne(l);
}

void TContratEdition::PoserLigne(const LigneContratEdition& l, std::optional<int> index) {
    if (index && *index >= 0 && *index < int(lignes.size()))
        lignes[std::size_t(*index)] = l;
    else
        lignes.push_back(l);
}

void TContratEdition::SupprimerLigne(int index) {
    if (index >= 0 && index < int(lignes.size()))
        lignes.erase(lignes.begin() + index);
}

bool TContratEdition::MonterLigne(int index) {
    if (index <= 0 || index >= int(lignes.size()))
        return false;
    std::swap(lignes[std::size_t(index)], lignes[std::size_t(index - 1)]);
    return true;
}

bool TContratEdition::DescendreLigne(int index) {
    if (index < 0 || index + 1 >= int(lignes.size()))
        return false;
    std::swap(lignes[std::size_t(index)], lignes[std::size_t(index + 1)]);
    return true;
}

// ---------------------------------------------------------------------------------------------

namespace edition_contrat {
double ecPrix(double prix) {
    return arrondi(prix, ParamGene && ParamGene->Get3Dec() ? 3 : 2);
}
} // namespace edition_contrat

Controle TContratEdition::AppliquerArticle(LigneContratEdition& l, const QString& code) const {
    if (Vierge(code))
        return std::nullopt;
    TSQuery a;
    a.SetSQL(
        tx("SELECT A.ART_DESIGNATION, A.ART_LIBCOURT, A.UNITE, A.SAP_CODE_NATURE, A.SAP_CODE_ACTIVITE, "
           "A.TYPE_ART, "
           "A.ART_LIEN_WEB, A.SERV_PERS, A.SAP_API_TIERS, A.UNIT_J_H, A.SP_DESCRIPTION_SAP, A.INT_CODE, "
           "A.ECO_PART, COALESCE(E.MONTANT, 0) AS MNT_ECO FROM ARTICLES A LEFT JOIN ECO_PART E ON E.CODE = "
           "A.ECO_PART WHERE A.ART_CODE = :A"));
    a.ParamByName(tx("A")).SetAsString(code);
    a.Open();
    if (a.IsEmpty())
        return Refus(tx("Cette référence n'existe dans la liste des articles/prestations"), {},
                     ChampsContrat::ArtCode);
    auto s = [&a](const char* f) { return a.FieldByName(QLatin1String(f)).AsString(); };
    l.artCode = code;
    l.designation = l.designationTxt = s("ART_DESIGNATION");
    // the article's kind (goods or services) fills "Type *", which the activity leaves to choose
    if (!Vierge(s("TYPE_ART")))
        l.typeArt = s("TYPE_ART");
    l.codeEp = s("ECO_PART");
    l.mntEp = arrondi(l.qte * a.FieldByName(tx("MNT_ECO")).AsFloat(), 2);
    TSQuery t;
    t.SetSQL(tx(
        "SELECT ART_TAR_ID, ART_PRIX_BRUT, APPLIQUER_FORFAIT, ART_PRIX_FORFAIT, MNT_A_ZERO, ART_TAR_DEFAUT "
        "FROM ART_TARIF WHERE ART_CODE = :A ORDER BY ART_TAR_ID"));
    t.ParamByName(tx("A")).SetAsString(code);
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
        ++n;
    auto prendre = [&] {
        l.tarId = t.FieldByName(tx("ART_TAR_ID")).AsInteger();
        l.pu = ecPrix(t.FieldByName(tx("ART_PRIX_BRUT")).AsFloat());
        l.appliquerForfait = t.FieldByName(tx("APPLIQUER_FORFAIT")).AsString() == QLatin1String("T");
        l.prixForfait = t.FieldByName(tx("ART_PRIX_FORFAIT")).AsFloat();
    };
    bool gratuit = false;
    t.First();
    if (n == 1) {
        prendre();
        gratuit = t.FieldByName(tx("MNT_A_ZERO")).AsString() == QLatin1String("T");
    } else if (n >= 2) {
        // The default tariff gives the price; the article's unit, short label and services
        // still follow, as for an article of one tariff.
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(tx("ART_TAR_DEFAUT")).AsString() == QLatin1String("T")) {
                prendre();
                gratuit = t.FieldByName(tx("MNT_A_ZERO")).AsString() == QLatin1String("T");
                break;
            }
    }
    l.unite = s("UNITE");
    l.libCourt = s("ART_LIBCOURT");
    l.codeNature = s("SAP_CODE_NATURE");
    l.codeActivite = s("SAP_CODE_ACTIVITE");
    l.gratuit = gratuit;
    if (gratuit) {
        l.pu = 0;
        l.typeRemise = tx("A");
        l.remise = 0;
    }
    l.lienWeb = s("ART_LIEN_WEB");
    l.servPers = s("SERV_PERS") == QLatin1String("T");
    l.interventions.clear();
    if (!l.servPers) {
        l.codeNature.clear();
        l.codeActivite.clear();
        l.sapApiTiers = l.descriptionSap = false;
        return std::nullopt;
    }
    const int unite = a.FieldByName(tx("UNIT_J_H")).AsInteger();
    l.sapApiTiers = s("SAP_API_TIERS") == QLatin1String("T");
    l.unite = unite == 2 ? tx("FORFAIT") : tx("HR");
    l.spTypeFact = ParamEnt && ParamEnt->SpFacturationMens() ? tx("M") : tx("D");
    l.descriptionSap = s("SP_DESCRIPTION_SAP") == QLatin1String("T");
    InterventionContrat i;
    i.intCode = s("INT_CODE");
    i.unite = unite;
    i.duree = l.qte;
    i.mensuelle = l.spTypeFact == QLatin1String("M");
    if (!i.mensuelle)
        i.debut = i.fin = entete.date;
    l.interventions.push_back(i);
    return std::nullopt;
}

void TContratEdition::AppliquerQuantite(LigneContratEdition& l) {
    if (!Vierge(l.artCode)) {
        const QVariant eco =
            ValeurParametree(tx("SELECT COALESCE(E.MONTANT, 0) FROM ARTICLES A LEFT JOIN ECO_PART E ON "
                                "E.CODE = A.ECO_PART WHERE A.ART_CODE = :A"),
                             {{tx("A"), l.artCode}});
        if (eco.isValid())
            l.mntEp = arrondi(l.qte * eco.toDouble(), 2);
    }
    if (l.servPers && l.spTypeFact == QLatin1String("M"))
        for (InterventionContrat& i : l.interventions)
            i.duree = l.qte;
}

void TContratEdition::AppliquerTarif(LigneContratEdition& l, int tarId) {
    TSQuery t;
    t.SetSQL(
        tx("SELECT ART_PRIX_BRUT, APPLIQUER_FORFAIT, ART_PRIX_FORFAIT FROM ART_TARIF WHERE ART_CODE = :A AND "
           "ART_TAR_ID = :T"));
    t.ParamByName(tx("A")).SetAsString(l.artCode);
    t.ParamByName(tx("T")).SetAsInteger(tarId);
    t.Open();
    if (t.IsEmpty())
        return;
    l.tarId = tarId;
    l.pu = ecPrix(t.FieldByName(tx("ART_PRIX_BRUT")).AsFloat());
    l.appliquerForfait = t.FieldByName(tx("APPLIQUER_FORFAIT")).AsString() == QLatin1String("T");
    l.prixForfait = t.FieldByName(tx("ART_PRIX_FORFAIT")).AsFloat();
}

bool TContratEdition::TarifMinimumAProposer(const LigneContratEdition& l) {
    return l.appliquerForfait && l.prixForfait > l.brut();
}

void TContratEdition::AppliquerChoixTarif(LigneContratEdition& l, int choix) {
    // A quantity of 0 cannot share the minimum: the flat rate applies.
    if (choix == 0 && l.qte == 0)
        choix = 1;
    if (choix == 0) {
        l.pu = l.prixForfait / l.qte;
    } else if (choix == 1) {
        l.qte = 1;
        l.pu = l.prixForfait;
    } else {
        return;
    }
    l.unite = tx("FORFAIT");
}

// ---------------------------------------------------------------------------------------------

void TContratEdition::ChoisirTypeContrat(const QString& type) {
    entete.typeContrat = type;
    TSQuery q;
    q.SetSQL(tx("SELECT PERIODICITE, PERIODICITE_FACTURATION FROM TYPE_CONTRATS WHERE TYPE_CONTRAT = :T"));
    q.ParamByName(tx("T")).SetAsString(type);
    q.Open();
    if (q.IsEmpty())
        return;
    entete.periodicite = q.FieldByName(tx("PERIODICITE")).AsString();
    entete.periodiciteFact = q.FieldByName(tx("PERIODICITE_FACTURATION")).AsString();
}

void TContratEdition::ChoisirTypeRemise(const QString& type) {
    entete.typeRemise = type;
    entete.remise = 0;
}

bool TContratEdition::AppliquerClient(const QString& code, double* remiseClient) {
    TSQuery q;
    q.SetSQL(tx(
        "SELECT C.COD_CIV, C.CIVILITE, C.CLI_RAISOC, C.CLI_REMISE, F.CLI_ADR1_FACT, F.CLI_ADR2_FACT, "
        "F.CLI_LIEU_DIT_FACT, F.CLI_BP_FACT, F.CLI_CP_FACT, F.CLI_VILLE_FACT, F.CLI_PAYS_FACT FROM CLIENT C "
        "LEFT JOIN CLI_ADR_FACT F ON F.CLI_CODE = C.CLI_CODE WHERE C.CLI_CODE = :C"));
    q.ParamByName(tx("C")).SetAsString(code);
    q.Open();
    if (q.IsEmpty())
        return false;
    auto s = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString(); };
    entete.cliCode = code;
    entete.codCiv = s("COD_CIV");
    entete.civilite = entete.codCiv == QLatin1String("PP") ? q.FieldByName(tx("CIVILITE")).AsInteger() : 0;
    entete.cliRaisoc = s("CLI_RAISOC");
    entete.adr1 = s("CLI_ADR1_FACT");
    entete.adr2 = s("CLI_ADR2_FACT");
    entete.lieuDit = s("CLI_LIEU_DIT_FACT");
    entete.bp = s("CLI_BP_FACT");
    entete.cp = s("CLI_CP_FACT");
    entete.ville = s("CLI_VILLE_FACT");
    entete.pays = s("CLI_PAYS_FACT");
    // A client of the file brings no billing address of its own: the contract's is its main one.
    entete.adrFact = 0;
    for (QString* f : {&entete.adr1Fact, &entete.adr2Fact, &entete.lieuDitFact, &entete.bpFact,
                       &entete.cpFact, &entete.villeFact, &entete.paysFact})
        f->clear();
    entete.typeRemise = tx("A");
    entete.remise = 0;
    if (remiseClient)
        *remiseClient = q.FieldByName(tx("CLI_REMISE")).AsFloat();
    return true;
}

// ---------------------------------------------------------------------------------------------

Controle TContratEdition::ControleEnregistrement() const {
    const EnteteContrat& e = entete;
    if (Vierge(e.codCiv))
        return Refus(tx("Vous devez sélectionner ou saisir les coordonnées de votre client"), {},
                     ChampsContrat::Client);
    if (!e.debut.isValid())
        return Refus(tx("La date du début de contrat est obligatoire"), {}, ChampsContrat::DateDebut);
    if (e.fin.isValid() && e.fin < e.debut)
        return Refus(
            tx("La date de fin de contrat est antérieure à la date de début de contrat, veuillez vérifier "
               "votre saisie"),
            {}, ChampsContrat::DateDebut);
    if (Vierge(e.typeContrat))
        return Refus(tx("Le type du contrat est obligatoire"), {}, ChampsContrat::Type);
    if (Vierge(e.periodicite))
        return Refus(tx("La périodicité du contrat est obligatoire"), {}, ChampsContrat::Periodicite);
    if (Vierge(e.periodiciteFact))
        return Refus(tx("La périodicité de facturation du contrat est obligatoire"), {},
                     ChampsContrat::PeriodiciteFact);
    if (e.periodiciteFact.toInt() > e.periodicite.toInt())
        return Refus(
            tx("La périodicité de facturation doit être inférieure à la périodicité du contrat. Veuillez "
               "vérifier votre saisie"),
            {}, ChampsContrat::PeriodiciteFact);
    for (const LigneContratEdition& l : lignes) {
        if (!l.servPers)
            continue;
        if (l.interventions.empty())
            return Refus(tx("Vous devez saisir un intervenant pour la prestation avec le code article : ") +
                             l.artCode,
                         {}, ChampsContrat::Lignes);
        for (const InterventionContrat& i : l.interventions) {
            if (Vierge(i.intCode))
                return Refus(
                    tx("La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie"), {},
                    ChampsContrat::Lignes);
            if (l.spTypeFact == QLatin1String("M")) {
                if (!i.debut.isValid())
                    return Refus(
                        tx("La date de début de période est obligatoire, veuillez vérifier votre saisie"), {},
                        ChampsContrat::Lignes);
                if (!i.fin.isValid())
                    return Refus(
                        tx("La date de fin de période est obligatoire, veuillez vérifier votre saisie"), {},
                        ChampsContrat::Lignes);
                if (i.fin < i.debut)
                    return Refus(
                        tx("La date de début de prestation ne peut être supérieure à la date de fin de "
                           "prestation"),
                        {}, ChampsContrat::Lignes);
                if (i.fin == i.debut)
                    return Refus(tx("La date de début de prestation ne peut être égale à la date de fin de "
                                    "prestation"),
                                 {}, ChampsContrat::Lignes);
            } else if (l.spTypeFact == QLatin1String("D") && !i.fin.isValid()) {
                return Refus(tx("La date de prestation est obligatoire, veuillez vérifier votre saisie"), {},
                             ChampsContrat::Lignes);
            }
            if (l.qte > 0 && i.duree == 0)
                return Refus(tx("La durée de l'intervention est obligatoire, veuillez vérifier votre saisie"),
                             {}, ChampsContrat::Lignes);
        }
    }
    if (ParamGene && ParamGene->SaisieReference() && Vierge(e.ref))
        return ecRequis(tx("Référence"), ChampsContrat::Reference);
    if (lignes.empty())
        return Refus(tx("Vous devez renseigner au moins une ligne sur le contrat"), {},
                     ChampsContrat::Lignes);
    for (const LigneContratEdition& l : lignes)
        if (Controle c = ControleLigne(l))
            return Refus(c->messages, {}, ChampsContrat::Lignes);
    return std::nullopt;
}

bool TContratEdition::Enregistrer(const DialoguesContrat& dialogues) {
    const bool nouveauNumero = entete.num == kNumTemporaire;
    NumeroNouveau numero{tx("CO"), entete.date.isValid() ? entete.date : Clock::today(), QString()};
    if (nouveauNumero) {
        const auto n = DemanderNumero(dialogues.SaisieNumFact, tx("CO"), numero.date);
        if (!n)
            return false;
        numero = *n;
    }
    const bool clientExiste =
        !Vierge(entete.cliCode) &&
        ValeurParametree(tx("SELECT CLI_CODE FROM CLIENT WHERE CLI_CODE = :C"), {{tx("C"), entete.cliCode}})
            .isValid();
    QString codeSaisi;
    if (!clientExiste && ParamGene && ParamGene->SaiManCliCode()) {
        codeSaisi = dialogues.SaisieCodeClient ? dialogues.SaisieCodeClient() : QString();
        if (codeSaisi.isEmpty())
            return false;
    }

    QString num = entete.num, client = entete.cliCode;
    EnTransactionPrincipale([&] {
        if (nouveauNumero) {
            if (!VerrouillerNumerotation())
                throw EDatabaseError(kNumerotationOccupee);
            QStringList pris;
            num = AttribuerNumero(numero, pris);
        } else {
            // Only a draft is changed; another workstation may have validated it meanwhile.
            const QVariant etat = ValeurParametree(tx("SELECT IIF(DF_VALIDE = 'T' OR DF_CLOS = 'T', 'T', "
                                                      "'F') FROM CONTRATS WHERE DF_NUM_CO = :N WITH "
                                                      "LOCK"),
                                                   {{tx("N"), num}});
            if (etat.toString() == QLatin1String("T"))
                throw EDatabaseError(tx("Ce contrat n'est plus modifiable"));
        }
        if (!clientExiste) {
            if (!codeSaisi.isEmpty()) {
                if (ValeurParametree(tx("SELECT CLI_CODE FROM CLIENT WHERE CLI_CODE = :C"),
                                     {{tx("C"), codeSaisi}})
                        .isValid())
                    throw EDatabaseError(tx("Le code client ") + codeSaisi +
                                         tx(" existe déjà, veuillez vérifier votre saisie"));
                client = codeSaisi;
            } else {
                client = MdBaseFactDev->NouveauCodeClient();
            }
            ExecuterParametree(
                tx("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, CLI_ACTIVITE, "
                   "CLI_SITE_WEB, CLI_REMISE, DF_TYPE_PAIEMENT, CLI_ADR_F, ACTIF, CLI_ADR_FACT) VALUES (:C, "
                   ":R, "
                   ":V, :I, '', '', 0, '', 0, 'T', :AF)"),
                {{tx("C"), client},
                 {tx("R"), entete.cliRaisoc},
                 {tx("V"), entete.codCiv},
                 {tx("I"), entete.civilite},
                 {tx("AF"), entete.adrFact}});
            ExecuterParametree(
                tx("INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_PORT, CLI_PORT, "
                   "CLI_PREF_FAX, CLI_FAX) VALUES (:C, '', '', '', '', '', '')"),
                {{tx("C"), client}});
            const bool inconnue = Vierge(entete.adr1) && Vierge(entete.adr2) && Vierge(entete.lieuDit);
            TSQuery qrRechCP2;
            qrRechCP2.SetSQL(
                tx("SELECT FIRST 1 * FROM CODE_POSTAUX WHERE CODE_POSTAL = :CODE_POSTAL AND VILLE = "
                   ":VILLE"));
            const CodePostal cp = ChercherCodePostal(qrRechCP2, entete.cp, entete.ville);
            const QVariantMap adresse{
                {tx("C"), client},
                {tx("A1"), entete.adr1},
                {tx("A2"), entete.adr2},
                {tx("LD"), entete.lieuDit},
                {tx("BP"), entete.bp},
                {tx("CP"), entete.cp},
                {tx("V"), entete.ville},
                {tx("P"), entete.pays},
                {tx("I"), ecTf(inconnue)},
                {tx("F"), ecTf(!cp.trouve)},
                {tx("K"), cp.canton},
                {tx("LA"), cp.trouve ? cp.latitude : tx("0")},
                {tx("LO"), cp.trouve ? cp.longitude : tx("0")},
            };
            ExecuterParametree(
                tx("INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, "
                   "CLI_VILLE, CLI_PAYS, ADR_INCONNUE, ADR_FORCEE, CODE_CANTON, CLI_KMS, CLI_TEMPS_TRAJET, "
                   "CLI_LAT, CLI_LONG) VALUES (:C, :A1, :A2, :LD, :BP, :CP, :V, :P, :I, :F, :K, 0, "
                   "'Non Calculé', :LA, :LO)"),
                adresse);
            ExecuterParametree(
                tx("INSERT INTO CLI_ADR_FACT (CLI_CODE, CLI_ADR1_FACT, CLI_ADR2_FACT, CLI_LIEU_DIT_FACT, "
                   "CLI_BP_FACT, CLI_CP_FACT, CLI_VILLE_FACT, CLI_PAYS_FACT, ADR_INCONNUE, ADR_FORCEE) "
                   "VALUES (:C, :A1, :A2, :LD, :BP, :CP, :V, :P, :I, :F)"),
                [&] {
                    QVariantMap m = adresse;
                    for (const char* cle : {"K", "LA", "LO"})
                        m.remove(QLatin1String(cle));
                    if (entete.adrFact == 0)
                        return m; // the main address bills
                    m[tx("A1")] = entete.adr1Fact;
                    m[tx("A2")] = entete.adr2Fact;
                    m[tx("LD")] = entete.lieuDitFact;
                    m[tx("BP")] = entete.bpFact;
                    m[tx("CP")] = entete.cpFact;
                    m[tx("V")] = entete.villeFact;
                    m[tx("P")] = entete.paysFact;
                    m[tx("I")] = ecTf(false);
                    m[tx("F")] = ecTf(!ChercherCodePostal(qrRechCP2, entete.cpFact, entete.villeFact).trouve);
                    return m;
                }());
            for (const ContactContrat& c : contacts)
                ExecuterParametree(
                    tx("UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, "
                       "CLI_MAIL, CLI_TEL, CLI_FAX, CLI_PORT, CLI_PREF_TEL, CLI_PREF_PORT, CLI_CIVILITE, "
                       "ENVOI_FACT) VALUES (:C, :I, :F, :M, :T, :X, :P, :PT, :PP, :V, :E) MATCHING "
                       "(CLI_CODE, CLI_INTERLOCUTEUR)"),
                    {{tx("C"), client},
                     {tx("I"), c.interlocuteur},
                     {tx("F"), c.fonction},
                     {tx("M"), c.mail},
                     {tx("T"), c.tel},
                     {tx("X"), c.fax},
                     {tx("P"), c.port},
                     {tx("PT"), c.prefTel},
                     {tx("PP"), c.prefPort},
                     {tx("V"), c.civilite},
                     {tx("E"), ecTf(c.envoiFact)}});
        }
        const EnteteContrat& e = entete;
        ExecuterParametree(
            tx("UPDATE OR INSERT INTO CONTRATS (DF_NUM_CO, DF_REF, DF_DATE, DF_REMISE, DF_ACOMPTE, CLI_CODE, "
               "CLI_RAISOC, "
               "COD_CIV, CIVILITE, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS, "
               "DF_COM, "
               "DF_TYPE_PAIEMENT, DF_TEXTE_LIBRE, TYPE_CONTRAT, PERIODICITE_CONTRAT, "
               "PERIODICITE_FACTURATION, "
               "ENTITE_RAISOC, INT_CODE, DF_TYPE_REMISE, MNT_REMISE, DATE_DEBUT_CONTRAT, DATE_FIN_CONTRAT, "
               "TVA_NON_APPLIC, DF_VALIDE, DF_CLOS, DF_ANNULEE, CLI_ADR_FACT, CLI_ADR1_FACT, CLI_ADR2_FACT, "
               "CLI_LIEU_DIT_FACT, CLI_BP_FACT, CLI_CP_FACT, CLI_VILLE_FACT, CLI_PAYS_FACT) VALUES (:N, "
               ":REF, "
               ":D, :REM, :ACP, :C, :RS, :CIV, :CI, "
               ":A1, :A2, :LD, :BP, :CP, :V, :P, :COM, :TP, :TL, :TC, :PC, :PF, :ENT, :INT, :TR, 0, :DEB, "
               ":FIN, 'T', 'F', 'F', 'F', :AF, :A1F, :A2F, :LDF, :BPF, :CPF, :VF, :PF2) MATCHING "
               "(DF_NUM_CO)"),
            {{tx("N"), num},
             {tx("REF"), e.ref},
             {tx("D"), ecDate(e.date)},
             {tx("REM"), e.remise},
             {tx("ACP"), e.acompte},
             {tx("C"), client},
             {tx("RS"), e.cliRaisoc},
             {tx("CIV"), e.codCiv},
             {tx("CI"), e.civilite},
             {tx("A1"), e.adr1},
             {tx("A2"), e.adr2},
             {tx("LD"), e.lieuDit},
             {tx("BP"), e.bp},
             {tx("CP"), e.cp},
             {tx("V"), e.ville},
             {tx("P"), e.pays},
             {tx("COM"), e.com},
             {tx("TP"), ecTexte(e.typePaiement)},
             {tx("TL"), ecTexte(e.texteLibre)},
             {tx("TC"), e.typeContrat},
             {tx("PC"), e.periodicite},
             {tx("PF"), e.periodiciteFact},
             {tx("ENT"), e.entite},
             {tx("INT"), ecTexte(e.intCode)},
             {tx("TR"), e.typeRemise},
             {tx("DEB"), ecDate(e.debut)},
             {tx("FIN"), ecDate(e.fin)},
             {tx("AF"), e.adrFact},
             {tx("A1F"), e.adr1Fact},
             {tx("A2F"), e.adr2Fact},
             {tx("LDF"), e.lieuDitFact},
             {tx("BPF"), e.bpFact},
             {tx("CPF"), e.cpFact},
             {tx("VF"), e.villeFact},
             {tx("PF2"), e.paysFact}});
        ExecuterParametree(tx("DELETE FROM INTERVENTIONS WHERE DF_NUM = :N AND DF_TYPE = 'CO'"),
                           {{tx("N"), num}});
        ExecuterParametree(tx("DELETE FROM LIGNE_CO WHERE DF_NUM_CO = :N"), {{tx("N"), num}});
        int position = 0;
        for (const LigneContratEdition& l : lignes) {
            ++position;
            ExecuterParametree(tx("INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, DF_NB_LIG, ART_CODE, "
                                  "ART_LIBCOURT, TAR_ID, ART_QTE, ART_PU, "
                                  "DF_MNT_LIG, DF_REMISE, DF_TYPE_REMISE, ART_DESIGNATION, "
                                  "ART_DESIGNATION_TXT, TYPE_ART, CODE_EP, "
                                  "MNT_EP, SERV_PERS, MNT_A_ZERO, UNITE, ART_LIEN_WEB, CODE_NATURE, "
                                  "CODE_ACTIVITE, SP_TYPE_FACT, "
                                  "DF_TYPE_TVA, DF_SAUT_LG) VALUES (:N, :L, :L, :A, :LC, :T, :Q, :PU, :M, "
                                  ":R, :TR, :D, :DT, :TA, :EP, "
                                  ":MEP, :SP, :Z, :U, :W, :CN, :CA, :SF, '0', 'F')"),
                               {{tx("N"), num},
                                {tx("L"), position},
                                {tx("A"), ecTexte(l.artCode)},
                                {tx("LC"), l.libCourt},
                                {tx("T"), l.tarId},
                                {tx("Q"), l.qte},
                                {tx("PU"), l.pu},
                                {tx("M"), l.brut()},
                                {tx("R"), l.remise},
                                {tx("TR"), l.typeRemise},
                                {tx("D"), l.designation},
                                {tx("DT"), l.designationTxt},
                                {tx("TA"), l.typeArt},
                                {tx("EP"), l.codeEp},
                                {tx("MEP"), l.mntEp},
                                {tx("SP"), ecTf(l.servPers)},
                                {tx("Z"), ecTf(l.gratuit)},
                                {tx("U"), l.unite},
                                {tx("W"), l.lienWeb},
                                {tx("CN"), l.codeNature},
                                {tx("CA"), l.codeActivite},
                                {tx("SF"), l.spTypeFact}});
            if (l.servPers)
                for (const InterventionContrat& i : l.interventions)
                    ecEcrireIntervention(num, l, position, i, client);
        }
        ExecuterParametree(
            tx("UPDATE OR INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, "
               "DF_ESCOMPTE, REM_FDP, REM_FDD) VALUES (:N, 'CO', :FP, :FD, :X, :RP, :RD) MATCHING (DF_NUM, "
               "DF_TYPE)"),
            {{tx("N"), num},
             {tx("FP"), options.fraisPort},
             {tx("FD"), options.fraisDossier},
             {tx("X"), options.escompte},
             {tx("RP"), ecTf(options.remFdp)},
             {tx("RD"), ecTf(options.remFdd)}});
        ExecuterParametree(
            tx("UPDATE CONTRATS SET DF_MONTANT = CONTRAT_TOTAL(DF_NUM_CO), MNT_REMISE = :R WHERE "
               "DF_NUM_CO = :N"),
            {{tx("N"), num}, {tx("R"), MontantRemise()}});
    });
    // Committed: the memory takes the number, the client code and the stored positions.
    entete.num = num;
    entete.cliCode = client;
    int position = 0;
    for (LigneContratEdition& l : lignes)
        l.lig = ++position;
    optionsExistent = true;
    contacts.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------

Controle TContratEdition::ControleOptions(const OptionsContrat& o) {
    if (o.escompte > 100)
        return Refus(tx("<B>Le taux de l'escompte</B> ne peut être supérieur à 100,00%"), {},
                     ChampsContrat::Escompte);
    return std::nullopt;
}

Controle TContratEdition::ControleEnteteDevis(const EnteteDevis& e) {
    if (!e.debut.isValid())
        return Refus(tx("La date du début de contrat est obligatoire"), {}, QStringLiteral("EdDateDebut"));
    if (Vierge(e.periodicite))
        return Refus(tx("La périodicité du contrat est obligatoire"), {}, QStringLiteral("EdPeriodicite"));
    if (Vierge(e.type))
        return Refus(tx("Le type du contrat est obligatoire"), {}, QStringLiteral("EdTypeContrat"));
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

void TContratEdition::ReprendreDevis(const QString& dfNum, const QString& dfType, const EnteteDevis& d) {
    TSQuery q;
    q.SetSQL(tx("SELECT * FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = :T"));
    q.ParamByName(tx("N")).SetAsString(dfNum);
    q.ParamByName(tx("T")).SetAsString(dfType);
    q.Open();
    if (q.IsEmpty())
        throw EDatabaseError(tx("Aucun devis sélectionné"));
    EnteteContrat& e = entete;
    e.num = d.num.isEmpty() ? kNumTemporaire : d.num;
    e.debut = d.debut;
    e.date = d.debut;
    ecLireClient(q, e);
    ChoisirTypeContrat(d.type);
    e.periodicite = d.periodicite;
    e.acompte = 0;
    e.valide = e.clos = false;
    const int exercice = q.FieldByName(tx("ID_EXERCICE")).AsInteger();

    // The document's lines and interventions as the contract takes them (one mapping, the
    // database's, for this road and for the sales editor's).
    lignes.clear();
    TSQuery l;
    l.SetSQL(tx("SELECT * FROM DEVIS_EN_CONTRAT_2(:N, :CO, :X, :T) ORDER BY DF_NB_LIG"));
    l.ParamByName(tx("N")).SetAsString(dfNum);
    l.ParamByName(tx("CO")).SetAsString(e.num);
    l.ParamByName(tx("X")).SetAsInteger(exercice);
    l.ParamByName(tx("T")).SetAsString(dfType);
    l.Open();
    TSQuery in;
    in.SetSQL(tx(
        "SELECT * FROM INTERVENTIONS WHERE DF_NUM = :N AND DF_TYPE = :T AND DF_LIG = :L AND ART_CODE IS NOT "
        "DISTINCT FROM :A ORDER BY ID"));
    for (l.First(); !l.Eof(); l.Next()) {
        LigneContratEdition x = ecLireLigne(l, "SAP_API_TIERS", "DESCRIPTION_SAP", "DF_NB_LIG");
        in.Close();
        in.ParamByName(tx("N")).SetAsString(dfNum);
        in.ParamByName(tx("T")).SetAsString(dfType);
        in.ParamByName(tx("L")).SetAsInteger(l.FieldByName(tx("DF_LIG_ORIGINE")).AsInteger());
        in.ParamByName(tx("A")).SetValue(ecTexte(x.artCode));
        ecLireInterventions(in, x);
        lignes.push_back(x);
    }
    // The document's own fees (not the options of a contract that does not exist yet).
    TSQuery o;
    o.SetSQL(tx("SELECT DF_FRAIS_PORT, DF_FRAIS_DOSSIER FROM FACTOPT WHERE DF_NUM = :N AND DF_TYPE = :T"));
    o.ParamByName(tx("N")).SetAsString(dfNum);
    o.ParamByName(tx("T")).SetAsString(dfType);
    o.Open();
    options = OptionsContrat{};
    if (!o.IsEmpty()) {
        options.fraisPort = o.FieldByName(tx("DF_FRAIS_PORT")).AsFloat();
        options.fraisDossier = o.FieldByName(tx("DF_FRAIS_DOSSIER")).AsFloat();
    }
    options.remFdd = ParamGene && ParamGene->RemFdd();
    options.remFdp = ParamGene && ParamGene->RemFdp();
}

Controle TContratEdition::ControleInterventions(const LigneContratEdition& l,
                                                const std::vector<InterventionContrat>& is) {
    if (is.empty())
        return Refus(
            tx("La sélection d'un intervenant, de la date de la prestation et de sa durée sont obligatoires, "
               "veuillez vérifier votre saisie"));
    double somme = 0;
    for (const InterventionContrat& i : is) {
        if (Vierge(i.intCode))
            return Refus(tx("La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie"));
        if (!i.fin.isValid())
            return Refus(tx("La date d'intervention est obligatoire, veuillez vérifier votre saisie"));
        if (l.qte > 0 && i.duree == 0)
            return Refus(tx("La durée de l'intervention est obligatoire, veuillez vérifier votre saisie"));
        somme += i.duree;
    }
    if (arrondi(somme, 3) > arrondi(l.qte, 3))
        return Refus(tx(
            "La durée d'intervention saisie est incorrecte vis à vis de la quantité saisie dans la facture"));
    return std::nullopt;
}

namespace {
// The article's designation as the catalogue holds it; none for an article it no longer has.
std::optional<QString> designationArticle(const QString& artCode) {
    const QVariant article = ValeurParametree(tx("SELECT ART_DESIGNATION FROM ARTICLES WHERE ART_CODE = :A"),
                                              {{tx("A"), artCode}});
    if (!article.isValid())
        return std::nullopt;
    return article.toString();
}
} // namespace

QString TContratEdition::DesignationDetail(const LigneContratEdition& l) {
    const std::optional<QString> article = designationArticle(l.artCode);
    QString corps;
    if (article)
        corps += ParagrapheDesignation(QString());
    corps += ParagrapheDesignation(tx("DETAIL DES PRESTATIONS"));
    for (const InterventionContrat& i : l.interventions)
        corps += ParagrapheDesignation(tx("Date : ") + i.fin.toString(tx("dd/MM/yyyy")) +
                                       QuantitePrestation(i.unite, i.duree));
    return DesignationArticleSuivie(article, corps);
}

std::optional<QString> TContratEdition::DesignationPeriode(const LigneContratEdition& l) {
    if (l.interventions.empty())
        return std::nullopt;
    const InterventionContrat& i = l.interventions.front();
    if (!i.debut.isValid() || !i.fin.isValid())
        return std::nullopt;
    QString corps;
    if (i.unite <= 2)
        corps = ParagrapheDesignation(tx("Période des prestations : ") + i.debut.toString(tx("dd/MM/yyyy")) +
                                      tx(" au ") + i.fin.toString(tx("dd/MM/yyyy")) +
                                      QuantitePrestation(i.unite, l.qte));
    return DesignationArticleSuivie(designationArticle(l.artCode), corps);
}

QString TContratEdition::CreerDepuisDocument(const QString& dfType, const QString& dfNum, int exercice,
                                             const EnteteDevis& e, const QString& numeroSaisi) {
    const NumeroNouveau numero{tx("CO"), Clock::today(), numeroSaisi};
    QString num;
    EnTransactionPrincipale([&] {
        if (!VerrouillerNumerotation())
            throw EDatabaseError(kNumerotationOccupee);
        QStringList pris;
        num = AttribuerNumero(numero, pris);
        ExecuterParametree(tx("EXECUTE PROCEDURE DEVIS_EN_CONTRAT(:T, :D, :N, :DD, :TC, :P, :E)"),
                           {{tx("T"), dfType},
                            {tx("D"), dfNum},
                            {tx("N"), num},
                            {tx("DD"), QDateTime(e.debut, QTime(0, 0))},
                            {tx("TC"), e.type},
                            {tx("P"), e.periodicite},
                            {tx("E"), exercice}});
    });
    return num;
}
