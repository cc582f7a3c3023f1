#include "contracts/ui/FenetreConsultation.h"

#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include "common/ui/RelierGarde.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

std::unique_ptr<BoutonsNavigation> DisposerConsultation(TForm& fenetre, QTableView* grille, TSQuery* q) {
    auto navigation = std::make_unique<BoutonsNavigation>();
    BoutonsNavigation* n = navigation.get();
    *navigation = BoutonsNavigation::Creer(&fenetre, q, [n, q] { n->Etat(q); });
    QPushButton* fermer = Bouton(&fenetre, "BtnFermer", QStringLiteral("Fermer"))
                              .bulle(QStringLiteral("Fermer la fenêtre"))
                              .taille(110, 34)
                              .gris();
    auto* racine = new QVBoxLayout(&fenetre);
    racine->addWidget(grille, 1);
    auto* bas = new QHBoxLayout;
    navigation->AjouterA(bas);
    bas->addStretch();
    bas->addWidget(fermer);
    racine->addLayout(bas);
    RelierGarde(fermer, &QPushButton::clicked, &fenetre, &QDialog::accept);
    QObject::connect(grille, &QTableView::clicked, &fenetre, [n, q] { n->Etat(q); });
    navigation->Etat(q);
    return navigation;
}
