#pragma once
#include "common/ui/Form.h"

class QPushButton;
class TDataSource;
class TEditeurDesignation;
class TMdFactures;

// "Commentaire": the document's free comment (DF_TEXTE_LIBRE of the document record of the
// module the editor passes), a rich text printed on the document. "Valider" and "Fermer" keep
// what was typed (a comment with no visible text is stored as none); "Annuler" (Escape) asks,
// then puts back the comment the document held when the window opened. Nothing is written to the
// database: the editor's save does it.
class TFrmComment : public TForm {
    Q_OBJECT
public:
    explicit TFrmComment(TMdFactures& md, QWidget* parent = nullptr);

    TEditeurDesignation* rve = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

    void BtnValiderClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdFactures* md_;
    TDataSource* dsFactures_;
    QString copie_;
};

// Shows the comment of the module's current document; the window's modal result.
int OuvrirCommentaire(TMdFactures& md, QWidget* parent = nullptr);
