#pragma once
#include "common/core/ServicesDocuments.h"
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class QToolButton;
class TControlesScanner;
class TDBAdvEdit;
class TMdScanDoc;
class TSDBLookupComboBox;

// "Scanner un document": a paper scanned into a one-page PDF in a folder the user picks, and
// attached to the record of the calling screen (its kind and keys as given).
class TFrmScanDoc : public TForm {
    Q_OBJECT
public:
    TFrmScanDoc(const QString& dossier, const RattachementDocument& r, QWidget* parent = nullptr);
    ~TFrmScanDoc() override;
    TMdScanDoc* Module() const { return md_; }

    TDBAdvEdit* EdNomDoc;
    TSDBLookupComboBox* EdTypedoc;
    QToolButton* BtnAjoutDoc;
    QPushButton* BtnRepPDF;
    QLabel* LblChemPDF;
    TDBAdvEdit* EdNomFic;
    TControlesScanner* Scanner;
    QPushButton* BtnFermer;
    QPushButton* BtnScanner;
    QPushButton* BtnAbandon; // enabled while a scan runs: stops it
    QPushButton* BtnRefresh;

    void BtnRepPDFClick();
    void BtnAjoutDocClick();
    void BtnRefreshClick();
    void BtnScannerClick();
    void WIAScanScanError();
    void WIAScanScanAbort();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Activer(bool choisi);
    TMdScanDoc* md_;
    bool premier_ = true;
};

// The folder dialog of the scanning windows ("Sélectionner un répertoire"); empty when cancelled.
QString ChoisirDossierScan(QWidget* parent, const QString& actuel);
