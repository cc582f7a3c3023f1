#include "documents/ui/FScanDoc.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "documents/core/DocumentsRattaches.h"
#include "documents/core/MScanDoc.h"
#include "documents/ui/DocumentsFenetres.h"
#include "documents/ui/ScanFenetres.h"
#include "platform/context/ApplicationContext.h"
#include "platform/scan/UWIAScan.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

QString ChoisirDossierScan(QWidget* parent, const QString& actuel) {
    const QString titre = QStringLiteral("Sélectionner un répertoire");
    return AppContext.folderChoice ? AppContext.folderChoice(parent, titre, actuel)
                                   : QFileDialog::getExistingDirectory(parent, titre, actuel);
}

TFrmScanDoc::TFrmScanDoc(const QString& dossier, const RattachementDocument& r, QWidget* parent)
    : TForm(parent), md_(new TMdScanDoc(dossier, r, this)) {
    setObjectName(QStringLiteral("FrmScanDoc"));
    setWindowTitle(QStringLiteral("Scanner un document"));
    EchapFerme(Fermeture::Reject);
    EntreeAvance([](QWidget* f) { return !qobject_cast<QAbstractButton*>(f); });

    auto* doc = new QGroupBox(QStringLiteral("Paramètres du document"), this);
    doc->setObjectName(QStringLiteral("GrpDocument"));
    EdNomDoc = new TDBAdvEdit(doc);
    EdNomDoc->setObjectName(QStringLiteral("EdNomDoc"));
    EdNomDoc->setMaxLength(60);
    EdNomDoc->setMinimumWidth(300);
    EdNomDoc->setToolTip(QStringLiteral("Saisir le libellé du document"));
    EdNomDoc->SetDataField(md_->DsDocuments, QStringLiteral("LIBELLE"));
    EdTypedoc = new TSDBLookupComboBox(doc);
    EdTypedoc->setObjectName(QStringLiteral("EdTypedoc"));
    EdTypedoc->setFixedWidth(240);
    EdTypedoc->SetListSource(md_->DsTypePDF, QStringLiteral("DIF_LIB"), QStringLiteral("DIF_LIB"));
    EdTypedoc->SetDataField(md_->DsDocuments, QStringLiteral("TYPE_DOC"));
    BtnAjoutDoc =
        BoutonOutil(doc, "BtnAjoutDoc", QStringLiteral("+"), QStringLiteral("Ajouter un type de document"));
    BtnRepPDF = Bouton(doc, "BtnRepPDF", QStringLiteral("Répertoire de sauvegarde *")).minimum(200, 30);
    LblChemPDF = new QLabel(doc);
    LblChemPDF->setObjectName(QStringLiteral("LblChemPDF"));
    LblChemPDF->setWordWrap(true);
    EdNomFic = new TDBAdvEdit(doc);
    EdNomFic->setObjectName(QStringLiteral("EdNomFic"));
    EdNomFic->setMaxLength(60);
    EdNomFic->setMinimumWidth(260);
    EdNomFic->setToolTip(QStringLiteral("Saisir le nom du fichier (sans l'extension)"));
    EdNomFic->SetDataField(md_->DsDocuments, QStringLiteral("FICHIER"));
    auto* extension = new QLabel(QStringLiteral("(.pdf)"), doc);
    extension->setObjectName(QStringLiteral("LblExtension"));
    auto* note = new QLabel(QStringLiteral("* champs obligatoires"), doc);
    note->setObjectName(QStringLiteral("LblObligatoire"));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));

    auto* g = new QGridLayout(doc);
    g->setVerticalSpacing(10);
    const auto libelle = [&](int r, const QString& texte, QWidget* w) {
        auto* l = new QLabel(texte, doc);
        l->setObjectName(QStringLiteral("Lbl") + w->objectName().mid(2));
        l->setBuddy(w);
        g->addWidget(l, r, 0);
    };
    libelle(0, QStringLiteral("Nom document *"), EdNomDoc);
    g->addWidget(EdNomDoc, 0, 1, 1, 2);
    libelle(1, QStringLiteral("Type document *"), EdTypedoc);
    auto* type = new QHBoxLayout;
    type->addWidget(EdTypedoc);
    type->addWidget(BtnAjoutDoc);
    type->addStretch();
    g->addLayout(type, 1, 1, 1, 2);
    g->addWidget(BtnRepPDF, 2, 0);
    g->addWidget(LblChemPDF, 2, 1, 1, 2);
    libelle(3, QStringLiteral("Nom fichier *"), EdNomFic);
    g->addWidget(EdNomFic, 3, 1);
    g->addWidget(extension, 3, 2);
    g->addWidget(note, 4, 0, 1, 3);
    g->setColumnStretch(1, 1);

    Scanner = new TControlesScanner(this, false);
    Scanner->WIAScan->OnScanError = [this] { WIAScanScanError(); };
    Scanner->WIAScan->OnScanAbort = [this] { WIAScanScanAbort(); };
    Scanner->Activer = [this](bool choisi) { Activer(choisi); };

    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34);
    BtnScanner = Bouton(this, "BtnScanner", QStringLiteral("Numériser"))
                     .bulle(QStringLiteral("Numériser le document"))
                     .taille(120, 34);
    BtnAbandon = Bouton(this, "BtnAbandon", QStringLiteral("Abandonner")).taille(120, 34);
    BtnRefresh = Bouton(this, "BtnRefresh", QStringLiteral("Rafraichir  liste scanners")).minimum(190, 34);
    Scanner->BtnAbandon = BtnAbandon;

    RelierGarde(BtnRepPDF, &QPushButton::clicked, this, &TFrmScanDoc::BtnRepPDFClick);
    RelierGarde(BtnAjoutDoc, &QToolButton::clicked, this, &TFrmScanDoc::BtnAjoutDocClick);
    RelierGarde(BtnRefresh, &QPushButton::clicked, this, &TFrmScanDoc::BtnRefreshClick);
    RelierGarde(BtnScanner, &QPushButton::clicked, this, &TFrmScanDoc::BtnScannerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnFermer);
    bas->addWidget(BtnRefresh);
    bas->addStretch();
    bas->addWidget(BtnAbandon);
    bas->addWidget(BtnScanner);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(doc);
    layout->addWidget(Scanner->GrpScanner);
    layout->addStretch();
    layout->addLayout(bas);
    setTabOrder(EdNomDoc, EdTypedoc);
    setTabOrder(EdTypedoc, BtnAjoutDoc);
    setTabOrder(BtnAjoutDoc, BtnRepPDF);
    setTabOrder(BtnRepPDF, EdNomFic);
    setTabOrder(EdNomFic, Scanner->CbDevice);
    setTabOrder(Scanner->CbDevice, Scanner->EdDPI);
    setTabOrder(Scanner->EdDPI, BtnScanner);
    setTabOrder(BtnScanner, BtnAbandon);
    setTabOrder(BtnAbandon, BtnRefresh);
    setTabOrder(BtnRefresh, BtnFermer);
    Activer(false);
    resize(620, 560);
}

