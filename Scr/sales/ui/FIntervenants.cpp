/*
 * Shows the list of workers and opens their entry window, on top of a data module that the window
 * creates and owns. The public constructor makes the module and hands it to the private one,
 * because the base class needs the module's data source before any member is set. The overrides
 * turn user actions into calls on that module: searches go to its Filtrer, while Creer and
 * Modifier first put the table in insert or edit state and then open the entry window on the same
 * module.
 */
#include "sales/ui/FIntervenants.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FormOpener.h"
#include "sales/core/MIntervenants.h"
#include "sales/ui/FAjoutModIntervenant.h"

#include <QBoxLayout>

TFrmIntervenants::TFrmIntervenants(QWidget* parent) : TFrmIntervenants(new TMdIntervenants, parent) {}

TFrmIntervenants::TFrmIntervenants(TMdIntervenants* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Interventants Services à la Personne"), md->DsIntervenants,
                         {{QStringLiteral("INT_CODE"), QStringLiteral("Code"), Qt::AlignLeft, 90},
                          {QStringLiteral("INT_NOM"), QStringLiteral("Nom"), Qt::AlignLeft, 200},
                          {QStringLiteral("INT_PRENOM"), QStringLiteral("Prénom"), Qt::AlignLeft, 160},
                          {QStringLiteral("INT_CP"), QStringLiteral("Code Postal"), Qt::AlignLeft, 90},
                          {QStringLiteral("INT_VILLE"), QStringLiteral("Commune"), Qt::AlignLeft, 200}},
                         true, parent),
      md_(md) {
    // The module becomes a child of the window, which settles its ownership: Qt deletes it with
    // the window.
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmIntervenants"));
    resize(820, 560);
    EdRechCode = AjouterRecherche("EdRechCode", QStringLiteral("Code"), 7,
                                  QStringLiteral("Saisir le code ou une partie du code de l'intervenant"));
    EdRechNom = AjouterRecherche("EdRechNom", QStringLiteral("Nom"), 60,
                                 QStringLiteral("Saisir le nom ou une partie du nom de l'intervenant"));
    EdRechPrenom =
        AjouterRecherche("EdRechPrenom", QStringLiteral("Prénom"), 60,
                         QStringLiteral("Saisir le prénom ou une partie du prénom de l'intervenant"));
    EdRechCP = AjouterRecherche("EdRechCP", QStringLiteral("Code postal"), 10,
                                QStringLiteral("Saisir le code postal ou une partie de celui-ci"));
    EdRechVille = AjouterRecherche("EdRechVille", QStringLiteral("Commune"), 60,
                                   QStringLiteral("Saisir la commune ou une partie de celle-ci"));
    // The module calls back here when the buttons must be refreshed, so it needs no knowledge of
    // the window class.
    md_->EtatBoutons = [this] { EtatBoutons(); };
    // The three long searches shrink on a small screen (down to 110 pixels) rather than push the
    // window past it; they keep their width where there is room.
    for (TAdvEdit* e : {EdRechNom, EdRechPrenom, EdRechVille}) {
        // The current maximum width is kept as the ceiling, so an expanding field can shrink to
        // 110 pixels but never grows past its original width.
        const int largeur = e->maximumWidth();
        e->setMinimumWidth(110);
        e->setMaximumWidth(largeur);
        e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The row that holds the field is not known here. setStretchFactor returns true only for
        // the layout that contains the widget, so the loop tries the layouts until one accepts.
        for (QBoxLayout* rangee : findChildren<QBoxLayout*>())
            if (rangee->setStretchFactor(e, 1))
                break;
    }
}

void TFrmIntervenants::Ouvrir() {
    md_->Filtrer();
}

void TFrmIntervenants::Rechercher() {
    // The values are passed by position: code, name, first name, postal code, town. A new search
    // field has to keep this order in step with Filtrer.
    md_->Filtrer(
        {EdRechCode->text(), EdRechNom->text(), EdRechPrenom->text(), EdRechCP->text(), EdRechVille->text()});
}

void TFrmIntervenants::ouvrirSaisie() {
    CreerFicheSelect(FrmAjoutModIntervenant, [this] { return new TFrmAjoutModIntervenant(md_); });
}

void TFrmIntervenants::Creer() {
    // The table must be in insert state before the window opens, since ouvrirSaisie passes only
    // the module and not whether a record is new or changed.
    md_->TblIntervenants->Insert();
    ouvrirSaisie();
}

void TFrmIntervenants::Modifier() {
    md_->TblIntervenants->Edit();
    ouvrirSaisie();
}

void TFrmIntervenants::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Etes-vous certain de vouloir supprimer cet intervenant ?")))
        return;
    md_->Supprimer();
}
