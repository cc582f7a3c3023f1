#pragma once
#include "common/core/MontantsDocument.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// What the sales document data module (TMdFactures) asks of the windows open on its document,
// and the one context they share: the opening mode, the windows that observe the document and
// the dialogs it needs. The module runs every rule with no window; a window registers itself in
// the context while it is open and clears itself when it closes, and the module tells it what
// changed. The current document type is the application context's WTypeDoc; the running
// totals are the module's own (TMdFactures::MntFactHT, TotalEcoPart).

// A window whose control a refused check focuses (the component name: "EdReference"…); it also
// resets its modal result, so that a refusal keeps it open.
class IFenetreDocument {
public:
    virtual ~IFenetreDocument() = default;
    virtual void MontrerControle(const QString& controle) = 0;
};

// The document list TFrmFactures.
class IListeDocuments {
public:
    virtual ~IListeDocuments() = default;
    // The list's buttons follow the current document (after a move, a cancel).
    virtual void MajBoutons() = 0;
    // The text of the list's entity filter EdEntite ("TOUTES", the company or an entity).
    virtual QString EntiteFiltre() const = 0;
    // "Afficher toutes les factures" (CbxToutesLesFactures) is ticked: an editor open on a document
    // just validated or cashed is rebuilt for viewing rather than closed.
    virtual bool ToutesLesFactures() const { return true; }
};

// The editor TFrmAjoutModFactures_Light.
class IEditeurDocument : public IFenetreDocument {
public:
    // The totals panel, from the module's amounts (AfficherTotaux).
    virtual void AfficherTotaux() = 0;
    // The header changed state (browse, edit, insert) or its flags: the editor enables its save,
    // cancel, line and action buttons from the module's document.
    virtual void EtatDocumentChange() = 0;
    // The current line or the line count changed: navigation, move and line buttons.
    virtual void EtatLignesChange() = 0;
    // The "Autre Entité" box CbxEntite: checked by the user, and shown for a new document.
    virtual bool AutreEntite() const = 0;
    virtual void MontrerEntite(bool autreEntite) = 0;
    // The unit of the loyalty discount, LblUnitRemFid ("%", "€" or empty).
    virtual void MontrerUniteFidelite(const QString& unite) = 0;
    // The global discount type changed: EdRemise enabled (limit 100 for a percentage, none for
    // an amount) or disabled, and its unit LblUTRemise.
    virtual void MontrerTypeRemise(TypeRemise type) = 0;
    // The document's loyalty points are to be computed again (CalculPointsFidelite).
    virtual void RecalculerFidelite() = 0;
};

// The line entry dialog TFrmAjoutLigFact.
class ISaisieLigne : public IFenetreDocument {
public:
    // The tariff box EdArtTarif.
    virtual void ActiverTarif(bool actif) = 0;
    // The price fields (EdArtPU, EdArtPU2), the discount type and the discount amount.
    virtual void ActiverPrix(bool prix, bool typeRemise, bool montantRemise) = 0;
    // The discount amount field and its label ("Pourcentage remise" or "Montant remise").
    virtual void MontrerRemiseLigne(bool actif, const QString& libelle) = 0;
    // The rich designation editor shows the line's designation again.
    virtual void ActualiserDesignation() = 0;
    // The personal-services page (AdvLigFactSP) or the normal page (AdvLigFact); which one shows.
    virtual void MontrerPageServicesPersonne(bool servicesPersonne) = 0;
    virtual bool PageServicesPersonne() const = 0;
    // Monthly invoicing: the period and worker fields shown and the interventions button
    // hidden; per intervention the reverse.
    virtual void MontrerPeriode(bool mensuel) = 0;
    // The interventions button, as if clicked.
    virtual void SaisirInterventions() = 0;
    // The designation editor takes this text (Qt rich text) in place of what it holds.
    virtual void EcrireDesignation(const QString& texte) = 0;
};

// The options dialog TFrmFactOptions.
class IOptionsDocument {
public:
    virtual ~IOptionsDocument() = default;
    virtual void AfficherTotalOptions(double total) = 0; // LblTotal
    virtual void EtatOptionsChange(bool enSaisie) = 0;   // BtnEnregistrer, BtnAnnuler
};

// The deposit-invoice editor TFrmAjoutModFacture_AC.
class IEditeurAcompte {
public:
    virtual ~IEditeurAcompte() = default;
    virtual void EtatAcompteChange(bool enSaisie) = 0; // BtnEnregistrer, BtnAnnuler
};

// The dialogs every new document context starts with, registered at start-up by the windows of
// the sales documents (sales/ui/InstallationVentes.h); unset until then.
struct DialoguesDocument {
    std::function<QString(const QString& type)> SaisieNumFact;
    std::function<std::optional<QDate>()> SelectDateFactAC;
    std::function<QString(const QString& prefixe, int longueur)> SaisieCodeClient;
};
DialoguesDocument& DialoguesDocumentFenetres();

struct ContexteDocument {
    // How the list opened the document (set by its hand-over, read by the editor and the module).
    bool ModeCreation = false;
    bool ModeConsultation = false;      // view only: no change puts the header in edit
    bool ReglementsDesaffectes = false; // a correction: the payments may be released at the save
    bool ChangementEtat = false;        // the list changes the state: the save's short form

    // The windows open on the document; null while closed.
    IListeDocuments* Liste = nullptr;
    IEditeurDocument* Editeur = nullptr;
    ISaisieLigne* SaisieLigne = nullptr;
    IOptionsDocument* Options = nullptr;
    IFenetreDocument* SaisieContact = nullptr; // TFrmAjoutContactClientFact
    IEditeurAcompte* EditeurAcompte = nullptr;

    // The dialogs the rules need, registered by the editor's subsystem. The number of a type
    // typed by the user (SaisieNumFact: a number no document holds, empty when cancelled); the
    // date of a deposit invoice (SelectDateFactAC: nothing when cancelled). Unset: no number is
    // typed, no date asked.
    std::function<QString(const QString& type)> SaisieNumFact = DialoguesDocumentFenetres().SaisieNumFact;
    std::function<std::optional<QDate>()> SelectDateFactAC = DialoguesDocumentFenetres().SelectDateFactAC;
    // The code of a client created by the document's save when codes are typed by hand
    // (SaisieCodeClient: the prefix and the code's length; empty when cancelled). Unset: no code
    // is typed and such a client is not created.
    std::function<QString(const QString& prefixe, int longueur)> SaisieCodeClient =
        DialoguesDocumentFenetres().SaisieCodeClient;
};
