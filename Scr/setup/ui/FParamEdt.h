#pragma once
#include "common/ui/Form.h"
#include "setup/ui/FParamEdtPages.h"

class QPushButton;
class QTabWidget;
class TMdParamEdt;

// The header designer "Paramétrage des éditions": the print settings of PARAM_EDT (margins and
// legal mentions), the company logo, and the page preview of the printed header on which the user
// places its elements. The print settings are saved with "Enregistrer" (the window stays open);
// the header's layout is written as each element is set. It works on the data module its opener
// gives it.
class TFrmParamEdt : public TForm, public IFenetreParamEdt {
    Q_OBJECT
public:
    explicit TFrmParamEdt(TMdParamEdt& md, QWidget* parent = nullptr);
    ~TFrmParamEdt() override;

    TMdParamEdt& Module() override { return *md_; }
    void LogoCharge() override;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void AdvPrincipaleChange(int index);

    TMdParamEdt* md_;
    QTabWidget* AdvPrincipale = nullptr;
    TPageParamEdtGeneral* general_ = nullptr;
    TPageParamEdtLogo* logo_ = nullptr;
    TPageParamEdtEntete* entete_ = nullptr;
    QPushButton *BtnFermer = nullptr, *BtnAnnuler = nullptr, *BtnEnregistrer = nullptr;
};

// Registers the opener "TFrmParamEdt" (the main window's "Edition" entry, built hidden).
void InstallerFenetreParamEdt();
