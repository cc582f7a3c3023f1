#include "purchases/ui/FFournisseurs.h"

#include "common/core/QrSigma.h"

#include "common/ui/AdvEdit.h"
#include "purchases/core/MFournisseur.h"
#include "purchases/ui/FAjoutModFour.h"

TFrmFournisseurs::TFrmFournisseurs(QWidget* parent) : TFrmFournisseurs(new TMdFournisseur, parent) {}

TFrmFournisseurs::TFrmFournisseurs(TMdFournisseur* md, QWidget* parent)
    : TFrmListeReference(
          QStringLiteral("Fournisseurs"), md->DsFournisseur,
          {{QStringLiteral("FOU_CODE"), QStringLiteral("Code"), Qt::AlignLeft, 80},
           {QStringLiteral("FOU_RAISOC"), QStringLiteral("Raison Sociale"), Qt::AlignLeft, 300},
           {QStringLiteral("LIB_CIV"), QStringLiteral("Catégorie"), Qt::AlignLeft, 180},
           {QStringLiteral("FOU_CP"), QStringLiteral("Code Postal"), Qt::AlignLeft, 90},
           {QStringLiteral("FOU_VILLE"), QStringLiteral("Commune"), Qt::AlignLeft, 200}},
          true, parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmFournisseurs"));
    resize(960, 560);
    EdRechCode = AjouterRecherche("EdRechCode", QStringLiteral("Code"), 7,
                                  QStringLiteral("Saisir le code du fournisseur ou une partie de celui-ci"));
    EdRechNom = AjouterRecherche("EdRechNom", QStringLiteral("Raison Sociale"), 60,
                                 QStringLiteral("Saisir la raison sociale ou une partie de celle-ci"));
    EdRechCatJur =
        AjouterRecherche("EdRechCatJur", QStringLiteral("Catégorie"), 60,
                         QStringLiteral("Saisir la catégorie juridique ou une partie de celle-ci"));
    EdRechCP = AjouterRecherche("EdRechCP", QStringLiteral("Code Postal"), 10,
                                QStringLiteral("Saisir le code postal ou une partie de celui-ci"));
    EdRechVille = AjouterRecherche("EdRechVille", QStringLiteral("Commune"), 60,
                                   QStringLiteral("Saisir la commune ou une partie de celle-ci"));
    // Five boxes on one row: the long texts narrower, so that the row fits a small screen.
    for (TAdvEdit* e : {EdRechNom, EdRechCatJur, EdRechVille})
        e->setFixedWidth(120);
}

void TFrmFournisseurs::Ouvrir() {
    md_->Filtrer();
}

void TFrmFournisseurs::Rechercher() {
    md_->Filtrer({.code = EdRechCode->text(),
                  .nom = EdRechNom->text(),
                  .categorie = EdRechCatJur->text(),
                  .codePostal = EdRechCP->text(),
                  .ville = EdRechVille->text()});
}

void TFrmFournisseurs::ouvrirEditeur() {
    OuvrirEditeurFournisseur(*md_, this);
}

void TFrmFournisseurs::Creer() {
    md_->TblFournisseur->Insert();
    ouvrirEditeur();
}

void TFrmFournisseurs::Modifier() {
    md_->TblFournisseur->Edit();
    ouvrirEditeur();
}

void TFrmFournisseurs::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Etes-vous certain de vouloir supprimer ce fournisseur ?")))
        return;
    md_->Supprimer();
}
