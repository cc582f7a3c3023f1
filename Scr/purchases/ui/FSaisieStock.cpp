/*
 * Runs two modal dialogs over a stock movement that the module already holds in insert: one takes
 * an entry or exit of the current article, the other the first stock of an article picked in a
 * list. The fields are bound to the module's data sources, so what is typed goes to its dataset
 * and the windows keep no copy. Saving goes through EnregistrerMouvement, and a refused save
 * leaves the window open. Both windows override done, which accept and reject reach alike, to
 * detach from the module and drop what is still unsaved.
 */
#include "purchases/ui/FSaisieStock.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "payments/ui/ChampsPaiements.h"
#include "platform/data/Query.h"
#include "platform/ui/DataAware.h"
#include "purchases/core/MStock.h"
#include "purchases/ui/ChampsAchats.h"
#include "settings/objects/TParamGeneraux.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace FicheClient;
using namespace ChampsAchats;

namespace {
TSDBText* texte(QWidget* p, const char* nom, TDataSource* ds, const char* colonne) {
    auto* t = new TSDBText(p);
    t->setObjectName(QString::fromLatin1(nom));
    t->SetDataField(ds, QString::fromLatin1(colonne));
    return t;
}

// The setting is read when a price field is built, so a change shows in the next window opened.
// Without loaded settings, or with the three-decimal flag off, prices take 2 decimals.
int decimalesPrix() {
    return ParamGene && ParamGene->Get3Dec() ? 3 : 2;
}

// The layout is returned without a parent; the caller's addLayout takes ownership of it.
QHBoxLayout* boutons(QWidget* p, QPushButton* valider, QPushButton* annuler) {
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(p));
    bas->addStretch();
    bas->addWidget(valider);
    bas->addWidget(annuler);
    return bas;
}
} // namespace

TFrmSaisieStock::TFrmSaisieStock(TMdStock& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmSaisieStock"));
    setWindowTitle(QStringLiteral("Saisie manuelle de stock"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    QWidget* p = this;
    TDataSource* ds = md_->DsDetailStock;
    // The article's code and label come from the stock list's current row, while the fields below
    // are bound to the movement itself. The list must therefore stand on the right article when
    // the window opens.
    DBTArtCode = texte(p, "DBTArtCode", md_->DsStock, "ART_CODE");
    DBTArtLib = texte(p, "DBTArtLib", md_->DsStock, "ART_LIBCOURT");
    for (TSDBText* t : {DBTArtCode, DBTArtLib})
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EdTypeStock = listeLiee(p, "EdTypeStock", ds, "TYPE_STOCK", md_->DsTypeStock, "DIF_LIB", "DIF_LIB");
    EdQuantite = ChampMontant(p, "EdQuantite", ds, "STOCK_QTE", 9, 2, false);
    DBTProvenance = texte(p, "DBTProvenance", ds, "TYPE_MAJ");
    DBTDateMaj = texte(p, "DBTDateMaj", ds, "DATE_MAJ");
    EdPrixUnit = ChampMontant(p, "EdPrixUnit", ds, "PRIX_UNIT", 9, decimalesPrix(), false);
    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(120, 34).accent();
    BtnAnnuler = Bouton(p, "BtnAnnuler", QStringLiteral("Annuler")).taille(120, 34).gris();
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmSaisieStock::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmSaisieStock::BtnAnnulerClick);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Produit"), ligne({DBTArtCode, DBTArtLib}, true));
    f->addRow(QStringLiteral("Entrée / Sortie *"), ligne({EdTypeStock}, true));
    f->addRow(QStringLiteral("Quantité *"), ligne({EdQuantite}, true));
    f->addRow(QStringLiteral("Provenance"), DBTProvenance);
    f->addRow(QStringLiteral("Date mise à jour"), DBTDateMaj);
    f->addRow(QStringLiteral("Prix unitaire *"), ligne({EdPrixUnit}, true));
    auto* v = new QVBoxLayout(p);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(boutons(p, BtnEnregistrer, BtnAnnuler));
    resize(520, 300);
    Tabulation({EdTypeStock, EdQuantite, EdPrixUnit, BtnEnregistrer, BtnAnnuler});
    // The module can call back with the name of a control to show in this window. The lambda
    // captures this and the module outlives the dialog, so done has to clear it.
    md_->MontrerControle = [this](const QString& nom) { Montrer(this, nom); };
}

void TFrmSaisieStock::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    DataAware::Guarded([this] {
        // Closing first makes Open run the query again, and the lookup is then refilled from the
        // fresh rows.
        md_->QrTypeStock->Close();
        md_->QrTypeStock->Open();
        EdTypeStock->RefreshList();
    });
    AfficherHint(*this, Bulles());
    EdTypeStock->setFocus();
}

