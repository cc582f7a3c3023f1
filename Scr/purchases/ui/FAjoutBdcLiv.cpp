/*
 * Edits the delivery address of an order directly in the row of md_->TblBdcLIV, to which the
 * fields are bound. As typing changes the row itself, showEvent() first copies the address into
 * copie_, and cancelling means writing that copy back. Valider has the module check the address
 * before accepting. In between, eventFilter() passes each loss of focus to SortieChampAdresse(),
 * with adresse_ describing the postcode and town fields and their pick lists.
 */
#include "purchases/ui/FAjoutBdcLiv.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "purchases/core/MBdcFournisseur.h"
#include "purchases/ui/ChampsAchats.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace FicheClient;
using namespace ChampsAchats;

namespace {
// The address fields the dialog keeps, in this order.
constexpr const char* kAdresse[] = {"BDC_LIV_RAISOC", "BDC_LIV_ADR1", "BDC_LIV_ADR2",  "BDC_LIV_LIEU_DIT",
                                    "BDC_LIV_BP",     "BDC_LIV_CP",   "BDC_LIV_VILLE", "BDC_LIV_PAYS"};
} // namespace

TFrmAjoutBdcLiv::TFrmAjoutBdcLiv(TMdBdcFournisseur& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutBdcLiv"));
    setWindowTitle(QStringLiteral("Saisir l'adresse pour le bon de commande"));
    // Escape has to run the same code as Annuler: a plain reject() would close the dialog but
    // leave the typed values in the row.
    EchapAppelle([this] { BtnAnnulerClick(); });
    QWidget* p = this;
    TDataSource* ds = md_->DsBdcLIV;
    EdCliRaisoc = saisie(p, "EdCliRaisoc", ds, "BDC_LIV_RAISOC", 60);
    EdAdresseLig1 = saisie(p, "EdAdresseLig1", ds, "BDC_LIV_ADR1", 30);
    EdAdresseLig2 = saisie(p, "EdAdresseLig2", ds, "BDC_LIV_ADR2", 30);
    EdLieuDit = saisie(p, "EdLieuDit", ds, "BDC_LIV_LIEU_DIT", 10);
    EdBP = saisie(p, "EdBP", ds, "BDC_LIV_BP", 10);
    EdCodePostal = saisie(p, "EdCodePostal", ds, "BDC_LIV_CP", 10);
    EdCodePostal->setFixedWidth(90);
    EdListCP = listeCP(p, "EdListCP");
    EdListCP->setFixedWidth(90);
    EdVille = saisie(p, "EdVille", ds, "BDC_LIV_VILLE", 54, TAdvEditType::etUppercase);
    EdListVille = listeCP(p, "EdListVille");
    // Each pick list is bound to the same column as the edit field beside it, so choosing a line
    // and typing a value change the same data.
    FieldBinder::BindLookup(EdListCP, ds, QStringLiteral("BDC_LIV_CP"), md_->DsCodePostaux,
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    FieldBinder::BindLookup(EdListVille, ds, QStringLiteral("BDC_LIV_VILLE"), md_->DsListeVille,
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    EdPays = listeLiee(p, "EdPays", ds, "BDC_LIV_PAYS", md_->DsPays, "LIB_PAYS", "LIB_PAYS");
    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Valider")).taille(130, 34).accent();
    BtnAnnuler = Bouton(p, "BtnAnnuler", QStringLiteral("Annuler")).taille(130, 34).gris();
    BtnRazClient = Bouton(p, "BtnRazClient", QStringLiteral("Effacer Adresse"))
                       .bulle(QStringLiteral("Effacer les données du client"))
                       .taille(130, 34)
                       .gris();
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutBdcLiv::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutBdcLiv::BtnAnnulerClick);
    RelierGarde(BtnRazClient, &QPushButton::clicked, this, &TFrmAjoutBdcLiv::BtnRazClientClick);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nom / Prénom *"), EdCliRaisoc);
    f->addRow(QStringLiteral("Adresse *"), EdAdresseLig1);
    f->addRow(QString(), EdAdresseLig2);
    f->addRow(QStringLiteral("Lieu dit"), ligne({EdLieuDit}, true));
    f->addRow(QStringLiteral("Boite Postale"), ligne({EdBP}, true));
    f->addRow(QStringLiteral("C.P. / Ville *"), ligne({EdCodePostal, EdListCP, EdVille, EdListVille}));
    f->addRow(QStringLiteral("Pays"), EdPays);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnRazClient);
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    auto* v = new QVBoxLayout(p);
    v->addLayout(f);
    v->addWidget(noteObligatoires(p));
    v->addStretch();
    v->addLayout(bas);
    resize(560, 360);
    Tabulation({EdCliRaisoc, EdAdresseLig1, EdAdresseLig2, EdLieuDit, EdBP, EdCodePostal, EdListCP, EdVille,
                EdListVille, EdPays, BtnRazClient, BtnEnregistrer, BtnAnnuler});
    // The members are filled by position, so this order has to follow the declaration of the
    // structure. It must also be done before SuivreChoixListe(), which receives it.
    adresse_ = {md_->TblBdcLIV, "BDC_LIV_CP", "BDC_LIV_VILLE", EdCodePostal, EdVille,
                EdListCP,       EdListVille,  &choixListe_,    false};
    SuivreChoixListe(adresse_, this);
    md_->Observateurs.MontrerControle = [this](const QString& nom) { Montrer(this, nom); };
    setKeyPreview(true);
}

