#include "documents/ui/FAjoutDocStd.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "documents/core/DocumentsRattaches.h"
#include "documents/core/MDocuments.h"
#include "documents/ui/DocumentsFenetres.h"
#include "platform/context/ApplicationContext.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrmAjoutDocBase::TFrmAjoutDocBase(const QString& caption, TMdDocuments& md, QWidget* parent)
    : TForm(parent), md_(md) {
    setWindowTitle(caption);
    EchapFerme(Fermeture::Reject);
    EntreeAvance([](QWidget* f) { return !qobject_cast<QAbstractButton*>(f); });

    const ChampsDocument champs = CreerChampsDocument(this, md_, 340);
    EdTypeDoc = champs.type;
    BtnAjoutDepense = champs.ajoutType;
    EdNomDoc = champs.libelle;
    BtnRepPDF = Bouton(this, "BtnRepPDF", QStringLiteral("Sélectionner le fichier *")).minimum(190, 30);
    LblChemPDF = new QLabel(this);
    LblChemPDF->setObjectName(QStringLiteral("LblChemPDF"));
    LblChemPDF->setWordWrap(true);
    LblChemPDF->setMinimumWidth(340);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .taille(110, 34)
                     .bulle(QStringLiteral("Annuler la saisie"));
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34);

    RelierGarde(BtnRepPDF, &QPushButton::clicked, this, &TFrmAjoutDocBase::BtnRepPDFClick);
    RelierGarde(BtnAjoutDepense, &QToolButton::clicked, this, &TFrmAjoutDocBase::BtnAjoutDepenseClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutDocBase::BtnAnnulerClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutDocBase::BtnEnregistrerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    champs_ = new QGridLayout;
    champs_->setHorizontalSpacing(12);
    champs_->setVerticalSpacing(10);
    champs_->setColumnStretch(1, 1);
    md_.MontrerControle = [this](const QString& nom) { DonnerFocus(findChild<QWidget*>(nom)); };
}

TFrmAjoutDocBase::~TFrmAjoutDocBase() {
    md_.MontrerControle = nullptr;
}

void TFrmAjoutDocBase::AjouterLigne(const QString& libelle, QWidget* champ, QWidget* aCote) {
    auto* l = new QLabel(libelle, this);
    l->setObjectName(QStringLiteral("Lbl") + champ->objectName().mid(2));
    l->setBuddy(champ);
    champs_->addWidget(l, lignes_, 0);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(champ);
    if (aCote)
        ligne->addWidget(aCote);
    ligne->addStretch();
    champs_->addLayout(ligne, lignes_, 1);
    ++lignes_;
}

void TFrmAjoutDocBase::AjouterLigne(QWidget* champ) {
    champs_->addWidget(champ, lignes_, 0, 1, 2);
    ++lignes_;
}

void TFrmAjoutDocBase::Terminer() {
    champs_->addWidget(BtnRepPDF, lignes_, 0);
    champs_->addWidget(LblChemPDF, lignes_, 1);
    ++lignes_;
    auto* note = new QLabel(QStringLiteral("* champs obligatoires"), this);
    note->setObjectName(QStringLiteral("LblObligatoire"));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnFermer);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addLayout(champs_);
    layout->addSpacing(6);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(bas);
}

void TFrmAjoutDocBase::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonPrincipal(BtnEnregistrer);
    for (QPushButton* b : {BtnFermer, BtnAnnuler, BtnRepPDF})
        ColorerBoutonGris(b);
}

void TFrmAjoutDocBase::BtnRepPDFClick() {
    const QString fichier =
        AppContext.documentFileChoice
            ? AppContext.documentFileChoice(this)
            : QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("All files (*.*)"));
    if (fichier.isEmpty())
        return;
    md_.ChoisirFichier(fichier);
    LblChemPDF->setText(
        CheminDocument(TexteChamp(*md_.QrDocuments, "CHEMIN"), TexteChamp(*md_.QrDocuments, "FICHIER")));
}

void TFrmAjoutDocBase::BtnAjoutDepenseClick() {
    AjouterTypeDocument(md_, this);
    EdTypeDoc->RefreshList();
    EdTypeDoc->setFocus();
}

void TFrmAjoutDocBase::BtnAnnulerClick() {
    if (AnnulerSaisieDocument(md_))
        reject();
}

void TFrmAjoutDocBase::BtnEnregistrerClick() {
    md_.ChampsRequis({{"TYPE_DOC", kEdTypeDoc}, {"LIBELLE", kEdNomDoc}, {"CHEMIN", kBtnRepPDF}});
    ControlerAvantEnregistrement();
    md_.Enregistrer();
    accept();
}

void TFrmAjoutDocBase::done(int r) {
    // An entry closed without its save leaves nothing behind: no row to be written by the next
    // save of the list.
    if (r != QDialog::Accepted)
        md_.AnnulerSaisie();
    TForm::done(r);
}

TFrmAjoutDocStd::TFrmAjoutDocStd(TMdDocuments& md, const RattachementDocument& r, QWidget* parent)
    : TFrmAjoutDocBase(QStringLiteral("Rattacher un document"), md, parent), r_(r) {
    setObjectName(QStringLiteral("FrmAjoutDocStd"));
    AjouterLigne(QStringLiteral("Type de document"), EdTypeDoc, BtnAjoutDepense);
    AjouterLigne(QStringLiteral("Nom document *"), EdNomDoc);
    Terminer();
    setTabOrder(EdTypeDoc, BtnAjoutDepense);
    setTabOrder(BtnAjoutDepense, EdNomDoc);
    setTabOrder(EdNomDoc, BtnRepPDF);
    setTabOrder(BtnRepPDF, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    resize(600, 260);
}

void TFrmAjoutDocStd::showEvent(QShowEvent* e) {
    TFrmAjoutDocBase::showEvent(e);
    if (!premier_)
        return;
    premier_ = false;
    Garde([this] {
        md_.OuvrirTypes();
        EdTypeDoc->RefreshList();
        md_.Ouvrir();
        md_.NouveauRattachement(r_);
    })();
    EdTypeDoc->setFocus();
}
