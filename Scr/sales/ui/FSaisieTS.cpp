/*
 * Edits one tourist tax record through bound fields, for a document or for a credit note. The
 * shared base class builds the window from a small variant description; FormShow then sets what
 * can be used according to the viewing mode and the settings. "Valider" commits the typed texts,
 * posts the record, runs the optional follow-up and closes, in that order. The two subclasses
 * supply the record, its source and the follow-up, which for a document marks it as changed and
 * refreshes the editor's totals.
 */
#include "sales/ui/FSaisieTS.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "sales/core/ContexteDocument.h"
#include "sales/core/MFactures.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Set by the TFrmSaisieTS constructor. QPointer goes back to null by itself when the window is
// destroyed, so no destructor has to clear it.
QPointer<TFrmSaisieTS> FrmSaisieTS;

namespace {
// True while the record is being edited or inserted, the two states in which there is something to
// post.
bool enSaisieTS(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
} // namespace

// The source must be the one attached to taxe: the fields write through ds, whereas posting and
// cancelling act on taxe_ directly. Both must outlive the window. The texts of the variant are
// read during construction and not kept, and apresValider may be empty.
TFrmSaisieTaxeSejour::TFrmSaisieTaxeSejour(const Variante& variante, TDataSource* ds, TDataSet& taxe,
                                           bool consultation, std::function<void()> apresValider,
                                           QWidget* parent)
    : TForm(parent), taxe_(&taxe), consultation_(consultation), apresValider_(std::move(apresValider)) {
    setObjectName(QString::fromLatin1(variante.nom));
    setWindowTitle(QString::fromUtf8(variante.titre));
    EchapFerme(Fermeture::Reject);
    EntreeAvance([](QWidget* focus) { return !qobject_cast<QPushButton*>(focus); });
    const auto entier = [&](const char* nom, const char* colonne, const char* bulle) {
        TDBAdvEdit* e = FicheClient::saisie(this, nom, ds, colonne, 10, TAdvEditType::etNumeric);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(90);
        e->setToolTip(QString::fromUtf8(bulle));
        return e;
    };
    const auto montant = [&](const char* nom, const char* colonne, const char* bulle) {
        TDBAdvEdit* e = FicheClient::saisie(this, nom, ds, colonne, 10, TAdvEditType::etFloat);
        e->NbDecimales = 2;
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(90);
        e->setToolTip(QString::fromUtf8(bulle));
        return e;
    };
    // A read-only figure taken from the record. The totals shown this way follow the dataset, so
    // no sum is computed in this window.
    const auto affichage = [&](const char* nom, const char* colonne) {
        auto* t = new TSDBText(this);
        t->setObjectName(QString::fromLatin1(nom));
        t->SetDataField(ds, QString::fromLatin1(colonne));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMinimumWidth(90);
        t->setFrameShape(QFrame::StyledPanel);
        return t;
    };
    EdNuiteesAss = entier("EdNuiteesAss", "NB_ADULTES", "Saisir le nombre de nuitées assujetties");
    EdMntTSUnitaire = montant("EdMntTSUnitaire", "MNT_TS", "Montant unitaire de la taxe de séjour");
    EdMoins18 = entier("EdMoins18", "NB_MOINS_18", "Saisir le nombre de nuitées des moins de 18 ans");
    EdSaison = entier("EdSaison", "NB_SAISONNIER", "Saisir le nombre de nuitées des saisonniers");
    EdUrgence = entier("EdUrgence", "NB_URGENCE", "Saisir le nombre de nuitées en hébergement d'urgence");
    EdAutres = entier("EdAutres", "NB_AUTRES_EXO", "Saisir le nombre de nuitées des autres exonérations");
    // The column comes from the variant because the two records spell it differently, with one N
    // or two. Each spelling must match its own dataset, so they cannot be merged into one
    // constant.
    EdMntAdd =
        montant("EdMntAdd", variante.colonneAdditionnelle, "Saisir le montant de la taxe additionnelle");

    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Valider la saisie"))
                     .taille(110, 34)
                     .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie"))
                     .taille(110, 34)
                     .gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34)
                    .gris();
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmSaisieTaxeSejour::BtnValiderClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmSaisieTaxeSejour::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    const auto libelle = [this](const char* texte) { return new QLabel(QString::fromUtf8(texte), this); };
    auto* assujetties = new QGridLayout;
    assujetties->addWidget(libelle("Nuitées assujetties"), 0, 0);
    assujetties->addWidget(EdNuiteesAss, 0, 1);
    assujetties->addWidget(libelle("Taxe unitaire"), 1, 0);
    assujetties->addWidget(EdMntTSUnitaire, 1, 1);
    assujetties->addWidget(libelle("€ soit"), 1, 2);
    assujetties->addWidget(affichage("DBTxtMntTS", "MNT_TOT_TS"), 1, 3);
    assujetties->addWidget(libelle("€"), 1, 4);
    assujetties->setColumnStretch(5, 1);
    auto* exonerations = new QGroupBox(QStringLiteral("Nuitées exonérées"), this);
    auto* exo = new QGridLayout(exonerations);
    exo->addWidget(libelle("Moins de 18 ans"), 0, 0);
    exo->addWidget(EdMoins18, 0, 1);
    exo->addWidget(libelle("Saisonniers"), 0, 2);
    exo->addWidget(EdSaison, 0, 3);
    exo->addWidget(libelle("Hébergement d'urgence"), 1, 0);
    exo->addWidget(EdUrgence, 1, 1);
    exo->addWidget(libelle("Autres exonérations"), 1, 2);
    exo->addWidget(EdAutres, 1, 3);
    auto* totaux = new QGridLayout;
    totaux->addWidget(libelle("Nuitées totales"), 0, 0);
    totaux->addWidget(affichage("DBTxtNuiteesTot", "NB_NUITEES_TOT"), 0, 1);
    totaux->addWidget(libelle("dont exonération : "), 0, 2);
    totaux->addWidget(affichage("DBTxtNuiteesExo", "NB_NUITEES_EXO"), 0, 3);
    totaux->addWidget(libelle("Montant total taxe de séjour collecté"), 1, 0);
    totaux->addWidget(affichage("DBTxtTotTS", "MNT_TOT_TS"), 1, 1);
    totaux->addWidget(libelle("€"), 1, 2);
    LblMntAdd = libelle("Taxe aditionnelle (selon votre commune)");
    LblMntAdd->setObjectName(QStringLiteral("LblMntAdd"));
    totaux->addWidget(LblMntAdd, 2, 0);
    totaux->addWidget(EdMntAdd, 2, 1);
    totaux->addWidget(libelle("€"), 2, 2);
    auto* total = libelle("Total");
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    totaux->addWidget(total, 3, 0);
    totaux->addWidget(affichage("DBTxtTotal", "MNT_TOTAL"), 3, 1);
    totaux->addWidget(libelle("€"), 3, 2);
    totaux->setColumnStretch(4, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addLayout(assujetties);
    v->addWidget(exonerations);
    v->addLayout(totaux);
    v->addStretch();
    v->addLayout(bas);
    resize(560, 400);
    // Neighbours are linked pair by pair, so the array order is the tab order; a new input has to
    // be inserted at its place here. Qt skips the entries that are disabled or hidden.
    QWidget* ordre[] = {EdNuiteesAss, EdMntTSUnitaire, EdMoins18,  EdSaison,   EdUrgence,
                        EdAutres,     EdMntAdd,        BtnValider, BtnAnnuler, BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSaisieTaxeSejour::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Running FormShow again then would move the focus away from the field being filled
    // in.
    if (!e->spontaneous())
        DataAware::Guarded([this] { FormShow(); });
}

// In viewing mode every input is disabled, "Valider" and "Annuler" disappear, and the focus goes
// to "Fermer", since a disabled field could not take it.
void TFrmSaisieTaxeSejour::FormShow() {
    const bool saisie = !consultation_;
    for (TDBAdvEdit* e : {EdNuiteesAss, EdMntTSUnitaire, EdMoins18, EdSaison, EdUrgence, EdAutres, EdMntAdd})
        e->setEnabled(saisie);
    // Must follow the loop, which has just enabled EdMntAdd along with the others. With entry
    // allowed but the additional tax switched off in the settings, six fields stay enabled while
    // this one and its label are greyed.
    const bool additionnelle = saisie && ParamGene->TaxeAdd();
    EdMntAdd->setEnabled(additionnelle);
    LblMntAdd->setEnabled(additionnelle);
    for (QPushButton* b : {BtnValider, BtnAnnuler}) {
        b->setVisible(saisie);
        b->setEnabled(saisie);
    }
    (saisie ? static_cast<QWidget*>(EdNuiteesAss) : static_cast<QWidget*>(BtnFermer))->setFocus();
}

void TFrmSaisieTaxeSejour::BtnValiderClick() {
    // The button is hidden when viewing; this test also covers a direct call of this public
    // method.
    if (consultation_)
        return;
    // Text still being typed may not have reached the record yet, so each bound field is made to
    // hand it over before the post. Posting first could leave out the last entry.
    for (TDBAdvEdit* e : {EdNuiteesAss, EdMntTSUnitaire, EdMoins18, EdSaison, EdUrgence, EdAutres, EdMntAdd})
        if (FieldBinder* b = e->Binder())
            b->CommitTyped();
    // A record that is in neither edit nor insert is left alone, and the window still closes as
    // validated.
    if (enSaisieTS(*taxe_))
        taxe_->Post();
    // Runs after the post, so that the follow-up works with the posted tax and not with a record
    // still being edited.
    if (apresValider_)
        apresValider_();
    accept();
}

// The confirmation is asked if the settings require it, and declining it keeps the window open
// with its entries. Escape and "Fermer" call reject directly, without this question and without
// the call to Annuler.
void TFrmSaisieTaxeSejour::BtnAnnulerClick() {
    if (ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    Annuler({taxe_});
    reject();
}

TFrmSaisieTS::TFrmSaisieTS(TMdFactures& md, bool consultation, QWidget* parent)
    : TFrmSaisieTaxeSejour(
          {"FrmSaisieTS", "Saisir les éléments de la taxe de séjour", "MNT_TAXE_ADITIONNELLE"},
          &md.Source(QStringLiteral("DsTaxeSejour")), md.TblTaxeSejour(), consultation,
          [&md] {
              // The document counts as changed, so that its save writes the tax.
              TSQuery& doc = md.TblFactures();
              // A document already in edit or insert is left in that state; one being browsed has
              // to be put in edit to count as changed. The callback holds md by reference, so the
              // module must outlive the window.
              if (doc.State() == TDataSetState::dsBrowse)
                  doc.Edit();
              // There may be no editor attached to the context, in which case no totals need
              // refreshing.
              if (IEditeurDocument* editeur = md.Contexte().Editeur)
                  editeur->AfficherTotaux();
          },
          parent) {
    FrmSaisieTS = this;
}

// Entry is always allowed here, and the empty function means that "Valider" has nothing further to
// do after the post.
TFrmSaisieTSAV::TFrmSaisieTSAV(TClientDataSet& taxe, TDataSource& source, QWidget* parent)
    : TFrmSaisieTaxeSejour({"FrmSaisieTSAV", "Taxe de séjour à rembourser", "MNT_TAXE_ADITIONELLE"}, &source,
                           taxe, false, {}, parent) {}
