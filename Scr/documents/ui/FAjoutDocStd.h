#pragma once
#include "common/core/ServicesDocuments.h"
#include "common/ui/Form.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class TDBAdvEdit;
class TMdDocuments;
class TSDBLookupComboBox;

// What the two windows that attach a file have: the document type (with its add-type button),
// the label, the file chosen, "Fermer", "Annuler" and "Enregistrer". The row is in the data
// module given, being entered; nothing reaches the database before "Enregistrer".
class TFrmAjoutDocBase : public TForm {
    Q_OBJECT
public:
    TSDBLookupComboBox* EdTypeDoc;
    QToolButton* BtnAjoutDepense;
    TDBAdvEdit* EdNomDoc;
    QPushButton* BtnRepPDF;
    QLabel* LblChemPDF;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnEnregistrer;

    void BtnRepPDFClick();
    void BtnAjoutDepenseClick();
    void BtnAnnulerClick();
    void BtnEnregistrerClick();
    TMdDocuments& Module() const { return md_; }

protected:
    TFrmAjoutDocBase(const QString& caption, TMdDocuments& md, QWidget* parent);
    ~TFrmAjoutDocBase() override;
    // The rows of the grid of fields: the window adds its own between them (AjouterLigne).
    QGridLayout* Champs() const { return champs_; }
    void AjouterLigne(const QString& libelle, QWidget* champ, QWidget* aCote = nullptr);
    void AjouterLigne(QWidget* champ);
    // The file row, the note and the buttons: call after the window's own rows.
    void Terminer();
    // The checks of the window's own after the required fields (the record choice).
    virtual void ControlerAvantEnregistrement() {}
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

    TMdDocuments& md_;

private:
    QGridLayout* champs_;
    int lignes_ = 0;
};

// "Rattacher un document": a file attached to the record of the calling screen (its kind and
// keys as given).
class TFrmAjoutDocStd : public TFrmAjoutDocBase {
    Q_OBJECT
public:
    TFrmAjoutDocStd(TMdDocuments& md, const RattachementDocument& r, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    RattachementDocument r_;
    bool premier_ = true;
};
