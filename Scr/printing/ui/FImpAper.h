#pragma once
#include "common/ui/Form.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class TRadioGroup;

// What the user chose before a document or a report goes out: 0 print it directly, 1 preview it;
// and, where the dialog showed the box, send it by mail, print it as a duplicate, in black and
// white (a box not shown reads false).
struct TChoixImpression {
    int Choix = 1;
    bool EnvoiMail = false;
    bool Duplicata = false;
    bool NoirEtBlanc = false;
};

// "Choix de l'impression": direct print or preview, the optional boxes, and the printer, shown
// and chosen here (the system's default each time the dialog is made; "Aucune imprimante" on a
// machine without one, where preview and PDF still work). The defaults come from the print
// settings (ParamImp) each time it shows. Enter validates from any control, Escape cancels; a box
// hidden leaves its place empty.
class TFrmImpAper : public TForm {
    Q_OBJECT
public:
    explicit TFrmImpAper(QWidget* parent = nullptr);

    TRadioGroup* RgChoixImpression;
    QCheckBox* CbxEnvoiMail;
    QCheckBox* CbxDuplicata; // null in the supplier orders' dialog
    QCheckBox* CbxNoirEtBlanc;
    QLabel* Label5;
    QLabel* LblImpDefaut;
    QPushButton* BtnChoixImprimante;
    QPushButton* BtnValider; // "BtnOk" in the supplier orders' dialog
    QPushButton* BtnAnnuler;

    // The answer, read after an accepted dialog.
    TChoixImpression Choix() const;
    // Shows the dialog modally: the answer, none when cancelled.
    std::optional<TChoixImpression> Demander();

    void FormCreate();
    void FormShow();
    void BtnValiderClick();
    void BtnAnnulerClick();
    void BtnChoixImprimanteClick();
    // false: the mail tick shows unticked and disabled (a window that only prints or previews).
    void SetMailPossible(bool possible) { mailPossible_ = possible; }

protected:
    // bonDeCommande: the supplier orders' variant, without the duplicate box.
    TFrmImpAper(bool bonDeCommande, QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    void afficherImprimante();
    int largeurCase() const;
    bool bonDeCommande_;
    bool mailPossible_ = true;
};

// The print choices; none when the user cancelled (the caller then gives up silently).
// ChoixImpression: the choice and black and white; ChoixImpressionMail: with the mail;
// ChoixImpressionDuplicata: with the mail and the duplicate (the sales documents' callers put
// the duplicate into WDuplicata). With mail false the mail tick shows unticked and disabled, for
// a window that only prints or previews. The supplier orders' is ChoixImpressionBdC
// (FImpAperBdC.h).
std::optional<TChoixImpression> ChoixImpression(QWidget* parent = nullptr);
std::optional<TChoixImpression> ChoixImpressionMail(QWidget* parent = nullptr, bool mail = true);
std::optional<TChoixImpression> ChoixImpressionDuplicata(QWidget* parent = nullptr, bool mail = true);
