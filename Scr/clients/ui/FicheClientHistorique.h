#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/PageGrille.h"

#include <QDateTime>

// "Historique": what the business has with the client over a period (all by default): the
// dashboard figures, the documents and payments, the balance.
class TPageClientHistorique : public TPageGrille, public TPageFiche {
    Q_OBJECT
public:
    explicit TPageClientHistorique(IFicheClient& fiche);

    void Afficher() override;
    void Entrer() override;

private:
    void AfficherPeriode();
    bool calculerHistorique();
    void ActualiserBoutons(bool historique);
    void BtnHistoPeriodeClick();
    void BtnImprimerHistoClick();
    void BtnApercuClick();

    TDataSource* dsFactClient_;
    // The period shown and the balance it last gave.
    QDateTime debut_;
    QDateTime fin_;
    bool impayesSeuls_ = false;
    double solde_ = 0;

    QWidget* PnlTableauBord;
    QLabel* LblPeriode;
    QLabel* LblDateDeb;
    QLabel* LblAu;
    QLabel* LblDateFin;
    QLabel* LblTitreImpayes;
    QLabel* LblSoldeHisto;
    QPushButton* BtnImprimerHisto;
    QPushButton* BtnHistoPeriode;
    QPushButton* BtnApercu;
};
