#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TAdvEdit;
class TMdFactures;
class TMdFactures_AA;

// "Liste des avoirs d'acompte": the credit notes on deposits of the current fiscal year, searched
// by their number, their deposit's number and their client, refunded ("Rembourser", the refund
// window with the deposit's flag), deleted, renumbered and printed where their layout exists.
class TFrmFactures_AA : public TForm {
    Q_OBJECT
public:
    explicit TFrmFactures_AA(QWidget* parent = nullptr);
    ~TFrmFactures_AA() override;

    void BtnEncaisserClick(); // "Rembourser"
    void ActSupprimerExecute();
    void BtnModifierNumFactClick();
    void BtnImprimerClick();
    void BtnFermerClick();
    // The list again with the search fields as they stand, on the credit note numero if given.
    void Filtrer(const QString& numero = {});

    TAdvEdit* EdRechNum = nullptr;
    TAdvEdit* EdRechAcpt = nullptr;
    TAdvEdit* EdRechClient = nullptr;
    QTableView* DbgAcompte = nullptr;
    QPushButton* BtnEncaisser = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnModifierNumFact = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnFermer = nullptr;
    QAction* ActSupprimer = nullptr;
    BoutonsNavigation Navigation;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void MajBoutons();
    QString champ(const char* nom) const;

    TMdFactures_AA* mdAA_;
    TMdFactures* md_;
    QTimer* delaiRecherche_;
    bool montree_ = false;
    bool fermee_ = false;
};
