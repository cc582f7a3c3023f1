#pragma once
#include "common/ui/Form.h"

class QPushButton;
class TEditeurDesignation;
class TMdBdcFournisseur;

// "Commentaire": the order's free comment (DF_TEXTE_LIBRE), a rich text. "Valider" and "Fermer"
// keep what was typed in the order, written by its save; "Annuler" (Escape) asks, then puts back
// the comment of an order being edited as it was when the dialog opened.
class TFrmCommentBdCFou : public TForm {
    Q_OBJECT
public:
    explicit TFrmCommentBdCFou(TMdBdcFournisseur& md, QWidget* parent = nullptr);

    TEditeurDesignation* rve = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

    void BtnValiderClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdBdcFournisseur* md_;
    QString copie_;
};
