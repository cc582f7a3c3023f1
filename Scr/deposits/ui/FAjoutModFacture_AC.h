#pragma once
#include "common/ui/FAideDevBdcFact.h"
#include "common/ui/Form.h"
#include "deposits/core/MFactures_AC.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdFactures;
class TSDBLookupComboBox;

// Who opened a deposit editor: the deposit list (by "Visualiser" or not), or the deposits of the
// invoice open in the sales editor (a paid deposit is then only viewed).
enum class OrigineAcompte { Liste, Facture };
struct OuvertureAcompte {
    OrigineAcompte origine = OrigineAcompte::Liste;
    bool visualisation = false;
};

// "Facture d'acompte": the current deposit of the module's QrFactureAC, attached to an invoice
// (TFrmAjoutModFacture_AC) or made stand-alone (TFrmAjoutModFacture_ACC, with its date,
// description, split, client order number and entity). The two differ only by those fields and
// the checks of their save.
class TFrmEditeurAcompte : public TForm {
    Q_OBJECT
public:
    // mdFactures: the sales documents' module of the caller (the sales editor's when it opened
    // the deposits of its invoice: editeurFacture).
    TFrmEditeurAcompte(TMdFactures_AC& md, TMdFactures& mdFactures, OuvertureAcompte ouverture, bool libre,
                       bool editeurFacture, QWidget* parent);
    ~TFrmEditeurAcompte() override;

    void ActualiserEcran();
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnImprimerClick();
    void BtnEncaisserClick();
    void BtnAjoutBanqueClick();
    void CbxEntiteClick();
    void BtnAideEntiteClick();

    QLabel* LblNumero = nullptr;
    QLabel* LblFactAss = nullptr;                  // attached editor only
    QLabel* LblDate = nullptr;                     // attached editor only
    TDBPlannerDatePicker* EdDateFacture = nullptr; // stand-alone editor only
    QLabel* LblClient = nullptr;
    TDBAdvEdit* EdAcompte = nullptr;
    TSDBLookupComboBox* EdBanque = nullptr;
    QPushButton* BtnAjoutBanque = nullptr;
    TSDBLookupComboBox* EdModePaiement = nullptr;
    TSDBLookupComboBox* EdTypeArt = nullptr; // stand-alone editor only
    TDBAdvEdit* EdDescription = nullptr;     // stand-alone editor only
    TDBAdvEdit* EdNumBdcClient = nullptr;    // stand-alone editor only
    QCheckBox* CbxEntite = nullptr;          // stand-alone editor only
    TDBAdvEdit* EdAideEntite = nullptr;      // stand-alone editor only
    QPushButton* BtnAideEntite = nullptr;    // stand-alone editor only
    QLabel* LblAnnulation = nullptr;
    TDBAdvEdit* EdAnnulation = nullptr;
    QLabel* LblDateReglee = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnEncaisser = nullptr;
    QLabel* LblEncaisser = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afficher();
    void montrer(const QString& controle);
    QString champ(const char* nom) const;
    void enregistrerSiSaisi();

    TMdFactures_AC& md_;
    TMdFactures& mdFactures_;
    OuvertureAcompte ouverture_;
    bool libre_;
    bool editeurFacture_;
};

class TFrmAjoutModFacture_AC : public TFrmEditeurAcompte {
    Q_OBJECT
public:
    TFrmAjoutModFacture_AC(TMdFactures_AC& md, TMdFactures& mdFactures, OuvertureAcompte ouverture,
                           bool editeurFacture = false, QWidget* parent = nullptr);
};

class TFrmAjoutModFacture_ACC : public TFrmEditeurAcompte {
    Q_OBJECT
public:
    TFrmAjoutModFacture_ACC(TMdFactures_AC& md, TMdFactures& mdFactures, OuvertureAcompte ouverture,
                            QWidget* parent = nullptr);
};

// The editor of the module's current deposit shown modally: the stand-alone one for a deposit
// made alone and opened from the list, else the attached one.
void EditerAcompte(TMdFactures_AC& md, TMdFactures& mdFactures, OuvertureAcompte ouverture, QWidget* parent,
                   bool editeurFacture = false);

// "Sélectionner la facture pour saisie d'un acompte": the unpaid invoices not cancelled,
// searched by number, client and reference; "Suivant" goes on with the one chosen.
class TFrmAideFacture_Acpt : public TFrmAideDocument {
    Q_OBJECT
public:
    explicit TFrmAideFacture_Acpt(QWidget* parent = nullptr);

protected:
    void ConditionsSupplementaires(QStringList& conditions, QVariantMap& parametres) override;
};
// The invoice chosen, with its client, entity and client order number; nothing when the picker
// was left.
std::optional<FactureAcompte> SelectionnerFactureAcompte(QWidget* parent = nullptr);
