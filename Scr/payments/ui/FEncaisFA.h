#pragma once
#include "common/core/ServicesReglements.h"
#include "common/ui/Form.h"
#include "payments/ui/FenetreEncaissement.h"

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDBAdvEdit;
class TEncaissementFacture;

// "Encaissement [Etape 1]": what the cash-in of an invoice does, its deposit and/or a global or
// partial payment. The deposit's tick stays off while no deposit cash-in is installed.
class TFrmChoixEncais : public TForm {
    Q_OBJECT
public:
    explicit TFrmChoixEncais(QWidget* parent = nullptr);

    QCheckBox* ChkAcompte;
    QCheckBox* ChkReglement;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;

    void BtnValiderClick();
};

// The step-1 choice: the ticks, nothing when cancelled.
std::optional<IServicesReglements::ChoixEncaissement> ChoixEncaissement(QWidget* parent = nullptr);

// "Information - Facture N°…": an amount smaller than what is due. Its result is the choice:
// 0 "Corriger" (also when closed otherwise), 1 "Paiement partiel", 2 a discount, 3 an
// early-payment discount (offered when the settings allow it).
class TFrmMessageRglt : public TForm {
    Q_OBJECT
public:
    TFrmMessageRglt(const QString& numero, QWidget* parent = nullptr);

    QLabel* LblMessage;
    QPushButton* BtnCorriger;
    QPushButton* BtnPartiel;
    QPushButton* BtnRemise;
    QPushButton* BtnEscompte;
    int Choix() const { return choix_; }

private:
    void choisir(int choix);
    int choix_ = 0;
};

// An amount larger than what is due: 0 "Corriger", 2 a credit note of the gap.
class TFrmMessageRglt2 : public TForm {
    Q_OBJECT
public:
    explicit TFrmMessageRglt2(QWidget* parent = nullptr);

    QLabel* LblMessage;
    QPushButton* BtnCorriger;
    QPushButton* BtnAvoir;
    int Choix() const { return choix_; }

private:
    int choix_ = 0;
};

int ChoixEcartReglement(const QString& numero, const QString& type, QWidget* parent = nullptr);
int ChoixEcartReglement2(QWidget* parent = nullptr);

// "Encaisser le paiement de la facture": the payment being entered (the central module's
// CdsRecette, prepared by the caller), the client's open credit notes to deduct, and "Encaisser",
// which records the case its amounts and answers decide in one transaction.
class TFrmEncaisFA : public TFrmEncaissementBase {
    Q_OBJECT
public:
    // recette, avoirs: the central module's CdsRecette and CdsAvoir.
    TFrmEncaisFA(TClientDataSet& recette, TClientDataSet& avoirs, bool seulReglement,
                 QWidget* parent = nullptr);
    ~TFrmEncaisFA() override;

    QLabel* LblMntAvoirRbt;
    QLabel* LblMntAvoir;
    TDBAdvEdit* EdMontant;
    QLabel* LblAvoirs;
    QTableView* GrdAvoir;

    void BtnEnregistrerClick() override;
    void BtnAnnulerClick() override;

protected:
    void PreparerEncaissement() override;
    bool AvoirsSelectionnables() const override;
    void afficherMontants() override;

private:
    std::unique_ptr<TEncaissementFacture> enc_;
};

// The payment screen shown modally on the pending receipt: the amount cashed, 0 when cancelled.
double EncaisserFacture(bool seulReglement, QWidget* parent = nullptr);
