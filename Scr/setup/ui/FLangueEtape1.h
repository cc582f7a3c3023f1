#pragma once
#include "setup/core/AssistantLangue.h"
#include "setup/ui/AssistantPages.h"

#include <QPointer>
#include <array>
#include <memory>

class TDBAdvEdit;
class TEditeurPied;
class TMdParametrage;

// The translation assistant of the settings page "Multi-lingue": the six steps TFrmLangueEtape1
// to TFrmLangueEtape6 (the pages of PcPages) on the current row of the settings module's
// QrLanguage, which the page has appended (creation) or put into edit. Every field is named after
// its column (NomControleColonne: EdCodeLang, EdNomFacture…); the footers of steps 5 and 6 are
// footer editors (EdMlPiedFact, EdMlPiedDevis, EdMlPiedBdc, EdMlPiedContrat).
class TFrmLangueEtape1 : public TAssistantPages {
    Q_OBJECT
public:
    TFrmLangueEtape1(TMdParametrage& md, bool creation, QWidget* parent = nullptr);
    ~TFrmLangueEtape1() override;

    TAssistantLangue& Assistant() const { return *assistant_; }

protected:
    Controle ControleEtape(int etape) override;
    void Terminer() override;
    void AnnulerSaisie() override;
    void EntrerEtape(int etape) override;

private:
    void construireEtape(int etape, const char* nom, const QString& titre,
                         const std::vector<std::vector<const char*>>& colonnes);
    // The edit of a column: named after it, as wide as its size asks, with its hint.
    TDBAdvEdit* champColonne(QWidget* parent, const ColonneLangue& c);
    QWidget* groupe(QWidget* page, const char* titre, int etape);
    QWidget* groupeMentions(QWidget* page, int etape);
    void AdvCodeExit();

    std::unique_ptr<TAssistantLangue> assistant_;
    // The footers: invoices, quotes, orders, contracts (kPiedsLangue).
    std::array<TEditeurPied*, 4> pieds_{};
};

extern QPointer<TFrmLangueEtape1> FrmLangueEtape1;