TFrmScanDoc::~TFrmScanDoc() {
    md_->MontrerControle = nullptr;
}

void TFrmScanDoc::Activer(bool choisi) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{BtnScanner, EdTypedoc, EdNomDoc, EdNomFic, BtnRepPDF, BtnAjoutDoc})
        w->setEnabled(choisi);
    BtnAbandon->setEnabled(false);
}

void TFrmScanDoc::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonPrincipal(BtnScanner);
    for (QPushButton* b : {BtnFermer, BtnAbandon, BtnRefresh, BtnRepPDF})
        ColorerBoutonGris(b);
    if (!premier_)
        return;
    premier_ = false;
    md_->MontrerControle = [this](const QString& nom) { DonnerFocus(findChild<QWidget*>(nom)); };
    Garde([this] {
        const ParametresScan p = LireParametresScan(*md_->QrParamScan);
        md_->OuvrirTypes();
        EdTypedoc->RefreshList();
        Scanner->AppliquerParametres(p.dpi, p.intent, 0);
        Scanner->RemplirListe();
        md_->NouveauDocument();
    })();
    Scanner->CbDevice->setFocus();
}

void TFrmScanDoc::BtnRepPDFClick() {
    const QString choisi =
        ChoisirDossierScan(this, QDir::fromNativeSeparators(TexteChamp(*md_->QrDocuments, "CHEMIN")));
    if (choisi.isEmpty())
        return;
    const QString dossier = DossierSauvegarde(choisi);
    LblChemPDF->setText(dossier);
    TDataSet& ds = *md_->QrDocuments;
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
    ds.FieldByName(QStringLiteral("CHEMIN")).SetAsString(dossier);
}

void TFrmScanDoc::BtnAjoutDocClick() {
    AjouterTypeDocument(*md_, this);
    EdTypedoc->RefreshList();
    EdTypedoc->setFocus();
}

void TFrmScanDoc::BtnRefreshClick() {
    Scanner->Rafraichir();
}

void TFrmScanDoc::WIAScanScanError() {
    MessageDlgErreur(QStringLiteral("Une erreur s'est produite durant le scan du document"));
}

void TFrmScanDoc::WIAScanScanAbort() {
    MessageDlgInfo(QStringLiteral("Scan du document abandonné"));
}

void TFrmScanDoc::BtnScannerClick() {
    md_->ChampsRequis({{"LIBELLE", QStringLiteral("EdNomDoc")},
                       {"TYPE_DOC", QStringLiteral("EdTypedoc")},
                       {"CHEMIN", QStringLiteral("BtnRepPDF")},
                       {"FICHIER", QStringLiteral("EdNomFic")}});
    TDataSet& ds = *md_->QrDocuments;
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
    TField& fichier = ds.FieldByName(QStringLiteral("FICHIER"));
    fichier.SetAsString(NomFichierScan(fichier.AsString()));
    if (!Scanner->Numeriser())
        return;
    EnregistrerScanPDF(*md_, Scanner->WIAScan->Image(),
                       QStringLiteral("Génération du fichier ") + fichier.AsString(), Scanner->lbResBed);
    accept();
}
