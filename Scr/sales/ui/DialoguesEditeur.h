#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TMdFactures;
struct ChoixAvoir;
struct FactureOrigineAvoir;

// The dialogs the document editor opens, each through the routine its own unit registers at
// start-up (InstallerFenetresVentes); while one is missing, the control that opens it is drawn
// disabled. The client picker "Sélection Client" is the common one.
struct DialoguesEditeur {
    // The line entry dialog (TFrmAjoutLigFact) on the current line of CdsLigFactAff, put in insert
    // or edit before; the dialog posts or cancels it.
    std::function<void(TMdFactures& md, QWidget* parent)> SaisieLigne;
    // The client typed in the document (AjoutClientFact): a first entry starts from an empty
    // client; true on "Valider".
    std::function<bool(TMdFactures& md, bool premiereSaisie, QWidget* parent)> AjoutClientFact;
    // The entity picker (SelectEntite): the name chosen, nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent)> SelectEntite;
    // The document's comment (TFrmComment) on the document record, put in edit before.
    std::function<void(TMdFactures& md, QWidget* parent)> Commentaire;
    // A stored client (code) chosen in "Sélection Client"; nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent)> SelectClient;
    // A new credit note: the number of its invoice outside the database (SaisieNumFactOrphelin,
    // empty when none was typed), or the invoice of the database it is made from
    // (SelectFactureAvoir) and what of it is refunded (SelectLigFactAvoir, on CdsLigFact).
    std::function<QString(QWidget* parent)> SaisieNumFactOrphelin;
    std::function<bool(QString& facture, QWidget* parent)> SelectFactureAvoir;
    std::function<bool(const FactureOrigineAvoir& origine, ChoixAvoir& choix, QWidget* parent)>
        SelectLigFactAvoir;
    // The quote (or, with bdc, the quote or order) a document is made from (SelectDevis): its
    // number, nothing when cancelled.
    std::function<std::optional<QString>(bool bdc, QWidget* parent)> SelectDevis;
    // "Acomptes client": the deposits of the invoice (the module's current document), to change
    // them or, viewed, to print one; the invoice's requested deposit follows its attachments.
    // enregistrer saves the invoice as "Enregistrer" does (false when the save was refused).
    std::function<void(TMdFactures& md, bool consultation, const std::function<bool()>& enregistrer,
                       QWidget* parent)>
        AcomptesClient;
    // "Contrat" (the contracts' windows) on a stored document of a type, number and fiscal year:
    // the contract made of a quote or an order, the contracts of an invoice.
    std::function<void(const QString& type, const QString& numero, int exercice, QWidget* parent)> Contrat;
};

// The editor's dialogs, for the whole program (the tests put their own in place).
DialoguesEditeur& DialoguesEditeurFacture();
