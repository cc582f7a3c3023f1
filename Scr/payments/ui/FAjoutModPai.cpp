/*
 * Edits one payment mode: its code, label and type, its payment term and whether it serves
 * purchases, receipts or both. Text boxes and the check box are bound straight to the row, while
 * the two radio groups go through custom binders that translate between buttons and column values.
 * A click on a term goes to the module first, then AfficherEcheance reads CHOIX back and sets the
 * buttons from it. On show, the window inserts a row itself if none is in insert or edit.
 */
#include "payments/ui/FAjoutModPai.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/MModePaiement.h"
#include "platform/ui/FieldBinder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The position is the radio button and the text is what RECETTE stores: button 1, "Recette", is
// stored as "1". The order must match the captions given to RgRecette.
const QStringList kApRecette = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
}

TFrmAjoutModPai::TFrmAjoutModPai(TMdModePaiement& md, int mode, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Mode de paiement"), md.QrModePai, [&md] { md.Enregistrer(); },
          {QStringLiteral("CODE")}, parent),
      md_(&md), mode_(mode) {
    setObjectName(QStringLiteral("FrmAjoutModPai"));
    TSDataSource* ds = md_->DsModPai;

    EdCode = ControlesLies::edit(this, "EdCode", ds, "CODE");
    EdCode->setEditType(TAdvEditType::etUppercase);
    EdCode->setMaxLength(10);
    EdCode->setFixedWidth(120);
    EdLibelle = ControlesLies::edit(this, "EdLibelle", ds, "LIBELLE");
    EdLibelle->setMaxLength(30);
    EdLibelle->setFixedWidth(280);
    CbPaiement = new TSDBLookupComboBox(this);
    CbPaiement->setObjectName(kCbPaiement);
    CbPaiement->setFixedWidth(220);
    // The label column is passed for both list arguments, so PAIEMENT works with the type's label
    // itself.
    CbPaiement->SetListSource(md_->DsTypePaiement, QStringLiteral("DIF_LIB"), QStringLiteral("DIF_LIB"));
    CbPaiement->SetDataField(ds, QStringLiteral("PAIEMENT"));

    GbEcheance = new QGroupBox(QStringLiteral("Echéance"), this);
    GbEcheance->setObjectName(QStringLiteral("GbEcheance"));
    // All five buttons get the group box as parent, because Qt makes radio buttons exclusive among
    // those sharing a parent.
    const auto bouton = [this](const char* nom, const QString& texte) {
        auto* b = new QRadioButton(texte, GbEcheance);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    RbReception = bouton("RbReception", QStringLiteral("A réception"));
    Rb30 = bouton("Rb30", QStringLiteral("30"));
    Rb60 = bouton("Rb60", QStringLiteral("60"));
    Rb90 = bouton("Rb90", QStringLiteral("90 jours fin de mois"));
    // No text of its own: the days box and its "Jours" label stand right beside it and serve as
    // the caption.
    RbNbJours = bouton("RbNbJours", QString());
    EdJours = ControlesLies::edit(GbEcheance, "EdJours", ds, "JOURS");
    EdJours->setEditType(TAdvEditType::etNumeric);
    EdJours->setMaxLength(3);
    EdJours->setFixedWidth(50);
    LblJours = new QLabel(QStringLiteral("Jours"), GbEcheance);
    LblJours->setObjectName(QStringLiteral("LblJours"));
    ChkFinMois =
        ControlesLies::caseLiee(GbEcheance, "ChkFinMois", QStringLiteral("Fin de mois"), ds, "FIN_MOIS");
    auto* echeance = new QGridLayout(GbEcheance);
    echeance->addWidget(RbReception, 0, 0);
    echeance->addWidget(Rb30, 0, 1);
    echeance->addWidget(Rb60, 0, 2);
    echeance->addWidget(Rb90, 0, 3, 1, 2);
    auto* jours = new QHBoxLayout;
    jours->addWidget(RbNbJours);
    jours->addWidget(EdJours);
    jours->addWidget(LblJours);
    jours->addSpacing(16);
    jours->addWidget(ChkFinMois);
    jours->addStretch();
    echeance->addLayout(jours, 1, 0, 1, 5);
    const std::pair<QRadioButton*, Echeance> termes[] = {{RbReception, Echeance::Reception},
                                                         {Rb30, Echeance::Jours30},
                                                         {Rb60, Echeance::Jours60},
                                                         {Rb90, Echeance::Jours90},
                                                         {RbNbJours, Echeance::NbJours}};
    // clicked comes from the user alone, so the setChecked in AfficherEcheance does not write the
    // term back. The init-capture copies terme, as a structured binding could not be captured
    // directly before C++20.
    for (const auto& [rb, terme] : termes)
        RelierGarde(rb, &QRadioButton::clicked, this, [this, terme = terme] {
            md_->ChoisirEcheance(terme);
            // Read back from the row rather than assumed from the click, so buttons and day
            // controls show what the module stored.
            AfficherEcheance();
        });
    // The term follows the row shown.
    QPointer<TFrmAjoutModPai> moi(this);
    // The binder calls back whenever it refreshes CHOIX; the QPointer makes a late call harmless
    // once the window is gone.
    FieldBinder::BindCustom(GbEcheance, ds, QStringLiteral("CHOIX"), [moi](FieldBinder&, TField*) {
        if (moi)
            moi->AfficherEcheance();
    });

    RgRecette = new TRadioGroup(
        QStringLiteral("RgRecette"), QStringLiteral("Mode de paiement à utiliser pour :"),
        {QStringLiteral("Achat"), QStringLiteral("Recette"), QStringLiteral("Achat && Recette")}, this, 3);
    QPointer<TRadioGroup> rg(RgRecette);
    FieldBinder* recette =
        FieldBinder::BindCustom(RgRecette, ds, QStringLiteral("RECETTE"), [rg](FieldBinder&, TField* f) {
            // No field, or a value outside the three known ones, gives -1 and so no chosen button.
            if (rg)
                rg->SetItemIndex(f ? int(kApRecette.indexOf(f->AsString())) : -1);
        });
    // Refreshing() stops a value being shown from being written straight back to the row, and the
    // range test keeps out the -1 of an empty choice. With the binder as context, the connection
    // ends when the binder does.
    connect(RgRecette, &TRadioGroup::Click, recette, [recette](int i) {
        if (!recette->Refreshing() && i >= 0 && i < kApRecette.size())
            recette->WriteValue(kApRecette[i]);
    });

    AjouterChamp(QStringLiteral("Code *"), EdCode);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibelle);
    AjouterChamp(QStringLiteral("Mode paiement *"), CbPaiement);
    AjouterChamp(QString(), GbEcheance);
    AjouterChamp(QString(), RgRecette);
    Terminer();

    setTabOrder(EdCode, EdLibelle);
    setTabOrder(EdLibelle, CbPaiement);
    setTabOrder(CbPaiement, RbReception);
    setTabOrder(RbReception, Rb30);
    setTabOrder(Rb30, Rb60);
    setTabOrder(Rb60, Rb90);
    setTabOrder(Rb90, RbNbJours);
    setTabOrder(RbNbJours, EdJours);
    setTabOrder(EdJours, ChkFinMois);
    setTabOrder(ChkFinMois, RgRecette->Item(0));
    setTabOrder(RgRecette->Item(0), RgRecette->Item(1));
    setTabOrder(RgRecette->Item(1), RgRecette->Item(2));
    setTabOrder(RgRecette->Item(2), BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);

    const auto etat = [this] { TMdBaseFactDev::EtatBoutons(*md_->DsModPai, BtnEnregistrer, BtnAnnuler); };
    connect(ds, &TDataSource::stateChanged, this, etat);
    // stateChanged reports later changes only, so the buttons need this first call to match the
    // current state.
    etat();
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    md_->QrTypePaiement->Close();
    md_->QrTypePaiement->Open();
    setFixedSize(620, 390);
}

