#pragma once
#include "catalogue/core/MArticles.h"
#include "common/ui/Form.h"

#include <QPointer>
#include <QVariant>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class TDBAdvEdit;

// "Tarif de l'article ou de la prestation": edits the current row of the article module's TblArtTarif,
// which the article editor has put in insert or edit state. Typing the cost, the margin, the
// gross or the net price recomputes the others through the data module; "Enregistrer" posts the
// row (the module's checks run), "Annuler" and "Fermer" undo this dialog's changes only.
class TFrmArtTarif : public TForm, public TFenetreTarif {
    Q_OBJECT
public:
    explicit TFrmArtTarif(TMdArticles& md, QWidget* parent = nullptr);
    ~TFrmArtTarif() override;

    // TFenetreTarif
    void FocusControle(const QString& controle) override;
    void ActiverForfait(bool actif) override;
    void CouleurMargeNette(bool positive) override;

    TDBAdvEdit* EdLibTarif;
    QLabel* LblPrixRevient;
    TDBAdvEdit* EdPrixRevient;
    TDBAdvEdit* EdMargeBrute;
    TDBAdvEdit* EdPrixBrut;
    TDBAdvEdit* EdMntEcoPart;
    TDBAdvEdit* EdCotisations;
    TDBAdvEdit* EdContForm;
    TDBAdvEdit* EdFraisChambre;
    TDBAdvEdit* EdPrixNet;
    QLabel* LblMargeNette;
    TDBAdvEdit* EdMargeNette;
    QLabel* LblSoit;
    TDBAdvEdit* EdMargeNetEuros;
    TDBAdvEdit* EdPrixForfait;
    QCheckBox* ChkAppliquerForfait;
    QCheckBox* ChkOffert;
    QLabel* LblNote;
    QPushButton* BtnAideCalcul;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;

    void FormShow();
    void ChkOffertClick();
    void ChkAppliquerForfaitClick();
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();
    void BtnAideCalculClick();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    TMdArticles* md_; // the article module, the editor's
    void EtatGratuit(bool gratuit);
    // Undoes what the dialog changed on the tariff and closes.
    void Abandonner();

    bool FTermine = false;
};

// The display picture of unit and tariff prices: three decimals with the three-decimals setting.
QString FormatPrix();
// The display pictures of the tariff amounts of the module's TblArtTarif: prices by FormatPrix,
// margins and contributions with two decimals.
void AppliquerFormatsTarif(TMdArticles& md);

// The open tariff dialog, while there is one.
extern QPointer<TFrmArtTarif> FrmArtTarif;