void TFrmSaisieStock::BtnEnregistrerClick() {
    if (md_->EnregistrerMouvement())
        accept();
}

// With nothing being entered, the window closes at once. Otherwise yes saves and no cancels the
// movement. Both end in reject, so the dialog's result doesn't tell whether a movement was saved.
void TFrmSaisieStock::BtnAnnulerClick() {
    if (EnSaisie(*md_->TblDetailStock)) {
        if (MessageDlgInfoAsk(
                QStringLiteral("Voulez-vous enregistrer votre saisie avant de fermer la fenêtre ?"),
                QString())) {
            // A refused check keeps the window on the field to correct.
            if (!md_->EnregistrerMouvement())
                return;
        } else {
            md_->AnnulerMouvement();
        }
    }
    reject();
}

// The callback goes first, so that the cancellation below can't reach a closing window. A movement
// may be still in entry, or already posted with its update pending; testing only the first state
// would leave the second behind in the module.
void TFrmSaisieStock::done(int r) {
    md_->MontrerControle = nullptr;
    DataAware::Guarded([this] {
        if (EnSaisie(*md_->TblDetailStock) || md_->TblDetailStock->UpdatesPending())
            md_->AnnulerMouvement();
    });
    TForm::done(r);
}

TFrmInitStock::TFrmInitStock(TMdStock& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmInitStock"));
    setWindowTitle(QStringLiteral("Initialisation du stock"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    QWidget* p = this;
    TDataSource* ds = md_->DsDetailStock;
    // The chosen code is written straight into the movement's ART_CODE. The entry or exit type is
    // plain text here, because the user doesn't choose it.
    EdProduit = listeLiee(p, "EdProduit", ds, "ART_CODE", md_->DsArticle, "ART_CODE", "ART_CODE");
    EdProduit->setToolTip(QStringLiteral("Sélectionner l'article dont le stock est à initialiser"));
    EdProduit->setMinimumWidth(180);
    DBTTypeStock = texte(p, "DBTTypeStock", ds, "TYPE_STOCK");
    EdQuantite = ChampMontant(p, "EdQuantite", ds, "STOCK_QTE", 9, 2, false);
    EdPrixUnit = ChampMontant(p, "EdPrixUnit", ds, "PRIX_UNIT", 9, decimalesPrix(), false);
    DBTProvenance = texte(p, "DBTProvenance", ds, "TYPE_MAJ");
    DBTDateMaj = texte(p, "DBTDateMaj", ds, "DATE_MAJ");
    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Valider")).taille(120, 34).accent();
    BtnAnnuler = Bouton(p, "BtnAnnuler", QStringLiteral("Annuler")).taille(120, 34).gris();
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmInitStock::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmInitStock::BtnAnnulerClick);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Produit *"), ligne({EdProduit}, true));
    f->addRow(QStringLiteral("Entrée / Sortie"), DBTTypeStock);
    f->addRow(QStringLiteral("Quantité *"), ligne({EdQuantite}, true));
    f->addRow(QStringLiteral("Prix unitaire *"), ligne({EdPrixUnit}, true));
    f->addRow(QStringLiteral("Provenance"), DBTProvenance);
    f->addRow(QStringLiteral("Date mise à jour"), DBTDateMaj);
    auto* v = new QVBoxLayout(p);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(boutons(p, BtnEnregistrer, BtnAnnuler));
    resize(520, 300);
    Tabulation({EdProduit, EdQuantite, EdPrixUnit, BtnEnregistrer, BtnAnnuler});
    md_->MontrerControle = [this](const QString& nom) { Montrer(this, nom); };
}

void TFrmInitStock::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    EdProduit->RefreshList();
    AfficherHint(*this, Bulles());
    EdProduit->setFocus();
}

void TFrmInitStock::BtnEnregistrerClick() {
    if (md_->EnregistrerMouvement())
        accept();
}

void TFrmInitStock::BtnAnnulerClick() {
    // The question is asked only when the settings are loaded and require it; answering no keeps
    // the window open. Nothing is cancelled here: reject leads to done, which drops the movement.
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    reject();
}

void TFrmInitStock::done(int r) {
    md_->MontrerControle = nullptr;
    DataAware::Guarded([this] {
        if (EnSaisie(*md_->TblDetailStock) || md_->TblDetailStock->UpdatesPending())
            md_->AnnulerMouvement();
    });
    TForm::done(r);
}

// The dialog lives on the stack and exec blocks until it closes, so the module's callback is
// cleared before this returns. The result of exec is not passed on.
void SaisirMouvementStock(TMdStock& md, QWidget* parent) {
    TFrmSaisieStock f(md, parent);
    f.exec();
}

void InitialiserStock(TMdStock& md, QWidget* parent) {
    TFrmInitStock f(md, parent);
    f.exec();
}
