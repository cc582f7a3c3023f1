#include "books/ui/ServicesLivresFenetres.h"

#include "books/ui/EtatRecette.h"
#include "books/ui/FChiffreAffaires.h"
#include "books/ui/EtatTreso.h"
#include "books/ui/FExercices.h"
#include "books/ui/FInitCA.h"
#include "books/ui/FRecette.h"
#include "books/ui/FResultat.h"
#include "books/ui/FResultatCA.h"
#include "books/ui/FSelExercice.h"
#include "books/ui/FSelectionDate.h"
#include "books/ui/FSelectionTreso.h"
#include "books/ui/FStatRecette.h"
#include "books/ui/FTypeRecette.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

#include <QPointer>

namespace {
QPointer<TFrmExercices> FrmExercices;
QPointer<TFrmTypeRecette> FrmTypeRecette;
QPointer<TFrmRecette> FrmRecette;
QPointer<TFrmSelectionDate> FrmSelectionDate;
QPointer<TFrmSelectionTreso> FrmSelectionTreso;
QPointer<TFrmSelectionRes> FrmSelectionRes;
QPointer<TFrmSelEdtResultat> FrmSelEdtResultat;
QPointer<TFrmSelCAClient> FrmSelCAClient;
QPointer<TFrmSelectionCA> FrmSelectionCA;
QPointer<TFrmInitCA> FrmInitCA;
QPointer<TFrmInitCADep> FrmInitCADep;
QPointer<TFrmInitCAEnt> FrmInitCAEnt;
QPointer<TFrmInitCADepEnt> FrmInitCADepEnt;
QPointer<TFrmSelCAModPai> FrmSelCAModPai;
QPointer<TFrmSelCAArticle> FrmSelCAArticle;
} // namespace

bool TServicesLivresFenetres::SelectExercice(int& id, QDate& debut, QDate& fin) {
    return ::SelectExercice(id, debut, fin);
}

bool TServicesLivresFenetres::OuvrirExercices() {
    CreerFicheSelect(FrmExercices);
    return true;
}

void InstallerServicesLivresFenetres() {
    InstallerServicesLivres(std::make_shared<TServicesLivresFenetres>());
    EnregistrerOuvreur(QStringLiteral("TFrmExercices"), [](QWidget*) { CreerFicheSelect(FrmExercices); });
    EnregistrerOuvreur(QStringLiteral("TFrmTypeRecette"), [](QWidget*) { CreerFicheSelect(FrmTypeRecette); });
    EnregistrerOuvreur(QStringLiteral("TFrmRecette"), [](QWidget*) { CreerFicheSelect(FrmRecette); });
    EnregistrerOuvreur(QStringLiteral("TFrmSelectionDate"),
                       [](QWidget*) { CreerFicheSelect(FrmSelectionDate); });
    EnregistrerOuvreur(QStringLiteral("TFrmSelectionTreso"),
                       [](QWidget*) { CreerFicheSelect(FrmSelectionTreso); });
    EnregistrerOuvreur(QStringLiteral("TFrmSelectionRes"),
                       [](QWidget*) { CreerFicheSelect(FrmSelectionRes); });
    EnregistrerOuvreur(QStringLiteral("TFrmSelEdtResultat"),
                       [](QWidget*) { CreerFicheSelect(FrmSelEdtResultat); });
    EnregistrerOuvreur(QStringLiteral("TFrmInitCA"), [](QWidget*) { CreerFicheSelect(FrmInitCA); });
    EnregistrerOuvreur(QStringLiteral("TFrmInitCADep"), [](QWidget*) { CreerFicheSelect(FrmInitCADep); });
    EnregistrerOuvreur(QStringLiteral("TFrmInitCAEnt"), [](QWidget*) { CreerFicheSelect(FrmInitCAEnt); });
    EnregistrerOuvreur(QStringLiteral("TFrmInitCADepEnt"), [](QWidget*) { CreerFicheSelect(FrmInitCADepEnt); });
    EnregistrerOuvreur(QStringLiteral("TFrmSelectionCA"), [](QWidget*) { CreerFicheSelect(FrmSelectionCA); });
    EnregistrerOuvreur(QStringLiteral("TFrmSelCAClient"), [](QWidget*) { CreerFicheSelect(FrmSelCAClient); });
    EnregistrerOuvreur(QStringLiteral("TFrmSelCAModPai"), [](QWidget*) { CreerFicheSelect(FrmSelCAModPai); });
    EnregistrerOuvreurPage(QStringLiteral("TFrmSelCAArticle"), [](QWidget* parent, int genre) {
        CreerFicheSelect(FrmSelCAArticle, [parent, genre] { return new TFrmSelCAArticle(genre, parent); });
    });
    InstallerEtatRecette();
    InstallerEtatsCA();
    InstallerEtatStatRecette();
    InstallerEtatResultat();
    InstallerEtatsTreso();
}
