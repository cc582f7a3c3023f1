#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One contract as its editor holds it in memory: the header, the lines each with its own
// interventions (so that a line moved or deleted never loses them), the options and the contacts
// of a client typed in for the contract. Nothing is written before Enregistrer, which stores the
// whole contract in one transaction. The totals are always those of the lines held: a line
// edited then cancelled leaves them as they were, an edit moves them by exactly its difference.

inline const QString kNumTemporaire = QStringLiteral("NUM_TEMPORAIRE");

// An intervention of a personal-services line ("M": one over a period, "D": one per date).
struct InterventionContrat {
    QString intCode;
    QDate debut;   // DATE_PRESTA_DEBUT
    QDate fin;     // DATE_PRESTA
    int unite = 0; // UNIT_J_H: 0 hours, 2 flat amount
    double duree = 0;
    bool mensuelle = false; // FACTURATION_MENS
    bool operator==(const InterventionContrat&) const = default;
};

struct LigneContratEdition {
    int lig = 0; // DF_LIG in memory: unique in the contract, never reused after a deletion
    QString artCode, libCourt, designation, designationTxt, typeArt, unite, lienWeb, codeEp;
    QString codeNature, codeActivite;
    int tarId = 0;
    double qte = 1, pu = 0, remise = 0, mntEp = 0, prixForfait = 0;
    QString typeRemise = QStringLiteral("A");
    bool servPers = false, gratuit = false, appliquerForfait = false, sapApiTiers = false,
         descriptionSap = false;
    QString spTypeFact = QStringLiteral("D"); // SP_TYPE_FACTURATION
    std::vector<InterventionContrat> interventions;

    double brut() const; // DF_MNT_LIG
    double net() const;  // DF_MNT_LIG_TTC, after the line's own discount
    bool operator==(const LigneContratEdition&) const = default;
};

struct OptionsContrat {
    double fraisPort = 0, fraisDossier = 0, escompte = 0;
    bool remFdp = false, remFdd = false;
    bool operator==(const OptionsContrat&) const = default;
};

// A contact of a client typed in for the contract.
struct ContactContrat {
    QString interlocuteur, fonction, mail, tel, fax, port, prefTel, prefPort;
    int civilite = -1;
    bool envoiFact = false;
};

struct EnteteContrat {
    QString num = kNumTemporaire;
    QString ref, cliCode, cliRaisoc, codCiv, adr1, adr2, lieuDit, bp, cp, ville, pays, com;
    // The other billing address of a typed-in client (CLI_ADR_FACT 1 and its seven columns), stored
    // with the contract and given to the client its save creates; 0: the main address bills.
    int adrFact = 0;
    QString adr1Fact, adr2Fact, lieuDitFact, bpFact, cpFact, villeFact, paysFact;
    QString typePaiement, texteLibre, typeContrat, periodicite, periodiciteFact, entite, intCode;
    QString typeRemise = QStringLiteral("A");
    int civilite = 0;
    QDate date, debut, fin;
    double remise = 0, acompte = 0;
    bool valide = false, clos = false;
    bool operator==(const EnteteContrat&) const = default;
};

// Where the editor's refusals send the focus.
namespace ChampsContrat {
inline const QString Client = QStringLiteral("BtnSelectClient");
inline const QString Reference = QStringLiteral("EdReference");
inline const QString DateDebut = QStringLiteral("EdDateDebutContrat");
inline const QString Type = QStringLiteral("EdTypeContrat");
inline const QString Periodicite = QStringLiteral("EdPeriodicite");
inline const QString PeriodiciteFact = QStringLiteral("EdPeriodiciteFacturation");
inline const QString Lignes = QStringLiteral("DbgFactDev");
// The line window's.
inline const QString ArtCode = QStringLiteral("EdArtCode");
inline const QString TypeArt = QStringLiteral("EdTypeArt");
inline const QString Designation = QStringLiteral("EdDesignation");
inline const QString Quantite = QStringLiteral("EdQuantite");
inline const QString Prix = QStringLiteral("EdPrixUnitaire");
inline const QString Remise = QStringLiteral("EdRemiseLigne");
inline const QString UniteSP = QStringLiteral("RGUniteSP");
inline const QString Intervenant = QStringLiteral("EdIntervenant");
inline const QString DebutPeriode = QStringLiteral("EdDateDebutPerFact");
inline const QString FinPeriode = QStringLiteral("EdDateFinPerFact");
inline const QString CodeNature = QStringLiteral("BtnCodeNature");
inline const QString Escompte = QStringLiteral("EdEscompte");
} // namespace ChampsContrat

// The questions and number dialogs a save may need.
struct DialoguesContrat {
    // The number typed by hand (SaisieNumFact "CO"); empty: cancelled.
    std::function<QString(const QString& type)> SaisieNumFact;
    // The code of a typed-in client when client codes are typed (SaisieCodeClient); empty: cancelled.
    std::function<QString()> SaisieCodeClient;
};

class TContratEdition {
public:
    EnteteContrat entete;
    std::vector<LigneContratEdition> lignes; // in position order: DF_NB_LIG = index + 1
    OptionsContrat options;
    bool optionsExistent = false;
    std::vector<ContactContrat> contacts;

    // A new draft: today, no discount, the worker of the personal-services settings, the entity
    // given (the company's for "TOUTES" or an empty one), the options' defaults of the settings.
    static TContratEdition Nouveau(const QString& entite = {});
    // The stored contract with its lines, their interventions and its options; raises
    // EDatabaseError when there is no such contract.
    static TContratEdition Charger(const QString& numero);

