/*
 * The fields are bound to the data sources of md_, so what the user types goes into the payment
 * row held by the module and the dialog keeps no copy of it. Leaving the dialog comes down to
 * done(): BtnEnregistrerClick has the module save, raises enregistre_ and accepts, while a close
 * with the flag still false makes done() drop the row. The module is borrowed by reference and
 * used up to the destructor, so it has to outlive the dialog. While the dialog exists, it also
 * lends the module a callback that shows the control of a given name.
 */
#include "purchases/ui/FAchatBdCFour.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "payments/ui/ChampsPaiements.h"
#include "purchases/core/MBdcFournisseur.h"
#include "purchases/ui/ChampsAchats.h"
#include "settings/objects/TParamGeneraux.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FicheClient;
using namespace ChampsAchats;

TFrmAchatBdCFour::TFrmAchatBdCFour(TMdBdcFournisseur& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmAchatBdCFour"));
    setWindowTitle(QStringLiteral("Saisie du règlement d'un achat fournisseur"));
    EchapFerme(Fermeture::Reject);
    QWidget* p = this;
    TDataSource* ds = md_->DsAchat;
    LblExercice = new QLabel(QStringLiteral("Exercice du %1 au %2")
                                 .arg(WDtDebEx.toString(QStringLiteral("dd/MM/yyyy")),
                                      WDtFinEx.toString(QStringLiteral("dd/MM/yyyy"))),
                             p);
    LblExercice->setObjectName(QStringLiteral("LblExercice"));
    LblExercice->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EdAcDate = ChampDate(p, "EdAcDate", ds, "AC_DATE");
    CbTypeDepense =
        listeLiee(p, "CbTypeDepense", ds, "AC_TYPE_DEP", md_->DsTypDepense, "CODE_TYP_DEP", "LIB_TYP_DEP");
    BtnAjoutTypeDepense = BoutonOutil(p, "BtnAjoutTypeDepense", QStringLiteral("+"),
                                      QStringLiteral("Ajouter un type de dépense"));
    EdAcRef = saisie(p, "EdAcRef", ds, "AC_REF", 20);
    DBTFournisseur = new TSDBText(p);
    DBTFournisseur->setObjectName(QStringLiteral("DBTFournisseur"));
    // The supplier's name is read from the order (DsBdc), not from the payment row (DsAchat) that
    // the other fields use, and it is shown as text because the order decides it.
    DBTFournisseur->SetDataField(md_->DsBdc, QStringLiteral("FOU_RAISOC"));
    EdAcNature = saisie(p, "EdAcNature", ds, "AC_NATURE", 60);
    CbBanque = listeLiee(p, "CbBanque", ds, "RBA_NOM", md_->DsBanque, "RBA_NOM", "RBA_LIB");
    BtnAjoutBanque = BoutonOutil(p, "BtnAjoutBanque", QStringLiteral("+"),
                                 QStringLiteral("Ajouter un poste de trésorerie"));
    CbPaiement = listeLiee(p, "CbPaiement", ds, "AC_PAIEMENT", md_->DsTypePaiement, "CODE", "LIBELLE");
    BtnAjoutModePaiement = BoutonOutil(p, "BtnAjoutModePaiement", QStringLiteral("+"),
                                       QStringLiteral("Ajouter un mode de paiement"));
    EdAcNumPiece = saisie(p, "EdAcNumPiece", ds, "AC_NUM_PIECE", 20);
    EdAcNumPiece->setToolTip(
        QStringLiteral("Saisir la référence du paiement, par exemple le numéro du chèque"));
    EdAcMontant = ChampMontant(p, "EdAcMontant", ds, "AC_MONTANT", 6, 2, false);
    for (QWidget* w : std::initializer_list<QWidget*>{CbTypeDepense, CbBanque, CbPaiement})
        w->setMinimumWidth(260);
    // Each quick add opens the window of its own subsystem, when the program has it.
    BtnAjoutTypeDepense->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModTypDep")));
    BtnAjoutBanque->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModBanque")));
    BtnAjoutModePaiement->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModPai")));
    // Each button hands over its list together with the query that feeds that list. The two must
    // match, otherwise ajouter() would reread one query and refill a list fed by another, and the
    // new entry would not appear.
    connect(BtnAjoutTypeDepense, &QToolButton::clicked, this,
            [this] { ajouter(QStringLiteral("TFrmAjoutModTypDep"), CbTypeDepense, md_->QrTypDepense); });
    connect(BtnAjoutBanque, &QToolButton::clicked, this,
            [this] { ajouter(QStringLiteral("TFrmAjoutModBanque"), CbBanque, md_->QrBanque); });
    connect(BtnAjoutModePaiement, &QToolButton::clicked, this,
            [this] { ajouter(QStringLiteral("TFrmAjoutModPai"), CbPaiement, md_->QrTypePaiement); });

    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34).accent();
    BtnAnnuler = Bouton(p, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BtnFermer = Bouton(p, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAchatBdCFour::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAchatBdCFour::BtnAnnulerClick);
    // Fermer goes straight to reject(), without the question that Annuler may ask; done() drops
    // the unsaved row in both cases.
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* f = new QFormLayout;
    f->addRow(QString(), LblExercice);
    f->addRow(QStringLiteral("Date *"), ligne({EdAcDate}, true));
    f->addRow(QStringLiteral("Type de dépense *"), ligne({CbTypeDepense, BtnAjoutTypeDepense}, true));
    f->addRow(QStringLiteral("Référence *"), EdAcRef);
    f->addRow(QStringLiteral("Fournisseur"), DBTFournisseur);
    f->addRow(QStringLiteral("Nature *"), EdAcNature);
    f->addRow(QStringLiteral("Poste de trésorerie *"), ligne({CbBanque, BtnAjoutBanque}, true));
    f->addRow(QStringLiteral("Paiement *"), ligne({CbPaiement, BtnAjoutModePaiement}, true));
    f->addRow(QStringLiteral("Réf Paiement"), EdAcNumPiece);
    f->addRow(QStringLiteral("Montant *"), ligne({EdAcMontant, new QLabel(QStringLiteral("€"), p)}, true));
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(p));
    bas->addStretch();
    for (QPushButton* b : {BtnEnregistrer, BtnAnnuler, BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(p);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(bas);
    resize(620, 440);
    Tabulation({EdAcDate, CbTypeDepense, BtnAjoutTypeDepense, EdAcRef, EdAcNature, CbBanque, BtnAjoutBanque,
                CbPaiement, BtnAjoutModePaiement, EdAcNumPiece, EdAcMontant, BtnEnregistrer, BtnAnnuler,
                BtnFermer});

    // These queries belong to the module and may still be open from an earlier use. Closing them
    // first makes Open() read again, so entries added in the meantime are offered.
    for (TSQuery* q : {md_->QrTypePaiement, md_->QrFournisseur, md_->QrBanque, md_->QrTypDepense}) {
        q->Close();
        q->Open();
    }
    // The callback captures this, so it is valid only as long as the dialog; the destructor has to
    // clear it.
    md_->Observateurs.MontrerControle = [this](const QString& nom) { Montrer(this, nom); };
    AfficherHint(*this, Bulles());
}

// The module can live on after the dialog. If the callback stayed in place, the module's next use
// of it would reach a destroyed window.
TFrmAchatBdCFour::~TFrmAchatBdCFour() {
    md_->Observateurs.MontrerControle = nullptr;
}

void TFrmAchatBdCFour::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Qt also sends show events when the window system brings a window back, for instance after
    // minimising. Those are skipped so that the focus does not jump back to the date in the middle
    // of an entry.
    if (e->spontaneous())
        return;
    for (TSDBLookupComboBox* c : {CbTypeDepense, CbBanque, CbPaiement})
        c->RefreshList();
    EdAcDate->setFocus();
}

