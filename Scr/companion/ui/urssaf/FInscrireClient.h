#pragma once
#include "common/ui/AdresseRecherche.h"
#include "companion/core/urssaf/MInscrireClient.h"
#include "companion/ui/FAjoutDataRef.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TClientUrssaf;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TModuleUrssafBase;
class TSDBLookupComboBox;

// "Inscrire client": the personal-services record of one private client completed with the
// rules of the URSSAF service, stored, then sent as the client's registration; the window closes
// once the URSSAF gave the client its identifier. The birth commune comes from the local
// reference, its picker, the INSEE search ("RECHERCHE INSEE") or a commune typed by hand; the
// bank details go into the message only.
namespace sap {
class TFrmInscrireClient : public TFrmAjoutDataRef, public IFenetreInscription {
    Q_OBJECT
public:
    TFrmInscrireClient(const QString& nomClient, const QString& cliCode, QWidget* parent = nullptr);
    ~TFrmInscrireClient() override;

    TMdInscrireClient& Donnees() const { return *md_; }
    TClientUrssaf& Client() const { return *client_; }
    // The client's URSSAF identifier once registered here; empty before.
    const QString& Identifiant() const { return identifiant_; }

    QLabel* LblCliCode;
    QLabel* LblCliRaisoc;
    QRadioButton* RbCliCiv1;
    QRadioButton* RbCliCiv2;
    TDBAdvEdit* EdSAPNomNaiss;
    TDBAdvEdit* EdSAPNomUsage;
    TDBAdvEdit* EdSAPPrenoms;
    TDBPlannerDatePicker* EdSAPDateNaiss;
    TDBAdvEdit* EdSAPPaysNaiss;
    QToolButton* BtnAidePaysNaissance;
    QLabel* LblCommuneNaiss;
    TDBAdvEdit* EdSAPCommuneNaiss;
    QToolButton* BtnAide;
    QToolButton* BtnAjoutCommune;
    TDBAdvEdit* EdSAPTelPort;
    TDBAdvEdit* EdSAPMail;
    QLineEdit* EdConfirmerMail;
    TDBAdvEdit* EdSAPNumVoie;
    TSDBLookupComboBox* EdSAPLettreVoie;
    TSDBLookupComboBox* EdSAPTypeVoie;
    TDBAdvEdit* EdSAPLibelleVoie;
    TDBAdvEdit* EdSAPComplement;
    TDBAdvEdit* EdSAPLieuDit;
    TDBAdvEdit* EdCodePostal;
    QComboBox* EdListCP;
    TDBAdvEdit* EdVille;
    QComboBox* EdListVille;
    QLineEdit* EdSAPIBAN;
    QLineEdit* EdSAPBIC;
    QLineEdit* EdSAPTitulaire;
    QLabel* LblInfoBanque;
    QAction* ActRechercheINSEE;

    void Focus(const QString& controle) override;
    void ActiverCommuneNaissance(bool actif) override;

    // "INSCRIRE CLIENT".
    void ActSauvegarderExecute() override;
    void ActAnnulerExecute();
    void ActRechercheINSEEExecute();
    void BtnAidePaysNaissanceClick();
    void BtnAideClick();
    void BtnAjoutCommuneClick();
    void imgMenuClick() override;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // A street list whose text is no value of its list refuses the leaving.
    void ControlerListe(TSDBLookupComboBox* liste);

    TMdInscrireClient* md_;
    std::unique_ptr<TModuleUrssafBase> module_;
    std::unique_ptr<TClientUrssaf> client_;
    std::unique_ptr<AdresseRecherche> adresse_;
    RequetesCodesPostaux requetesCP_;
    bool cpTrouve_ = false;
    QString identifiant_;
};
} // namespace sap
