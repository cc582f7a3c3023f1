// The editor's loyalty display.
#include "sales/ui/EditeurFactureFidelite.h"

#include "common/ui/VclDerivControles.h"
#include "platform/data/DataSource.h"
#include "sales/core/FideliteDocument.h"
#include "sales/core/MFactures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using EditeurFacture::libelle;
using EditeurFacture::montrer;
using EditeurFacture::u;

TPanneauFidelite::TPanneauFidelite(IEditeurFacture& editeur, QWidget* parent)
    : TPanneauEditeur("PnlFidelite", editeur, parent) {
    const auto points = [this](const char* nom) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(60);
        return e;
    };
    LblPointsAcquis = libelle(this, "LblPointsAcquis", u("Points acquis"));
    EdPointsAcquis = points("EdPointsAcquis");
    LblPointsFacture = libelle(this, "LblPointsFacture", u("Points facture"));
    EdPointsFacture = points("EdPointsFacture");
    LblTotalPoints = libelle(this, "LblTotalPoints", u("Total points"));
    EdTotalPoints = points("EdTotalPoints");
    LblRemFid = libelle(this, "LblRemFid", u("Remise fidélité"));
    auto* valeur = new TSDBText(this);
    valeur->setObjectName(QStringLiteral("LbVallRemFid"));
    valeur->SetDataField(&md().Source(QStringLiteral("DsFactures")), QStringLiteral("DF_REMISE_FID"));
    valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valeur->setMinimumWidth(50);
    LbVallRemFid = valeur;
    LblUnitRemFid = libelle(this, "LblUnitRemFid", {});

    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 2, 6, 2);
    g->setVerticalSpacing(3);
    g->addWidget(LblPointsAcquis, 0, 0);
    g->addWidget(EdPointsAcquis, 0, 1);
    g->addWidget(LblPointsFacture, 1, 0);
    g->addWidget(EdPointsFacture, 1, 1);
    g->addWidget(LblTotalPoints, 2, 0);
    g->addWidget(EdTotalPoints, 2, 1);
    auto* remise = new QHBoxLayout;
    remise->addWidget(LbVallRemFid);
    remise->addWidget(LblUnitRemFid);
    g->addWidget(LblRemFid, 3, 0);
    g->addLayout(remise, 3, 1);
    g->setRowStretch(4, 1);
    hide();
}

void TPanneauFidelite::Afficher(const AffichageFidelite& a) {
    montrer(
        {LblPointsAcquis, EdPointsAcquis, LblPointsFacture, EdPointsFacture, LblTotalPoints, EdTotalPoints},
        a.points);
    montrer({LblRemFid, LbVallRemFid, LblUnitRemFid}, a.remise);
    EdPointsAcquis->setText(a.acquis);
    EdPointsFacture->setText(a.facture);
    EdTotalPoints->setText(a.total);
    LblUnitRemFid->setText(a.unite);
    setVisible(a.points || a.remise);
}