// Opens the entry window, then rereads the query and refills the list without testing how the
// window ended. The order counts: RefreshList() called before the query is reopened would work on
// the old rows. The focus ends on the list, so that the user can pick the new entry at once.
void TFrmAchatBdCFour::ajouter(const QString& fenetre, TSDBLookupComboBox* liste, TSQuery* requete) {
    OuvrirFenetre(fenetre, this);
    requete->Close();
    requete->Open();
    liste->RefreshList();
    liste->setFocus();
}

// enregistre_ must be set before accept(), because accept() runs done(), which reads the flag and
// would otherwise drop the payment. An exception from EnregistrerReglement() skips both lines: the
// dialog stays open and the flag stays false.
void TFrmAchatBdCFour::BtnEnregistrerClick() {
    md_->EnregistrerReglement();
    enregistre_ = true;
    accept();
}

// The question is asked only when the settings are loaded and ask for it; otherwise the dialog
// closes at once. Answering no returns before reject(), so the entry stays as it was.
void TFrmAchatBdCFour::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    reject();
}

// QDialog routes both accept() and reject() through here, which makes it the one place to drop an
// unsaved row. This happens before the base class closes the dialog, so the caller gets control
// back with the row already dealt with.
void TFrmAchatBdCFour::done(int r) {
    if (!enregistre_)
        md_->AnnulerReglement();
    TForm::done(r);
}
