#pragma once
#include "clients/core/MClient.h"
#include "clients/ui/FicheClientPage.h"
#include "common/ui/AdresseRecherche.h"
#include "common/ui/Form.h"

#include <QPointer>
#include <QStringList>
#include <vector>

class QListWidget;
class QPushButton;
class QStackedWidget;
class TPageClientAdresse;
class TPageClientContacts;
class TPageClientFidelite;
class TPageClientSAP;

// "Fiche Client": creates or modifies one client with everything attached to it, on the client
// data module of the list window, which its opener passes and which the list puts in insert
// ("Créer") or edit ("Modifier") state before opening the card. The pages have no tabs: the side
// list LstMenu chooses them. Each page is a class of its own (FicheClient<Page>.h) with private
// controls; the card tells it when it opens, shows, comes to the front and saves (TPageFiche),
// and offers it the module and what the pages share (IFicheClient). The save posts the satellite
// rows and last the client row, whose post writes everything in one transaction.
class TFrmAjoutModClient_2 : public TForm, public ICarteClient, public IFicheClient {
    Q_OBJECT
public:
    explicit TFrmAjoutModClient_2(TMdClient& md, QWidget* parent = nullptr);
    ~TFrmAjoutModClient_2() override;

    // ICarteClient: shows a page and focuses one of its controls, by their component names (the
    // entry checks); the personal-services page's title and birth commune.
    void MontrerControle(const QString& page, const QString& controle) override;
    int CiviliteSAP() const override;
    void ActiverCommuneNaissance(bool actif) override;

    // IFicheClient
    TMdClient& Module() const override { return *md_; }
    const RequetesCodesPostaux& RecherchesCP() const override { return recherchesCP_; }
    TDataSource* SourceCodesPostaux() const override { return dsCodePostaux_; }
    TDataSource* SourceListeVille() const override { return dsListeVille_; }
    int Civilite() const override;

public slots:
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // A page of the card: the widget shown and what it does for the card.
    struct Page {
        QWidget* widget;
        TPageFiche* fiche;
    };
    template <class T> T* ajouterPage(T* page);
    void construire();
    void construireRecherchesCP();
    void rendreRecherchesCP();
    void ordreTabulation();
    void ajusterTaille();
    void FormCreate();
    void FormShow();
    void LstMenuChange(int index);
    void PcPagesChange();
    void annulerSaisies();
    bool enregistrer();

    TMdClient* md_;
    QStringList sqlCP_; // the module's postcode queries as designed, given back at the end
    RequetesCodesPostaux recherchesCP_;
    TDataSource* dsListeVille_ = nullptr;
    TDataSource* dsCodePostaux_ = nullptr;

    QListWidget* LstMenu = nullptr;
    QStackedWidget* PcPages = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;
    std::vector<Page> pages_;
    TPageClientAdresse* adresse_ = nullptr;
    TPageClientSAP* sap_ = nullptr;
    TPageClientContacts* contacts_ = nullptr;
    TPageClientFidelite* fidelite_ = nullptr;

    bool construit_ = false; // the window-wide filter sees events before the pages exist
    bool enregistre_ = false;
};

// The one open client card (cleared when it closes).
extern QPointer<TFrmAjoutModClient_2> FrmAjoutModClient_2;