TFrmAjoutModPai::~TFrmAjoutModPai() {
    // Drops the callback that captures this window, so that the module cannot call into it
    // afterwards.
    md_->MontrerControle = nullptr;
    // the module may outlive the window (the list's), or die first (a quick add's own)
    disconnect(md_->DsModPai, nullptr, this, nullptr);
}

void TFrmAjoutModPai::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    TDataSet& qr = *md_->QrModePai;
    // Without the list, the window makes the new mode itself.
    if (qr.State() != TDataSetState::dsInsert && qr.State() != TDataSetState::dsEdit) {
        // The list's module is already open; a quick add's may not be, and the insert needs it
        // open.
        if (!qr.Active())
            md_->Ouvrir();
        qr.Insert();
    }
    CbPaiement->RefreshList();
    // The code can be typed for a new mode only; in edit it is locked and the focus goes to the
    // label.
    EdCode->setEnabled(qr.State() == TDataSetState::dsInsert);
    // Has to follow the insert above, so that the term shown is the one of the new row.
    AfficherEcheance();
    (EdCode->isEnabled() ? EdCode : EdLibelle)->setFocus();
}

void TFrmAjoutModPai::AfficherEcheance() {
    TDataSet& qr = *md_->QrModePai;
    // A closed or empty dataset counts as 0, which selects "A réception".
    const int choix = qr.Active() && !qr.IsEmpty() ? qr.FieldByName(QStringLiteral("CHOIX")).AsInteger() : 0;
    // The position in this array is the CHOIX value: 2 checks Rb60 and, through the group's
    // exclusivity, clears the others. A value outside 0 to 4 leaves the buttons as they were and
    // the day controls disabled.
    QRadioButton* boutons[] = {RbReception, Rb30, Rb60, Rb90, RbNbJours};
    if (choix >= 0 && choix < 5)
        boutons[choix]->setChecked(true);
    const bool jours = choix == int(Echeance::NbJours);
    EdJours->setEnabled(jours);
    LblJours->setEnabled(jours);
    ChkFinMois->setEnabled(jours);
}
