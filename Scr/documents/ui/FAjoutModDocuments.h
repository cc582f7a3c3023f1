#pragma once
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class QToolButton;
class TChoixRattachement;
class TControlesScanner;
class TDBAdvEdit;
class TMdDocuments;
class TSDBLookupComboBox;

// "Numériser un document": a paper scanned (whole bed or partial area) into a one-page PDF,
// attached to a record the user picks in the record choice, on the row the list of all
// attachments has inserted.
class TFrmAjoutModDocument : public TForm {
    Q_OBJECT
public:
    explicit TFrmAjoutModDocument(TMdDocuments& md, QWidget* parent = nullptr);
    ~TFrmAjoutModDocument() override;

    TDBAdvEdit* EdId;
    TSDBLookupComboBox* EdTypeDoc;
    QToolButton* BtnAjoutDepense;
    TDBAdvEdit* EdNomDoc;
    TChoixRattachement* Rattachement;
    QPushButton* BtnRepPDF;
    QLabel* LblChemPDF;
    TDBAdvEdit* EdNomFic;
    TControlesScanner* Scanner;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnEnregistrer;

    void BtnRepPDFClick();
    void BtnAjoutDepenseClick();
    void BtnAnnulerClick();
    void BtnEnregistrerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Activer(bool choisi);
    TMdDocuments& md_;
    bool premier_ = true;
};
