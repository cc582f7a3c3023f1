#include "sales/core/FusionDocuments.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Montants.h"
#include "platform/data/DbTypes.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/NumeroDocument.h"
#include "sales/core/TransactionPrincipale.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TParamGeneraux.h"

#include <memory>

namespace {

SorteFusion sorte(bool devis) {
    SorteFusion s;
    s.type = devis ? QStringLiteral("DV") : QStringLiteral("BC");
    s.titre = devis ? QStringLiteral("Sélection des devis à fusionner dans une facture")
                    : QStringLiteral("Sélection des Bons de commandes à fusionner dans une facture");
    s.colonneNumero = devis ? QStringLiteral("N° devis") : QStringLiteral("N° Bon de commande");
    s.aucun = devis ? QStringLiteral("Aucun devis sélectionné, fusion impossible")
                    : QStringLiteral("Aucun bon de commande sélectionné, fusion impossible");
    s.remises =
        devis
            ? QStringLiteral("Les remises globales sur les devis sélectionnés ne sont pas identiques, fusion "
                             "impossible")
            : QStringLiteral("Les remises globales sur les bons de commandes sélectionnés ne sont pas "
                             "identiques, fusion impossible");
    s.entites = devis ? QStringLiteral("Les entités (raison sociale) des devis sélectionnés ne sont pas "
                                       "identiques, fusion impossible")
                      : QStringLiteral("Les entités (raison sociale) des bons de commandes sélectionnés ne "
                                       "sont pas identiques, fusion impossible");
    s.reference = devis ? QStringLiteral("Facture sur Devis N° ") : QStringLiteral("Facture sur BdC N° ");
    s.sansDate = devis
                     ? QStringLiteral("La facture n'a pas été créée, vous n'avez pas sélectionné de date de "
                                      "facture")
                     : QStringLiteral("La facture n'a pas été créé, vous n'avez pas sélectionné de date de "
                                      "facture");
    s.suppression =
        devis ? QStringLiteral("Voulez-vous supprimer les devis ayant permis la création de la facture ?")
              : QStringLiteral("Voulez-vous supprimer les bons de commandes ayant permis la création de la "
                               "facture ?");
    s.entreePartout = !devis;
    s.fidelite = !devis;
    return s;
}

// The discount value of a row, held as text ("10", "10.5" or "10,5").
double remiseLigne(const TDataSet& ds) {
    QString t = TexteChamp(ds, "DF_REMISE").trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// A discount of 0 is no discount, whatever its type.
std::pair<QString, double> remiseNormalisee(const TDataSet& ds) {
    const double v = arrondi(remiseLigne(ds), 2);
    if (v == 0)
        return {QString(), 0};
    return {TexteChamp(ds, "DF_TYPE_REMISE"), v};
}

const char* const kChampsClient[] = {
    "CLI_CODE",    "CLI_RAISOC",    "COD_CIV",        "CIVILITE",      "CLI_ADR1",
    "CLI_ADR2",    "CLI_LIEU_DIT",  "CLI_BP",         "CLI_CP",        "CLI_VILLE",
    "CLI_PAYS",    "CLI_ADR_FACT",  "CLI_ADR1_FACT",  "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT",
    "CLI_BP_FACT", "CLI_CP_FACT",   "CLI_VILLE_FACT", "CLI_PAYS_FACT", "DF_TYPE_PAIEMENT",
    "AVOIR_DEVIS", "ENTITE_RAISOC", "NUM_BDC_CLIENT",
};

QString texteClient(const EnteteFusion& e, const char* champ) {
    return e.client.value(QString::fromLatin1(champ)).toString();
}

QDate echeance(const QString& modePaiement, const QDate& date) {
    const std::unique_ptr<TSQuery> mode(
        CreerRequete(nullptr, "QrModePaiement",
                     QStringLiteral("SELECT CODE, JOURS, FIN_MOIS, CHOIX FROM TYPE_PAIEMENT WHERE CODE = "
                                    "CAST(:DF_TYPE_PAIEMENT AS VARCHAR(30))")));
    mode->ParamByName(QStringLiteral("DF_TYPE_PAIEMENT")).SetAsString(modePaiement);
    mode->Open();
    if (mode->IsEmpty())
        return date;
    const QDate d = CalculDateEcheance(TexteChamp(*mode, "FIN_MOIS"),
                                       mode->FieldByName(QStringLiteral("JOURS")).AsInteger(),
                                       mode->FieldByName(QStringLiteral("CHOIX")).AsInteger(), date);
    return d.isValid() ? d : date;
}

} // namespace

const SorteFusion& SorteFusionDevis() {
    static const SorteFusion s = sorte(true);
    return s;
}

const SorteFusion& SorteFusionBdC() {
    static const SorteFusion s = sorte(false);
    return s;
}

QString PreparerEnteteFusion(TDataSet& liste, const SorteFusion& sorte, EnteteFusion& entete) {
    entete = {};
    const int courante = liste.IsEmpty() ? 0 : liste.RecNo();
    bool premiere = true;
    bool remisesEgales = true, entitesEgales = true;
    std::pair<QString, double> remise;
    QString entite;
    int nombre = 0;
    for (liste.First(); !liste.Eof(); liste.Next()) {
        if (!ChampVrai(liste, "DF_SELECTION"))
            continue;
        ++nombre;
        entete.numeros << TexteChamp(liste, "DF_NUM");
        if (premiere) {
            premiere = false;
            for (const char* c : kChampsClient)
                entete.client.insert(QString::fromLatin1(c),
                                     liste.FieldByName(QString::fromLatin1(c)).Value());
            remise = remiseNormalisee(liste);
            entite = TexteChamp(liste, "ENTITE_RAISOC");
            continue;
        }
        remisesEgales = remisesEgales && remiseNormalisee(liste) == remise;
        entitesEgales = entitesEgales && TexteChamp(liste, "ENTITE_RAISOC") == entite;
    }
    if (courante > 0)
        liste.SetRecNo(courante);
    if (nombre == 0)
        return sorte.aucun;
    if (!remisesEgales)
        return sorte.remises;
    if (!entitesEgales)
        return sorte.entites;

    entete.typeRemise = remise.first.isEmpty() ? QStringLiteral("A") : remise.first;
    entete.remise = remise.second;
    // An amount off each document adds up on the invoice; a rate stays the rate.
    entete.mntRemise =
        entete.typeRemise == QLatin1String("M") ? arrondi(remise.second * nombre, 2) : remise.second;

    const std::unique_ptr<TSQuery> acompte(CreerRequete(
        nullptr, "QrRechFactAC",
        QStringLiteral("SELECT DF_ACOMPTE FROM FACTDEV WHERE DF_TYPE = :DF_TYPE AND DF_NUM = :DF_NUM")));
    for (const QString& numero : entete.numeros) {
        acompte->Close();
        acompte->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(sorte.type);
        acompte->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
        acompte->Open();
        if (!acompte->IsEmpty())
            entete.acomptes += acompte->FieldByName(QStringLiteral("DF_ACOMPTE")).AsFloat();
    }
    acompte->Close();
    entete.acomptes = arrondi(entete.acomptes, 2);
    entete.reference = (sorte.reference + entete.numeros.join(QStringLiteral(" - "))).left(64);
    return {};
}

QString CreerFactureFusion(const SorteFusion& sorte, const EnteteFusion& e, NumerotationFusion& n) {
    const bool acompte = n.acompte && e.acomptes > 0;
    const QDate dateAcompte = n.dateAcompte.isValid() ? n.dateAcompte : n.date;
    QString numero, numeroAcompte;
    EnTransactionPrincipale([&] {
        if (!VerrouillerNumerotation())
            throw EDatabaseError(kNumerotationOccupee);
        numero = NumeroSousVerrou(QStringLiteral("FA"), n.numero, n.date, {});
        if (acompte)
            numeroAcompte = NumeroSousVerrou(QStringLiteral("AC"), n.numeroAcompte, dateAcompte, {});
        const bool devis = sorte.type == QLatin1String("DV");
        Bdd::CREATION_FACTURE_Entrees p{
            .DF_NUM_ORIGINE = QString(),
            .DF_TYPE_ORIGINE = QString(),
            .NUM_FACTURE = numero,
            .ID_EXERCICE = WExercice,
            .DF_DATE = QDateTime(n.date, QTime(0, 0)),
            .DF_DATE_ECHEANCE = QDateTime(echeance(texteClient(e, "DF_TYPE_PAIEMENT"), n.date), QTime(0, 0)),
            .DF_REF = e.reference,
            .NUM_BDC_CLIENT = texteClient(e, "NUM_BDC_CLIENT"),
            .DF_TYPE_PAIEMENT = texteClient(e, "DF_TYPE_PAIEMENT"),
            .ENTITE_RAISOC = texteClient(e, "ENTITE_RAISOC"),
            .AVOIR_DEVIS = texteClient(e, "AVOIR_DEVIS"),
            .DF_MONTANT = 0.0,
            .DF_ACOMPTE = acompte ? e.acomptes : 0.0,
            // The amount off is what the invoice total counts: that of every document merged.
            .DF_REMISE = e.typeRemise == QLatin1String("M") ? e.mntRemise : e.remise,
            .MNT_REMISE = e.mntRemise,
            .DF_TYPE_REMISE = e.typeRemise,
            .CLI_CODE = texteClient(e, "CLI_CODE"),
            .CLI_RAISOC = texteClient(e, "CLI_RAISOC"),
            .COD_CIV = texteClient(e, "COD_CIV"),
            .CIVILITE = e.client.value(QStringLiteral("CIVILITE")).toInt(),
            .CLI_ADR1 = texteClient(e, "CLI_ADR1"),
            .CLI_ADR2 = texteClient(e, "CLI_ADR2"),
            .CLI_LIEU_DIT = texteClient(e, "CLI_LIEU_DIT"),
            .CLI_BP = texteClient(e, "CLI_BP"),
            .CLI_CP = texteClient(e, "CLI_CP"),
            .CLI_VILLE = texteClient(e, "CLI_VILLE"),
            .CLI_PAYS = texteClient(e, "CLI_PAYS"),
            .CLI_ADR_FACT = e.client.value(QStringLiteral("CLI_ADR_FACT")).toInt(),
            .CLI_ADR1_FACT = texteClient(e, "CLI_ADR1_FACT"),
            .CLI_ADR2_FACT = texteClient(e, "CLI_ADR2_FACT"),
            .CLI_LIEU_DIT_FACT = texteClient(e, "CLI_LIEU_DIT_FACT"),
            .CLI_BP_FACT = texteClient(e, "CLI_BP_FACT"),
            .CLI_CP_FACT = texteClient(e, "CLI_CP_FACT"),
            .CLI_VILLE_FACT = texteClient(e, "CLI_VILLE_FACT"),
            .CLI_PAYS_FACT = texteClient(e, "CLI_PAYS_FACT"),
            .REM_FID = n.remiseFidelite ? QStringLiteral("T") : QStringLiteral("F"),
            .NB_POINTS = n.pointsFidelite,
            .NUM_ADHERENT = 0,
            .FRAIS_PORT = 0.0,
            .FRAIS_DOSS = 0.0,
            .ESCOMPTE = 0.0,
            .REM_GLO_FDP = ParamGene->RemFdp() ? QStringLiteral("T") : QStringLiteral("F"),
            .REM_GLO_FDD = ParamGene->RemFdd() ? QStringLiteral("T") : QStringLiteral("F"),
            .NB_ADULTES = 0,
            .NB_MOINS_18 = 0,
            .NB_SAISONNIER = 0,
            .NB_URGENCE = 0,
            .NB_AUTRES_EXO = 0,
            .MNT_TS = 0.0,
            .MNT_TOT_TS = 0.0,
            .MNT_TAXE_ADITIONNELLE = 0.0,
            .DEVBDC_FACTCOM = QStringLiteral("F"),
            .DF_FACT_AC = acompte ? numeroAcompte : QString(),
        };
        if (devis) {
            // A quotes' merge names an empty loyalty discount; an orders' merge passes none.
            p.DF_TYPE_REMISE_FID = QStringLiteral("A");
            p.DF_UNIT_REM_FID = QString();
            p.DF_REMISE_FID = 0.0;
            p.MNT_REMISE_FID = 0.0;
        }
        Bdd::CREATION_FACTURE(p);
        if (acompte && dateAcompte != n.date)
            DaterFactureAcompte(numeroAcompte, dateAcompte);
        int rang = 0;
        for (const QString& source : e.numeros)
            Bdd::CREER_LIGNE_DEVIS(
                {.NUM_DEVIS = source, .NUM_FACT = numero, .NUM_LIGNE = ++rang, .EXERCICE = WExercice});
        Bdd::MAJ_MONTANT_FUSION({.DF_NUM = numero, .DF_TYPE = QStringLiteral("FA")});
    });
    n.numero = numero;
    n.numeroAcompte = numeroAcompte;
    return numero;
}

void SupprimerDocumentsFusionnes(const SorteFusion& sorte, const QStringList& numeros) {
    EnTransactionPrincipale([&] {
        for (const QString& numero : numeros) {
            if (sorte.type == QLatin1String("DV"))
                Bdd::SUPP_DEVIS({.NUM_DEVIS = numero, .EXERCICE = WExercice});
            else
                Bdd::SUPP_BDC({.NUM_BDC = numero, .EXERCICE = WExercice});
        }
    });
}
