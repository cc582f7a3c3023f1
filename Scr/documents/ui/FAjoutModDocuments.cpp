#include "documents/ui/FAjoutModDocuments.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "documents/core/DocumentsRattaches.h"
#include "documents/core/MDocuments.h"
#include "documents/core/MScanDoc.h"
#include "documents/ui/ChoixRattachement.h"
#include "documents/ui/DocumentsFenetres.h"
#include "documents/ui/FScanDoc.h"
#include "documents/ui/ScanFenetres.h"
#include "platform/scan/UWIAScan.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmAjoutModDocument::TFrmAjoutModDocument(TMdDocuments& md, QWidget* parent) : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmAjoutModDocument"));
    setWindowTitle(QStringLiteral("Numériser un document"));
    EchapFerme(Fermeture::Reject);
    EntreeAvance([](QWidget* f) { return !qobject_cast<QAbstractButton*>(f); });

    auto* doc = new QGroupBox(QStringLiteral("Paramètres du document"), this);
    doc->setObjectName(QStringLiteral("GrpDocument"));
    EdId = new TDBAdvEdit(doc);
    EdId->setObjectName(QStringLiteral("EdId"));
    EdId->setReadOnly(true);
    EdId->setFocusPolicy(Qt::NoFocus);
    EdId->setFixedWidth(90);
    EdId->SetDataField(md_.DsDocuments, QStringLiteral("ID"));
    const ChampsDocument champs = CreerChampsDocument(doc, md_, 300);
    EdTypeDoc = champs.type;
    BtnAjoutDepense = champs.ajoutType;
    EdNomDoc = champs.libelle;
    Rattachement = new TChoixRattachement(doc, md_, QStringLiteral("Rechercher un document à rattacher"));
    BtnRepPDF = Bouton(doc, "BtnRepPDF", QStringLiteral("Répertoire de sauvegarde *")).minimum(200, 30);
    LblChemPDF = new QLabel(doc);
    LblChemPDF->setObjectName(QStringLiteral("LblChemPDF"));
    LblChemPDF->setWordWrap(true);
    EdNomFic = new TDBAdvEdit(doc);
    EdNomFic->setObjectName(kEdNomFic);
    EdNomFic->setMaxLength(60);
    EdNomFic->setMinimumWidth(260);
    EdNomFic->setToolTip(QStringLiteral("Saisir le nom du fichier (sans l'extension)"));
    EdNomFic->SetDataField(md_.DsDocuments, QStringLiteral("FICHIER"));
    auto* extension = new QLabel(QStringLiteral(".pdf"), doc);
    extension->setObjectName(QStringLiteral("LblExtension"));
    auto* note = new QLabel(QStringLiteral("* champs obligatoires"), doc);
    note->setObjectName(QStringLiteral("LblObligatoire"));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));

    auto* g = new QGridLayout(doc);
    g->setVerticalSpacing(8);
    int r = 0;
    const auto ligne = [&](const QString& texte, QWidget* w, QWidget* aCote = nullptr) {
        auto* l = new QLabel(texte, doc);
        l->setObjectName(QStringLiteral("Lbl") + w->objectName().mid(2));
        l->setBuddy(w);
        g->addWidget(l, r, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(w);
        if (aCote)
            h->addWidget(aCote);
        h->addStretch();
        g->addLayout(h, r++, 1);
    };
    ligne(QStringLiteral("Numéro"), EdId);
    ligne(QStringLiteral("Type de document"), EdTypeDoc, BtnAjoutDepense);
    ligne(QStringLiteral("Nom document *"), EdNomDoc);
    g->addWidget(Rattachement->RgRatt, r++, 0, 1, 2);
    auto* saisie = new QHBoxLayout;
    saisie->addWidget(Rattachement->LblRattachement);
    saisie->addWidget(Rattachement->EdRattachement);
    saisie->addWidget(Rattachement->BtnAide);
    saisie->addStretch();
    g->addLayout(saisie, r, 0, 1, 2);
    g->setRowMinimumHeight(r++, 30);
    g->addWidget(BtnRepPDF, r, 0);
    g->addWidget(LblChemPDF, r++, 1);
    ligne(QStringLiteral("Nom fichier *"), EdNomFic, extension);
    g->addWidget(note, r++, 0, 1, 2);
    g->setColumnStretch(1, 1);

    Scanner = new TControlesScanner(this, true);
    Scanner->WIAScan->OnScanError = [] {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite durant le scan du document"));
    };
    Scanner->WIAScan->OnScanAbort = [] { MessageDlgInfo(QStringLiteral("Scan du document abandonné")); };
    Scanner->Activer = [this](bool choisi) { Activer(choisi); };

    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie"))
                     .taille(110, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Numériser")).taille(120, 34);
    RelierGarde(BtnRepPDF, &QPushButton::clicked, this, &TFrmAjoutModDocument::BtnRepPDFClick);
    RelierGarde(BtnAjoutDepense, &QToolButton::clicked, this, &TFrmAjoutModDocument::BtnAjoutDepenseClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModDocument::BtnAnnulerClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModDocument::BtnEnregistrerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    md_.MontrerControle = [this](const QString& nom) { DonnerFocus(findChild<QWidget*>(nom)); };

    auto* colonnes = new QHBoxLayout;
    colonnes->addWidget(doc, 3);
    auto* droite = new QVBoxLayout;
    droite->addWidget(Scanner->GrpScanner);
    droite->addStretch();
    colonnes->addLayout(droite, 2);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnFermer);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colonnes);
    layout->addLayout(bas);
    setTabOrder(Scanner->CbDevice, EdTypeDoc);
    setTabOrder(EdTypeDoc, BtnAjoutDepense);
    setTabOrder(BtnAjoutDepense, EdNomDoc);
    setTabOrder(EdNomDoc, Rattachement->RgRatt->Item(0));
    setTabOrder(Rattachement->RgRatt->Item(0), Rattachement->EdRattachement);
    setTabOrder(Rattachement->EdRattachement, Rattachement->BtnAide);
    setTabOrder(Rattachement->BtnAide, BtnRepPDF);
    setTabOrder(BtnRepPDF, EdNomFic);
    setTabOrder(EdNomFic, Scanner->EdDPI);
    setTabOrder(Scanner->EdDPI, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    Activer(false);
    resize(1000, 540);
}

TFrmAjoutModDocument::~TFrmAjoutModDocument() {
    md_.MontrerControle = nullptr;
}

void TFrmAjoutModDocument::Activer(bool choisi) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             BtnEnregistrer, BtnAnnuler, EdTypeDoc, EdNomDoc, EdNomFic, BtnRepPDF, BtnAjoutDepense,
             Rattachement->RgRatt, Rattachement->EdRattachement, Rattachement->BtnAide})
        w->setEnabled(choisi);
}