    // --- totals ("### ##0.00")
    double TotalLignes() const;   // HCMntTotHT
    double TotalEcoPart() const;  // LblEcoPart
    double MontantFrais() const;  // LblMntFactOpt: fees net of escompte
    double MontantRemise() const; // the global discount R
    double MontantNet() const;    // HCMntTot

    // --- lines
    // A new line with the defaults: quantity 1, no discount, the kind of the company's activity,
    // the billing of personal services of the settings, DF_LIG one above the highest held.
    LigneContratEdition NouvelleLigne() const;
    // The checks of a line posted (the line window open or not), in order.
    static Controle ControleLigne(const LigneContratEdition& l);
    // The line window's "Enregistrer": its own checks (flat price asked before), then the post's.
    static Controle ControleSaisieLigne(const LigneContratEdition& l);
    // The interventions window's "Valider": each row's worker, date and duration, then their sum
    // not above the line's quantity.
    static Controle ControleInterventions(const LigneContratEdition& l,
                                          const std::vector<InterventionContrat>& i);
    // The designation of a detailed personal service rebuilt from its interventions: the
    // article's own, then "DETAIL DES PRESTATIONS" and one paragraph per intervention (Qt rich text).
    static QString DesignationDetail(const LigneContratEdition& l);
    // The designation of a monthly personal-services line: the article's designation, then the
    // paragraph "Période des prestations : <start> au <end>" with the line's quantity
    // (" - Durée : " hours for an hour-based unit, " - Forfait : " amount for a flat one; no
    // paragraph for another unit). Nothing while a date of the period is missing.
    static std::optional<QString> DesignationPeriode(const LigneContratEdition& l);
    // The article typed or picked for a line: its designation, tariff (the only one, or the
    // default of several: then the price alone), unit, labels, eco-participation, free tariff and
    // personal-services settings, with exactly one intervention for a personal service and none
    // otherwise. An unknown code is refused and changes nothing.
    Controle AppliquerArticle(LigneContratEdition& l, const QString& code) const;
    // A new quantity: the eco-participation of the line's article for it, and the duration of a
    // monthly service's intervention.
    static void AppliquerQuantite(LigneContratEdition& l);
    // A tariff of the article chosen in the line window: its price and flat price.
    static void AppliquerTarif(LigneContratEdition& l, int tarId);
    // The minimum flat price question of a line whose tariff has one above the line's amount.
    static bool TarifMinimumAProposer(const LigneContratEdition& l);
    // 0: the minimum shared by the quantity (a quantity of 0 takes the flat rate), 1: one unit at
    // the minimum, 2: nothing.
    static void AppliquerChoixTarif(LigneContratEdition& l, int choix);
    // The line posted: added at the end (a new one) or in place of the line at index.
    void PoserLigne(const LigneContratEdition& l, std::optional<int> index = {});
    void SupprimerLigne(int index);
    // False on the first (last) line: nothing changes.
    bool MonterLigne(int index);
    bool DescendreLigne(int index);

    // --- the header's rules
    // The type chosen copies its periodicities; an unknown type changes nothing.
    void ChoisirTypeContrat(const QString& type);
    // The global discount type changed: its value back to 0.
    void ChoisirTypeRemise(const QString& type);
    // "Sélection Client": the stored client's civility, name and billing address; the discount
    // reset; the client's standing discount returned (0 without one). False: no such client.
    bool AppliquerClient(const QString& code, double* remiseClient = nullptr);

    // --- "Enregistrer"
    // The save's checks, in order: the header's, the lines', the interventions of the
    // personal-services lines; the reference when the settings ask for it.
    Controle ControleEnregistrement() const;
    // The checks passed, the whole contract stored in one transaction: the number taken under
    // the numbering's lock (a typed one checked again), a typed-in client created, the lines and
    // interventions rewritten, the options, the total. False (nothing written) when a number to
    // type was not given; a database failure raises and leaves the contract as it was in memory,
    // still numbered as before.
    bool Enregistrer(const DialoguesContrat& dialogues);

    // --- the contract dialogs' checks
    static Controle ControleOptions(const OptionsContrat& o);
    struct EnteteDevis {
        QString num, type, periodicite;
        QDate debut;
    };
    static Controle ControleEnteteDevis(const EnteteDevis& e);
    // A contact of a typed-in client: the documents' contact checks (FacturesInterne::ControleContact).
    static Controle ControleContact(const ContactContrat& c);

    // --- a quote or order read into a new contract: header, lines, interventions and its own
    // options, nothing written.
    void ReprendreDevis(const QString& dfNum, const QString& dfType, const EnteteDevis& e);
    // The sales editor's "Contrat" on a stored quote or order: DEVIS_EN_CONTRAT makes the whole
    // contract of it under the header chosen, in one transaction that also takes the contract's
    // number (the one typed, or the next of the numbering when numeroSaisi is empty). The number
    // given; a failure raises and leaves nothing written, the numbering untouched.
    static QString CreerDepuisDocument(const QString& dfType, const QString& dfNum, int exercice,
                                       const EnteteDevis& e, const QString& numeroSaisi);
};

// The numbering of the lines as stored: DF_LIG = DF_NB_LIG = position, each line's interventions
// under its position. Nothing else than the order of the lines decides it.
QString MessageRemiseNegative(double remise, double brut, bool gras);
