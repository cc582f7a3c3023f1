#pragma once
#include "common/ui/AdresseRecherche.h"
#include "common/ui/FListeReference.h"

class QComboBox;
class QLabel;
class TDBAdvEdit;
class TMdIntervenants;
class TSDBLookupComboBox;

// "Ajout / Modification d'un intervenant": one worker, the current row of the module's list
// that the caller has put in insert or edit. The code is shown, not typed; the postal code and
// the town are looked up in the postal codes as the focus leaves them; the SIREN is asked of a
// personal-services association only. "Enregistrer" checks and writes the worker in its own
// transaction, then the list goes back to it.
class TFrmAjoutModIntervenant : public TFrmSaisieReference {
    Q_OBJECT
public:
    explicit TFrmAjoutModIntervenant(TMdIntervenants* md, QWidget* parent = nullptr);
    ~TFrmAjoutModIntervenant() override;

    QLabel* DBTxtCode = nullptr;
    QComboBox* CbCivilite = nullptr;
    TDBAdvEdit* EdNom = nullptr;
    TDBAdvEdit* EdPrenom = nullptr;
    TDBAdvEdit* EdAdresse1 = nullptr;
    TDBAdvEdit* EdAdresse2 = nullptr;
    TDBAdvEdit* EdLieuDit = nullptr;
    TDBAdvEdit* EdBP = nullptr;
    TDBAdvEdit* EdCP = nullptr;
    QComboBox* EdListCP = nullptr;
    TDBAdvEdit* EdVille = nullptr;
    QComboBox* EdListVille = nullptr;
    TSDBLookupComboBox* CbPays = nullptr;
    TDBAdvEdit* EdTel = nullptr;
    TDBAdvEdit* EdPortable = nullptr;
    TDBAdvEdit* EdFax = nullptr;
    TDBAdvEdit* EdMail = nullptr;
    TDBAdvEdit* EdSiren = nullptr;
    QLabel* LblSiren = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // The postal code and town look-ups of the field the focus leaves.
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void FormShow();
    TMdIntervenants* md_;
    bool cpVilleTrouve_ = false; // the postal code and the town settled by a list or a single match
    AdresseRecherche adresse_;
    RequetesCodesPostaux requetes_;
};

// The entry alone (the article card, the settings): a module of its own on the whole list, a new
// worker inserted; the window's modal result.
int SaisieNouvelIntervenant(QWidget* parent = nullptr);
