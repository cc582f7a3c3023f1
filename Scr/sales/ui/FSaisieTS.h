#pragma once
#include "common/ui/Form.h"

#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class TDBAdvEdit;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TMdFactures;

// The tourist tax of a stay: taxable nights, exempted nights by reason, the unit tax and the
// commune's additional tax; the dataset computes the totals. Two windows share it, on two
// records (table below): the tax of a document (TFrmSaisieTS) and the tax to refund on a credit
// note (TFrmSaisieTSAV). Nothing is written here.
//
// |                      | TFrmSaisieTS                          | TFrmSaisieTSAV                     |
// | caption              | Saisir les éléments de la taxe de     | Taxe de séjour à rembourser        |
// |                      | séjour                                |                                    |
// | record               | TblTaxeSejour of the document module  | CdsTaxeSejour of the central module|
// | additional tax       | MNT_TAXE_ADITIONNELLE                 | MNT_TAXE_ADITIONELLE               |
// | viewing only         | for a document opened for viewing     | never                              |
// | "Valider" also       | marks the document changed and shows  | -                                  |
// |                      | the editor's totals again             |                                    |
class TFrmSaisieTaxeSejour : public TForm {
    Q_OBJECT
public:
    TDBAdvEdit* EdNuiteesAss;
    TDBAdvEdit* EdMntTSUnitaire;
    TDBAdvEdit* EdMoins18;
    TDBAdvEdit* EdSaison;
    TDBAdvEdit* EdUrgence;
    TDBAdvEdit* EdAutres;
    TDBAdvEdit* EdMntAdd;
    QLabel* LblMntAdd;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;

    void BtnValiderClick();
    void BtnAnnulerClick();

protected:
    struct Variante {
        const char* nom;
        const char* titre;
        const char* colonneAdditionnelle;
    };
    // apresValider: what "Valider" does once the record is posted.
    TFrmSaisieTaxeSejour(const Variante& v, TDataSource* source, TDataSet& taxe, bool consultation,
                         std::function<void()> apresValider, QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    TDataSet* taxe_;
    bool consultation_;
    std::function<void()> apresValider_;
};

// The tax of the document open in the editor; the caller puts TblTaxeSejour in insert or edit
// before opening it for entry.
class TFrmSaisieTS : public TFrmSaisieTaxeSejour {
    Q_OBJECT
public:
    TFrmSaisieTS(TMdFactures& md, bool consultation, QWidget* parent = nullptr);
};

// The tax to refund, picked with the lines of a credit note made from an invoice.
class TFrmSaisieTSAV : public TFrmSaisieTaxeSejour {
    Q_OBJECT
public:
    // taxe: the tax to refund (the central module's CdsTaxeSejour), with its source.
    TFrmSaisieTSAV(TClientDataSet& taxe, TDataSource& source, QWidget* parent = nullptr);
};

// The one open window of a document's tax (cleared when it closes).
extern QPointer<TFrmSaisieTS> FrmSaisieTS;
