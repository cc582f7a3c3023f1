#include "common/ui/ListeEntites.h"

#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QComboBox>
#include <QLabel>

void RemplirListeEntites(QComboBox* liste, QLabel* libelle) {
    liste->clear();
    liste->addItem(QStringLiteral("TOUTES"));
    if (!ParamGene || !ParamGene->MultiEntites()) {
        libelle->hide();
        liste->hide();
        return;
    }
    liste->addItem(ParamEnt->EntRaisoc());
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ENTITE_RAISOC FROM ENTITE ORDER BY ENTITE_RAISOC"));
    q.Open();
    for (; !q.Eof(); q.Next())
        liste->addItem(q.FieldByName(QStringLiteral("ENTITE_RAISOC")).AsString());
    const int i = liste->findText(ServicesPrincipale().EntiteCourante());
    liste->setCurrentIndex(i < 0 ? 0 : i);
}
