#pragma once
#include "common/ui/Form.h"
#include "contracts/core/EditionContrat.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TAdvEdit;
class TEditeurDesignation;
class TPlannerDatePicker;
class TSDataSource;
class TSQuery;
struct BoutonsNavigation;

// "Contrat d'abonnement": the number of the contract a quote or an order becomes, with its type,
// periodicity and start chosen. The sales editor's window (TFrmContrat) and the contract editor's
// (TFrmContrat2) are this one class; they differ only by their component name.
class TFrmContrat : public TForm {
    Q_OBJECT
public:
    enum class Origine { DocumentVente, EditeurContrat };
    TFrmContrat(const QString& numero, Origine origine, QWidget* parent = nullptr);
    ~TFrmContrat() override;
    QLineEdit* EdNumContrat;
    QComboBox* EdTypeContrat;
    QComboBox* EdPeriodicite;
    TPlannerDatePicker* EdDateDebut;
    QPushButton *BtnEnregistrer, *BtnAnnuler, *BtnFermer;
    TContratEdition::EnteteDevis Valeurs() const;
    void BtnEnregistrerClick();
};
// The header chosen; nothing when cancelled. SaisieContrat for the sales editor,
// SaisirEnteteContratDevis for the contract editor.
std::optional<TContratEdition::EnteteDevis> SaisieContrat(const QString& numero, QWidget* parent = nullptr);
std::optional<TContratEdition::EnteteDevis> SaisirEnteteContratDevis(const QString& numero,
                                                                     QWidget* parent = nullptr);

// "Options contrat": file fees, escompte (its amount shown), carriage and whether the global
// discount covers the fees. "Valider" refuses an escompte above 100 %.
class TFrmContratOptions : public TForm {
    Q_OBJECT
public:
    TFrmContratOptions(const TContratEdition& contrat, QWidget* parent = nullptr);
    ~TFrmContratOptions() override;
    TAdvEdit *EdFraisDossier, *EdEscompte, *EdFraisPort;
    QLabel *LblMntEscompte, *LblTotal;
    QCheckBox *CbxRemFdp, *CbxRemFdd;
    QPushButton *BtnValider, *BtnAnnuler, *BtnFermer;
    OptionsContrat Options() const;
    void BtnValiderClick();
    void BtnAnnulerClick();

private:
    void Actualiser();
    TContratEdition c_;
};
// The options changed; nothing when cancelled.
std::optional<OptionsContrat> SaisirOptionsContrat(const TContratEdition& contrat, QWidget* parent = nullptr);

// "Commentaire": the contract's rich-text comment. "Annuler" (Escape) asks before dropping what
// was typed; a comment whose plain text is empty is stored empty.
class TFrmComment_Contrat : public TForm {
    Q_OBJECT
public:
    TFrmComment_Contrat(const QString& commentaire, QWidget* parent = nullptr);
    TEditeurDesignation* EdCommentaire;
    QPushButton *BtnValider, *BtnAnnuler, *BtnFermer;
    QString Commentaire() const;
    void BtnAnnulerClick();
};
std::optional<QString> SaisirCommentaireContrat(const QString& commentaire, QWidget* parent = nullptr);

// "Contrat associé": the contracts an invoice was made from, with the period it invoiced.
class TFrmContratsAssocies : public TForm {
    Q_OBJECT
public:
    TFrmContratsAssocies(const QString& facture, QWidget* parent = nullptr);
    ~TFrmContratsAssocies() override;
    TSQuery* QrContrats;
    QLabel *LblNumContrat, *LblDate, *LblDebut, *LblFin, *LblType, *LblPeriodicite, *LblMontant,
        *LblProchaine;
    QCheckBox *CbxValide, *CbxClos;
    QPushButton* BtnFermer;

private:
    void Afficher();
    std::unique_ptr<BoutonsNavigation> navigation_;
};
bool AfficherContratsAssocies(const QString& facture, QWidget* parent = nullptr);

// The sales editor's "Contrat" on a stored document: on an invoice the contracts it belongs to;
// on a quote or an order a new contract made of it, its number typed first when contract numbers
// are typed (cancelled: nothing more), then its header; the contract written in one transaction
// that takes its number. Any other type: nothing.
void ContratDepuisDocument(const QString& dfType, const QString& dfNum, int exercice,
                           QWidget* parent = nullptr);
