#pragma once
#include "setup/core/AssistantEntite.h"
#include "setup/ui/AssistantPages.h"

#include <QPointer>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class TEditeurPied;
class TMdParametrage;
class TRadioGroup;
class TDBAdvEdit;

// The trading entities' assistant of the settings page "Multi-Entités": the five steps TFrmEntites
// and TFrmEntite2 to TFrmEntite5 (the pages of PcPages) on the current row of the settings
// module's QrEntites, which the page has appended (creation) or put into edit: the name and
// contacts, the logo and the documents' colours, the footers of invoices, quotes and orders.
class TFrmEntites : public TAssistantPages {
    Q_OBJECT
public:
    TFrmEntites(TMdParametrage& md, bool creation, QWidget* parent = nullptr);
    ~TFrmEntites() override;

    TAssistantEntite& Assistant() const { return *assistant_; }

    // Step 1
    TDBAdvEdit *EdEntiteRaisoc, *EdCourriel, *EdSiteWeb, *EdEnteteFactLig1, *EdEnteteFactLig2,
        *EdEnteteFactLig3;
    // Step 2
    QLabel* AdvPicture;
    QPushButton *BtnCharger, *BtnSupprimer;
    std::array<TRadioGroup*, 7> Couleurs{}; // in the order of kTypesCouleur
    std::array<QLabel*, 7> Selecteurs{};

    void EdEntiteRaisocExit();
    // "Charger": the picture chosen (AppContext.pictureChoice, else the open-picture dialog),
    // reduced to 150 pixels wide at most, staged as the entity's logo.
    void BtnChargerClick();
    void BtnSupprimerClick();

protected:
    Controle ControleEtape(int etape) override;
    void Terminer() override;
    void AnnulerSaisie() override;
    void EntrerEtape(int etape) override;

private:
    void construireEtape1();
    void construireEtape2();
    void construireEtapePied(int etape, const char* nom, const QString& titre, const QString& entete);
    void afficherEtape2();
    void afficherLogo();

    std::unique_ptr<TAssistantEntite> assistant_;
    std::array<TEditeurPied*, 3> pieds_{}; // invoices, quotes, orders (kPiedsEntite)
};

extern QPointer<TFrmEntites> FrmEntites;
