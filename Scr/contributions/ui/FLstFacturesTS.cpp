#include "contributions/ui/FLstFacturesTS.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "db/procedures/Montants.h"
#include "platform/context/ApplicationContext.h"
#include "platform/ui/DataAware.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FSaisieTS.h"
#include "sales/ui/FenetreListeDocuments.h"
#include "sales/ui/ListeFacturesPeriode.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TPrefixe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace FenetreListeDocuments;
using namespace ListeDocuments;
using namespace ListeFacturesPeriode;

QPointer<TFrmLstFacturesTS> FrmLstFacturesTS;

const char* const kSqlFacturesTaxeSejour =
    "SELECT F.*, C.* FROM FACTDEV F LEFT JOIN CIVILITES C ON F.COD_CIV = C.CODE_CIV "
    "WHERE F.DF_TYPE = 'FA' AND EXISTS (SELECT 1 FROM TAXE_SEJOUR T WHERE T.DF_NUM = F.DF_NUM "
    "AND T.DF_TYPE = F.DF_TYPE AND (T.MNT_TOT_TS > 0 OR T.MNT_TAXE_ADITIONNELLE > 0)) "
    "AND (F.DF_DATE BETWEEN :DATE_DEB AND :DATE_FIN %s ORDER BY F.DF_DATE DESC, F.DF_NUM DESC";

namespace {

QString lt(const char* texte) {
    return QString::fromUtf8(texte);
}

} // namespace

TFrmLstFacturesTS::TFrmLstFacturesTS(QWidget* parent)
    : TForm(parent), md_(new TMdFactures(this)), liste_(&md_->TblFactures()) {
    setObjectName(QStringLiteral("FrmLstFacturesTS"));
    setWindowTitle(lt("Liste des factures avec taxe de séjour associée"));
    resize(1180, 620);
    EchapAppelle([this] { close(); });
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f) && !qobject_cast<QTableView*>(f); });
    // The list only reads: its moves set the navigation, and none of the editor's field rules
    // (which expect the document list's own columns) is hooked on its opening.
    liste_->AfterScroll = [this](TDataSet&) { EtatNavigation(); };
    liste_->AfterOpen = nullptr;

    auto* titre = TitreListe(this, lt("Liste des factures avec taxe de séjour associée"));

    Criteres c = CreerCriteres(this, [this] { Filtrer(); }, 9, true);
    QWidget* criteres = c.panneau;
    cases_ = AttacherCriteres(*this, c);
    BtnFermerHaut =
        Bouton(criteres, "BtnFermerHaut", lt("Fermer")).bulle(lt("Fermer la fenêtre")).taille(120, 30).gris();
    c.grille->addWidget(BtnFermerHaut, 0, 8);

    DbgFD = GrilleFactures(this, &md_->Source(QStringLiteral("DsFactures")), lt("Facture"));
    connect(DbgFD, &QTableView::clicked, this, [this] { EtatNavigation(); });
    RelierGarde(DbgFD, &QTableView::doubleClicked, this, [this] {
        if (BtnVisualiser->isEnabled())
            BtnVisualiserClick();
    });

    BtnVisualiser = Bouton(this, "BtnVisualiser", lt("Visualiser"))
                        .bulle(lt("Visualiser la taxe de séjour de la facture"))
                        .taille(120, 34)
                        .gris();
    BtnFermer = Bouton(this, "BtnFermer", lt("Fermer")).bulle(lt("Fermer la fenêtre")).taille(120, 34).gris();
    RelierGarde(BtnRechercher, &QPushButton::clicked, this, &TFrmLstFacturesTS::BtnRechercherClick);
    RelierGarde(BtnVisualiser, &QPushButton::clicked, this, &TFrmLstFacturesTS::BtnVisualiserClick);
    for (QPushButton* b : {BtnFermer, BtnFermerHaut})
        connect(b, &QPushButton::clicked, this, &QWidget::close);

    BoutonsNavigation::Options options;
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    Navigation = BoutonsNavigation::Creer(
        this, liste_, [this] { EtatNavigation(); }, options);

    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnVisualiser);
    bas->addSpacing(12);
    bas->addWidget(BtnFermer);
    DisposerListe(this, titre, criteres, DbgFD, bas);
    setTabOrder(EdDateDebut, EdDateFin);
    setTabOrder(EdDateFin, EdEntite);
    setTabOrder(EdEntite, BtnRechercher);
    setTabOrder(BtnRechercher, BtnFermerHaut);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    reglerColonnes();
    EtatNavigation();
    FrmLstFacturesTS = this;
}

TFrmLstFacturesTS::~TFrmLstFacturesTS() {
    liste_->AfterScroll = nullptr;
}

void TFrmLstFacturesTS::reglerColonnes() {
    // The number column follows the invoices' number length; other lengths keep its design (the
    // reference column is the grid's: shown only where documents take one).
    const int longueur = ParamPref ? ParamPref->LgNumFA() : 0;
    const int numero = longueur == 8 ? 100 : longueur == 13 ? 115 : longueur == 15 ? 130 : 0;
    if (numero)
        DbgFD->setColumnWidth(0, numero);
}

void TFrmLstFacturesTS::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montree_ || e->spontaneous())
        return;
    montree_ = true;
    MontrerPeriode(EdDateDebut, EdDateFin, [this] { Filtrer(); });
}

void TFrmLstFacturesTS::Filtrer() {
    const Filtre f = FiltrePeriode(cases_->Etat(), false, ListeEntites{LblEntite, EdEntite}.Choisie());
    OuvrirPeriode(*liste_, QString::fromLatin1(kSqlFacturesTaxeSejour), f, EdDateDebut, EdDateFin);
    EtatNavigation();
}

void TFrmLstFacturesTS::BtnRechercherClick() {
    LirePeriodeSaisie(EdDateDebut, EdDateFin);
    Filtrer();
}

void TFrmLstFacturesTS::EtatNavigation() {
    Navigation.Etat(liste_);
    BtnVisualiser->setEnabled(liste_->Active() && !liste_->IsEmpty());
}

void TFrmLstFacturesTS::BtnVisualiserClick() {
    if (!liste_->Active() || liste_->IsEmpty())
        return;
    TSQuery& taxe = md_->TblTaxeSejour();
    taxe.Close();
    taxe.ParamByName(QStringLiteral("ID_EXERCICE"))
        .SetAsInteger(liste_->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger());
    taxe.ParamByName(QStringLiteral("DF_NUM")).SetAsString(liste_->FieldByName(QStringLiteral("DF_NUM")).AsString());
    taxe.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(liste_->FieldByName(QStringLiteral("DF_TYPE")).AsString());
    taxe.Open();
    if (taxe.IsEmpty()) {
        MessageDlgErreur(lt("Aucune taxe de séjour trouvée pour cette facture"));
        return;
    }
    TFrmSaisieTS fenetre(*md_, true, this);
    fenetre.exec();
}

void OuvrirLstFacturesTS() {
    CreerFicheSelect(FrmLstFacturesTS);
}
