#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <QString>
#include <optional>

class TDataSet;
class THandlerGuard;
class TMdFactures;

// The rules of the line entry dialog that read or change the line being typed (the current row
// of the document's in-memory lines, CdsLigFactAff).

// The choices of the flat-price question (ChoixTarif): the minimum price keeping the quantity,
// the minimum as a flat rate, nothing changed.
inline constexpr int kChoixTarifMinimum = 0;
inline constexpr int kChoixTarifForfait = 1;
inline constexpr int kChoixTarifSans = 2;

// The line's tariff has a minimum flat price (APPLIQUER_FORFAIT "T") strictly above the line's
// amount before discount: the question is asked.
bool TarifMinimumAProposer(const TDataSet& ligne);
// Applies the answer to the line, which is being typed: the minimum price per unit keeping the
// quantity, or one unit at the minimum price, each with the unit "FORFAIT" and the minimum as the
// line's amount; nothing for the third. A quantity of 0 cannot share the minimum: the flat rate
// is applied.
void AppliquerChoixTarif(TDataSet& ligne, int choix);

// ---------------------------------------------------------------------------------------------
// The line entry dialog's personal-services page and its checks

// The dialog's pages and the components its refusals focus.
inline const QString kPageLigne = QStringLiteral("AdvLigFact");
inline const QString kPageLigneSP = QStringLiteral("AdvLigFactSP");
inline const QString kRGUniteSP = QStringLiteral("RGUniteSP");
inline const QString kEdIntervenant = QStringLiteral("EdIntervenant");
inline const QString kEdDateDebutPerFact = QStringLiteral("EdDateDebutPerFact");
inline const QString kEdDateFinPerFact = QStringLiteral("EdDateFinPerFact");
// A refusal naming this button opens the interventions of the line ("Détail des prestations").
inline const QString kBtnDetailPrestations = QStringLiteral("BtnDetailPrestations");
inline const QString kBtnCodeNature = QStringLiteral("BtnCodeNature");

// The interventions of the module's current line only (same number, type, rank and article),
// until the guard ends: then the filter the set had before comes back.
void FiltrerInterventionsLigne(TMdFactures& md, THandlerGuard& garde);

// A personal-services date before the activation of the client's immediate-advance account
// (CLI_SAP of the document's client, known to the URSSAF, status "OK"): the question whether to go
// on; false when the user does not. True without a question otherwise.
bool ConfirmerDateActivation(TMdFactures& md, const QDate& date);

// The save's checks of a personal-services line (SERV_PERS "T"), in order: its unit, then for a
// monthly one the worker and the period of its intervention and the activation date, for a
// detailed one the workers, dates and durations of its interventions and the activation date of
// the last one. A refusal of the detailed interventions names kBtnDetailPrestations. Nothing for
// another line.
Controle ControleLigneServicesPersonne(TMdFactures& md);
// A line eligible to the immediate advance (SAP_API_TIERS "T") needs its nature code.
Controle ControleCodeNatureLigne(const TDataSet& ligne);

// The hours or the flat amount of a personal service as its designation writes them: " - Durée : "
// and the hours (ConvIntHH) for an hour-based unit (below 2), " - Forfait : " and the amount for
// a flat one.
QString QuantitePrestation(int unite, double quantite);
// One paragraph of a designation, its text escaped (an empty one keeps its line).
QString ParagrapheDesignation(const QString& texte);
// A designation made of the article's own (rich or plain text), followed by the paragraphs of
// corps (HTML); corps alone without an article. Qt rich text.
QString DesignationArticleSuivie(const std::optional<QString>& designationArticle, const QString& corps);

// The designation of a detailed personal-services line describing its interventions: the
// article's own designation, an empty paragraph, the title "DETAIL DES PRESTATIONS", then one
// paragraph per intervention (date and duration, or date and flat rate); the title alone for an
// article the catalogue no longer has. Qt rich text.
QString DesignationDetailPrestations(TMdFactures& md);