// The callback captured this dialog, while the module goes on with the order after it is gone.
TFrmAjoutBdcLiv::~TFrmAjoutBdcLiv() {
    md_->Observateurs.MontrerControle = nullptr;
}

void TFrmAjoutBdcLiv::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // This test also protects the copy. Taking it again when a minimised window is restored would
    // store values already edited, and Annuler would then bring those back instead of the original
    // address.
    if (e->spontaneous())
        return;
    md_->QrPays->Close();
    md_->QrPays->Open();
    EdPays->RefreshList();
    ActiverSaisie();
    TDataSet& a = *md_->TblBdcLIV;
    // copie_[i] belongs to kAdresse[i], and BtnAnnulerClick() relies on the same order. If the
    // town was LYON on opening and PARIS was typed since, cancelling writes LYON back.
    for (size_t i = 0; i < std::size(kAdresse); ++i)
        copie_[i] = a.FieldByName(QString::fromLatin1(kAdresse[i])).Value();
    AfficherHint(*this, Bulles());
    EdCliRaisoc->setFocus();
}

bool TFrmAjoutBdcLiv::eventFilter(QObject* objet, QEvent* e) {
    // Focus losses while the dialog is not on screen are ignored, as the user is not leaving a
    // field then. The event still goes on to TForm, so the fields get their normal handling.
    if (e->type() == QEvent::FocusOut && isVisible())
        DataAware::Guarded([&] {
            SortieChampAdresse(adresse_, {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux}, objet, e);
        });
    return TForm::eventFilter(objet, e);
}

// Returns the dialog to plain typing: the fields are enabled, and on the postcode and town line
// the edit fields are visible with their lists hidden. It is needed on opening and again after the
// address is erased, when a list might still be showing.
void TFrmAjoutBdcLiv::ActiverSaisie() {
    for (QWidget* w : std::initializer_list<QWidget*>{EdCliRaisoc, EdAdresseLig1, EdAdresseLig2, EdLieuDit,
                                                      EdBP, EdCodePostal, EdVille, EdPays})
        w->setEnabled(true);
    EdCodePostal->show();
    EdVille->show();
    EdListCP->hide();
    EdListVille->hide();
}

// The values are already in the row, so only the check remains. accept() is reached only if
// AppliquerControle() returns normally; an exception from it leaves the dialog open on the entry.
void TFrmAjoutBdcLiv::BtnEnregistrerClick() {
    AppliquerControle(md_->ControleAdresseLivraison(), md_->Observateurs.MontrerControle);
    accept();
}

void TFrmAjoutBdcLiv::BtnAnnulerClick() {
    TDataSet& a = *md_->TblBdcLIV;
    // A field can be written only while its dataset is in insert or edit mode, and the row may
    // have left that mode since the dialog opened.
    if (!EnSaisie(a))
        a.Edit();
    // All eight columns are written back, changed or not, which also undoes an earlier Effacer
    // Adresse. The row is not posted here.
    for (size_t i = 0; i < std::size(kAdresse); ++i)
        a.FieldByName(QString::fromLatin1(kAdresse[i])).SetValue(copie_[i]);
    reject();
}

// copie_ is left untouched, so Annuler can still bring back the address that was there on opening.
void TFrmAjoutBdcLiv::BtnRazClientClick() {
    md_->EffacerAdresseLivraison();
    ActiverSaisie();
    EdCliRaisoc->setFocus();
}