void TFrmAjoutModDocument::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonPrincipal(BtnEnregistrer);
    for (QPushButton* b : {BtnFermer, BtnAnnuler, BtnRepPDF})
        ColorerBoutonGris(b);
    if (!premier_)
        return;
    premier_ = false;
    Rattachement->MontrerSaisie(false);
    Garde([this] {
        md_.OuvrirTypes();
        EdTypeDoc->RefreshList();
        const ParametresScan p = LireParametresScan(*md_.QrParamScan);
        Scanner->AppliquerParametres(p.dpi, p.intent, p.scanArea);
        Scanner->RemplirListe();
    })();
    Scanner->CbDevice->setFocus();
}

void TFrmAjoutModDocument::BtnRepPDFClick() {
    const QString choisi =
        ChoisirDossierScan(this, QDir::fromNativeSeparators(TexteChamp(*md_.QrDocuments, "CHEMIN")));
    if (choisi.isEmpty())
        return;
    const QString dossier = DossierSauvegarde(choisi);
    LblChemPDF->setText(dossier);
    TDataSet& ds = *md_.QrDocuments;
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
    ds.FieldByName(QStringLiteral("CHEMIN")).SetAsString(dossier);
}

void TFrmAjoutModDocument::BtnAjoutDepenseClick() {
    AjouterTypeDocument(md_, this);
    EdTypeDoc->RefreshList();
    EdTypeDoc->setFocus();
}

void TFrmAjoutModDocument::BtnAnnulerClick() {
    if (AnnulerSaisieDocument(md_))
        reject();
}

void TFrmAjoutModDocument::BtnEnregistrerClick() {
    md_.ChampsRequis(
        {{"TYPE_DOC", kEdTypeDoc}, {"LIBELLE", kEdNomDoc}, {"CHEMIN", kBtnRepPDF}, {"FICHIER", kEdNomFic}});
    TDataSet& ds = *md_.QrDocuments;
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
    TField& fichier = ds.FieldByName(QStringLiteral("FICHIER"));
    fichier.SetAsString(NomFichierScan(fichier.AsString()));
    md_.ControlerRattachement(Rattachement->Item(), true);
    if (!Scanner->Numeriser()) {
        reject();
        return;
    }
    EnregistrerScanPDF(md_, Scanner->WIAScan->Image(), QStringLiteral("Génération du fichier PDF"),
                       Scanner->lbResBed);
    accept();
}

void TFrmAjoutModDocument::done(int r) {
    // closed without its save: the row the list inserted goes, nothing is written later
    if (r != QDialog::Accepted)
        md_.AnnulerSaisie();
    TForm::done(r);
}
