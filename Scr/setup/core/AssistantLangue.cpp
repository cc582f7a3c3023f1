#include "setup/core/AssistantLangue.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "settings/core/MParametrage.h"

namespace {
const char* const kLangue = "Langue";
const char* const kNommage = "Nommage des documents";
const char* const kCoordonnees = "Coordonnées de l'entreprise";
const char* const kReference = "Référence document";
const char* const kColonnes = "Entête de colonne";
const char* const kReglements = "Modes de réglement";
const char* const kDivers = "Divers Devis / BdC";
const char* const kContrat = "Contrat";
const char* const kModalites = "Modalités & conditions de réglement";
const char* const kRecap = "Récapitulatif Devis / BdC / Factures";
const char* const kRecapAvoirs = "Récapitulatif Avoirs";
const char* const kMentions = "Mentions légales";

const std::vector<ColonneLangue> kColonnesLangue = {
    // Step 1
    {1, kLangue, "CODE_LANG", "Code", "Code Langue",
     "Saisir le code de la langue sur 2 caractères (exemple : FR pour Français)", false},
    {1, kLangue, "LIBELLE_LANG", "Libellé", "Libellé langue", nullptr, false},
    {1, kNommage, "NOM_FACTURE", "Facture", "Facture", nullptr, false},
    {1, kNommage, "NOM_DEVIS", "Devis", "Devis", nullptr, false},
    {1, kNommage, "NOM_ACOMPTE", "Acompte", "Acompte", nullptr, false},
    {1, kNommage, "NOM_AVOIR", "Avoir sur facture", "Avoir sur facture", nullptr, false},
    {1, kNommage, "NOM_AVOIR_ACOMPTE", "Avoir d'acompte", "Avoir d'acompte", nullptr, false},
    {1, kNommage, "NOM_BDC", "Bon de Commande", "Bon de Commande", nullptr, false},
    {1, kNommage, "NOM_BDC_FOUR", "Bon de Commande Fournisseur", "Bon de Commande Fournisseur", nullptr,
     false},
    {1, kNommage, "NOM_CONTRAT", "Contrat", "Contrat", nullptr, false},
    {1, kNommage, "TYPE_CONTRAT", "Type de contrat", nullptr, nullptr, false},
    {1, kNommage, "PERIODICITE_CONTRAT", "Périodicité  (contrat)", nullptr, nullptr, false},
    {1, kNommage, "PERIODICITE_FACTURATION", "Modalités règlement (contrat)", nullptr, nullptr, false},
    // Step 2
    {2, kCoordonnees, "ENT_PHONE", "Téléphone", "Téléphone (entreprise)", nullptr, false},
    {2, kCoordonnees, "ENT_FAX", "Fax", "Fax (Entreprise)", nullptr, false},
    {2, kCoordonnees, "ENT_MAIL", "e-mail", "Adresse mail (entreprise)", nullptr, false},
    {2, kCoordonnees, "ENT_WEB", "Site Web", "Site Web (entreprise)", nullptr, false},
    {2, kCoordonnees, "ENT_PORT", "Portable", "Portable (entreprise)", nullptr, false},
    {2, kReference, "REF_NUMERO", "Numéro", "Numéro", nullptr, false},
    {2, kReference, "REF_DATE", "Date", "Date", nullptr, false},
    {2, kReference, "REF_CODE_CLIENT", "Code Client", "Code Client", nullptr, false},
    {2, kReference, "REF_REGLEMENT", "Règlement", "Règlement", nullptr, false},
    {2, kReference, "REF_ECHEANCE", "Date échéance", "Echéance", nullptr, false},
    {2, kReference, "REF_REFERENCE", "Référence", "Référence", nullptr, false},
    {2, kReference, "REF_COMMENTAIRE", "Commentaire", "Commentaire", nullptr, false},
    {2, kReference, "NUM_BDC_CLIENT", "BdC Client", nullptr, nullptr, false},
    {2, kReference, "ADR_SIEGE", "Adresse siège", nullptr, nullptr, false},
    {2, kReference, "ADR_FACTURATION", "Adr. facturation", nullptr, nullptr, false},
    {2, kColonnes, "COL_REFERENCE", "Référence", "Référence", nullptr, false},
    {2, kColonnes, "COL_DESIGNATION", "Description", "Désignation", nullptr, false},
    {2, kColonnes, "COL_QTE_HR", "Qté / Hr.", "Quantité / Heure", nullptr, false},
    {2, kColonnes, "COL_PU", "Prix Unitaire", "Prix unitaire", nullptr, false},
    {2, kColonnes, "COL_TOTBRUT", "Total Brut", "Total brut", nullptr, false},
    {2, kColonnes, "COL_REMISE", "Remise", "Remise", nullptr, false},
    {2, kColonnes, "COL_MONTANT", "Montant", "Montant", nullptr, false},
    {2, kColonnes, "UNITE", "Unité", nullptr, nullptr, false},
    {2, kColonnes, "QUANTITE", "Quantité", nullptr, nullptr, false},
    {2, kReglements, "REGLEE_LE", "Réglée le ", "Réglée le ", nullptr, false},
    {2, kReglements, "REF_DEDUCTION_AVOIR", "Déduction avoir", "Déduction avoir", nullptr, false},
    {2, kReglements, "MOD_A_RECEPTION", "A Réception", "A réception", nullptr, false},
    {2, kDivers, "DATE_LIVRAISON", "Date Livraison", "Date de livraison", nullptr, false},
    {2, kDivers, "DATE_VALIDITE", "Date de validité", "Date de validité", nullptr, false},
    {2, kContrat, "DATE_DEBUT_CONTRAT", "Début contrat", nullptr, nullptr, false},
    {2, kContrat, "DATE_DERNIERE_FACTURE", "Dernière facture le", nullptr, nullptr, false},
    {2, kContrat, "DATE_PROCHAINE_FACTURE", "Prohaine facture le", nullptr, nullptr, false},
    // Step 3
    {3, kModalites, "MOD_MODALITES", "Modalités & conditions de règlement",
     "Modalités et conditions de réglement", nullptr, false},
    {3, kModalites, "MOD_DATEPAI", "Date de paiement", "Date de paiement", nullptr, false},
    {3, kModalites, "MOD_MODPAI", "Mode de paiement", "Mode de paiement", nullptr, false},
    {3, kModalites, "MOD_TX_PEN", "Taux des pénalités de retard", "Taux pénalités de retard", nullptr, false},
    {3, kRecap, "TITRE_RECAPITULATIF", "Récapitulatif", nullptr, nullptr, false},
    {3, kRecap, "RECAP_TOTAL", "Total", "Total (Récapitulatif)", nullptr, false},
    {3, kRecap, "RECAP_FDP", "Frais de port", "Frais de port", nullptr, false},
    {3, kRecap, "RECAP_TOT_NET", "Total Net", "Total net (Récapitulatif)", nullptr, false},
    {3, kRecap, "RECAP_REMISE", "Remise", "Remise (Récapitulatif)", nullptr, false},
    {3, kRecap, "RECAP_REMISE_FID", "Remise fidélité", nullptr, nullptr, false},
    {3, kRecap, "RECAP_FDD", "Frais de dossier", "Frais de dossier", nullptr, false},
    {3, kRecap, "RECAP_RGLT_ACPT", "Règlement hors acompte", "Règlement acompte", nullptr, false},
    {3, kRecap, "RECAP_ACOMPTE_DEMANDE", "Acompte demandé", "Acompte demandé", nullptr, false},
    {3, kRecap, "RECAP_AVOIR", "Avoir", "Avoir (Récapitulatif)", nullptr, false},
    {3, kRecap, "RECAP_NETAPAYER", "Net à payer", "Net à payer", nullptr, false},
    {3, kRecap, "RECAP_SOLDE", "Solde", nullptr, nullptr, false},
    {3, kRecap, "RECAP_ACOMPTE_VERSE", "Acompte versé", "Acompte versé", nullptr, false},
    {3, kRecap, "MENTION_REMISE", "Total remise %s1 soit %s2 %", nullptr,
     "Conserver %S1 (le total de la remise) et %S2 (son pourcentage) dans votre traduction", false},
    {3, kRecap, "RECAP_TS", "Taxe de séjour", nullptr, nullptr, false},
    {3, kRecapAvoirs, "AV_MNT_AVOIR", "Montant avoir", "Montant avoir", nullptr, false},
    {3, kRecapAvoirs, "AV_MNT_REMBOURSE", "Montant remboursé", "Montant remboursé", nullptr, false},
    {3, kRecapAvoirs, "AV_A_REMBOURSER", "A Rembourser", "A rembourser", nullptr, false},
    {3, kRecapAvoirs, "MOD_DATE_REMB", "Date de remboursement", nullptr, nullptr, false},
    {3, kRecapAvoirs, "AV_MOD_REMB", "Mode de remboursement", nullptr, nullptr, false},
    // Step 4
    {4, kMentions, "ML_TVA_NON_APPLIC", "TVA non applicable art. 293 B du CGI", "TVA non applicable...",
     nullptr, false},
    {4, kMentions, "ML_40E",
     "Art. D. 441-5. - Le montant de l'indemnité forfaitaire pour frais de recouvrement prévue au douzième "
     "alinéa du I de l'article L. 441-6 est fixé à 40 euros.",
     "Modalités pénalités (40 €)", nullptr, false},
    {4, kMentions, "ML_DATE_CACHET", "Date, cachet & signature précédés de \"Bon pour accord\"",
     "Date, cachet & signature précédés de \"Bon pour accord\"", nullptr, false},
    {4, kMentions, "ML_CACHET", "Date & signature précédés de \"Bon pour accord\"",
     "Date & signature précédés de \"Bon pour accord\"", nullptr, false},
    {4, kMentions, "ML_NOT_RCS", "Dispensé d'immatriculation au registre du commerce et des sociétés (RCS)",
     "Dispensé d'immatriculation au registre du commerce et des sociétés (RCS)", nullptr, false},
    {4, kMentions, "ML_NOT_RM", "Dispensé d'immatriculation au registre des métiers (RM)",
     "Dispensé d'immatriculation au registre des métiers (RM)", nullptr, false},
    {4, kMentions, "ML_RCS", "Immatriculé au registre du commerce et des sociétés (RCS)",
     "Immatriculé au registre du commerce et des sociétés (RCS)", nullptr, false},
    {4, kMentions, "ML_RM", "Immatriculé au registre des métiers (RM)",
     "Immatriculé au registre des métiers (RM)", nullptr, false},
    {4, kMentions, "SS_TOT_BIENS", "Sous-total produits", nullptr, nullptr, false},
    {4, kMentions, "SS_TOT_SERVICES", "Sous-total prestations", nullptr, nullptr, false},
    {4, kMentions, "HEADER_BIENS", "Marchandises - Biens - Produits", nullptr, nullptr, false},
    {4, kMentions, "HEADER_SERVICES", "Prestations de services", nullptr, nullptr, false},
    {4, kMentions, "EDITE_LE", "Edité le", nullptr, nullptr, false},
    {4, kMentions, "PAGE", "Page", nullptr, nullptr, false},
    // Step 5
    {5, kMentions, "ML_PIED_FACT", "Mentions légales des factures", nullptr, nullptr, true},
    {5, kMentions, "ML_PIED_DEVIS", "Pied de Devis", nullptr, nullptr, true},
    {5, kMentions, "ASS_PRO", "Assurance professionnelle", nullptr, nullptr, false},
    {5, kMentions, "COUV_GEO", "Couverture géographique", nullptr, nullptr, false},
    {5, kMentions, "NUM_CONTRAT", "Numéro contrat", nullptr, nullptr, false},
    // Step 6
    {6, kMentions, "ML_PIED_BDC", "Mentions légales des bons de commande", nullptr, nullptr, true},
    {6, kMentions, "ML_PIED_CONTRAT", "Mentions légales des contrats", nullptr, nullptr, true},
};

// The order in which "Etape Suivante" checks the required columns of steps 1 to 4.
const std::vector<std::vector<const char*>> kOrdreRequis = {
    {"CODE_LANG", "LIBELLE_LANG", "NOM_FACTURE", "NOM_DEVIS", "NOM_ACOMPTE", "NOM_AVOIR", "NOM_AVOIR_ACOMPTE",
     "NOM_BDC", "NOM_BDC_FOUR", "NOM_CONTRAT"},
    {"ENT_PHONE",      "ENT_FAX",         "ENT_PORT",
     "ENT_MAIL",       "ENT_WEB",         "REF_NUMERO",
     "REF_DATE",       "REF_CODE_CLIENT", "REF_REGLEMENT",
     "REF_ECHEANCE",   "REF_REFERENCE",   "REF_COMMENTAIRE",
     "COL_REFERENCE",  "COL_DESIGNATION", "COL_QTE_HR",
     "COL_PU",         "COL_TOTBRUT",     "COL_REMISE",
     "COL_MONTANT",    "REGLEE_LE",       "REF_DEDUCTION_AVOIR",
     "DATE_LIVRAISON", "DATE_VALIDITE",   "MOD_A_RECEPTION"},
    {"MOD_MODALITES", "MOD_DATEPAI", "MOD_MODPAI", "MOD_TX_PEN", "RECAP_TOTAL", "RECAP_FDP", "RECAP_FDD",
     "RECAP_REMISE", "RECAP_TOT_NET", "RECAP_RGLT_ACPT", "RECAP_ACOMPTE_DEMANDE", "RECAP_ACOMPTE_VERSE",
     "RECAP_AVOIR", "RECAP_NETAPAYER", "AV_MNT_AVOIR", "AV_MNT_REMBOURSE", "AV_A_REMBOURSER"},
    {"ML_TVA_NON_APPLIC", "ML_40E", "ML_DATE_CACHET", "ML_CACHET", "ML_NOT_RCS", "ML_NOT_RM", "ML_RCS",
     "ML_RM"},
};
} // namespace

