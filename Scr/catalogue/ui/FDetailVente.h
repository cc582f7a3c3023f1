#pragma once
#include "catalogue/core/DetailVentes.h"
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTableView;
class TMdArticles;

// "Détail des ventes de l'article": the invoice and credit-note lines that sold the current
// article, as the article list loaded them, with their totals; "Détail" shows one sale.
class TFrmDetailVente : public TForm {
    Q_OBJECT
public:
    TFrmDetailVente(TMdArticles& md, const TotauxDetailVentes& totaux, QWidget* parent = nullptr);

    QLabel* LblQuantite;
    QLabel* LblTotal;
    QLabel* LblPrixMoyen;
    QLabel* LblNbFactures;
    QLabel* LblNbAvoirs;
    QTableView* GrdDetailVente;
    BoutonsNavigation Navigation;
    QPushButton* BtnDetail;
    QPushButton* BtnFermer;

    void BtnDetailClick();
    void EtatBoutons();

private:
    TMdArticles* md_;
};

// "Détail de la vente de cet article": one row of the sales, read-only.
class TFrmDetailVenteArticle : public TForm {
    Q_OBJECT
public:
    explicit TFrmDetailVenteArticle(TMdArticles& md, QWidget* parent = nullptr);

    QLabel* LblTypeRemiseLigne;
    QLabel* LblSoitLigne;
    QLabel* LblMntRemiseLigne;
    QLabel* LblTypeRemiseGlo;
    QLabel* LblSoitGlo;
    QLabel* LblMntRemiseGlo;
    QPushButton* BtnFermer;
};

// The unit shown after a discount value of that type: "Aucune", "€uros", else "Pourcentage".
QString UniteRemise(const QString& type);

// Loads the sales of the current article of md and shows them; "Aucune vente pour cet article"
// when it has none.
void AfficherDetailVentes(TMdArticles& md, QWidget* parent);