const std::vector<ColonneLangue>& ColonnesLangue() {
    return kColonnesLangue;
}

TAssistantLangue::TAssistantLangue(TMdParametrage& md, bool creation)
    : md_(md), ligne_(*md.QrLanguage, creation) {
    // The required-field message names each column by its display label.
    for (const ColonneLangue& c : kColonnesLangue)
        if (c.requis)
            Ligne().FieldByName(QString::fromLatin1(c.colonne)).SetDisplayLabel(QString::fromUtf8(c.requis));
}

Controle TAssistantLangue::ControleEtape(int etape) {
    if (etape < 1 || etape > int(kOrdreRequis.size()))
        return std::nullopt;
    for (const char* colonne : kOrdreRequis[size_t(etape - 1)])
        if (auto c = ChampTexteRequis(Ligne().FieldByName(QString::fromLatin1(colonne)), {},
                                      NomControleColonne(colonne)))
            return c;
    if (etape != 1)
        return std::nullopt;
    TField& code = Ligne().FieldByName(QStringLiteral("CODE_LANG"));
    const QString majuscules = code.AsString().trimmed().toUpper();
    if (code.AsString() != majuscules) {
        ligne_.Editer();
        code.SetAsString(majuscules);
    }
    return ControleCode(majuscules);
}

Controle TAssistantLangue::ControleCode(const QString& code) {
    const QString c = code.trimmed().toUpper();
    if (!Creation() || c.isEmpty() || !CleExistante(Ligne(), *md_.QrRechCodeLang, "CODE_LANG", c))
        return std::nullopt;
    return Refus(kCodeLangueExistant, {}, QStringLiteral("EdCodeLang"));
}

void TAssistantLangue::Terminer(const std::array<int, 4>& hauteurs) {
    ligne_.Editer();
    for (size_t i = 0; i < kPiedsLangue.size(); ++i)
        EcrireChamp(Ligne(), kPiedsLangue[i].hauteur, hauteurs[i]);
    ligne_.Poster();
}
