#include "documents/ui/ScanFenetres.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/Bouton.h"
#include "common/ui/ExporterPDF.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "documents/core/DocumentsRattaches.h"
#include "documents/core/MDocuments.h"
#include "documents/ui/FResultScan.h"
#include "platform/report/Report.h"
#include "platform/scan/UWIAScan.h"
#include "platform/scan/WiaSane.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
std::shared_ptr<IWiaBibliotheque>& bibliothequeRemplacee() {
    static std::shared_ptr<IWiaBibliotheque> b;
    return b;
}
} // namespace

std::shared_ptr<IWiaBibliotheque> BibliothequeScanner() {
    if (bibliothequeRemplacee())
        return bibliothequeRemplacee();
    return BibliothequeSane();
}

void RemplacerBibliothequeScanner(std::shared_ptr<IWiaBibliotheque> bibliotheque) {
    bibliothequeRemplacee() = std::move(bibliotheque);
}

// --- the waiting window of a scan

TFrmAttenteScan::TFrmAttenteScan(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants..."),
                      QStringLiteral("Numérisation en cours..."), QSize(420, 150), QStringLiteral("SLabel1"),
                      parent) {
    setObjectName(QStringLiteral("FrmAttenteScan"));
    setWindowModality(Qt::ApplicationModal);
    Progression = new QProgressBar(this);
    Progression->setObjectName(QStringLiteral("PbScan"));
    Progression->setRange(0, 100);
    BtnAbandon = Bouton(this, "BtnAbandon", QStringLiteral("Abandonner")).taille(120, 30).gris();
    connect(BtnAbandon, &QPushButton::clicked, this, [this] { Abandonner(); });
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->addWidget(Progression);
    l->addWidget(BtnAbandon, 0, Qt::AlignHCenter);
}

// --- the scanner's controls

TControlesScanner::TControlesScanner(QWidget* fenetre, bool partielle) : QObject(fenetre) {
    WIAScan = new TWIAScan(BibliothequeScanner(), this);
    WIAScan->setObjectName(QStringLiteral("WIAScan"));
    // The component's own dialogs are the program's boxes.
    WIAScan->Avertissement = [](const QString& m) { MessageDlgStandard(m); };
    WIAScan->Erreur = [](const QString& m) { MessageDlgStandard(m); };
    ValeursWIAScan stockees;
    stockees.open = true;
    stockees.dpi = 150;
    stockees.scanMedium = TWIAScanMedium::smMemory;
    stockees.intent = TWIAIntent::wiColor;
    stockees.scanArea = TWIAScanArea::wsaFull;
    stockees.scanStartX = 500;
    stockees.scanStartY = 200;
    stockees.scanWidth = 600;
    stockees.scanHeight = 400;
    WIAScan->Charger(stockees);

    GrpScanner = new QGroupBox(QStringLiteral("Paramètres du scanner"), fenetre);
    GrpScanner->setObjectName(QStringLiteral("GrpScanner"));
    CbDevice = new QComboBox(GrpScanner);
    CbDevice->setObjectName(QStringLiteral("CbDevice"));
    CbDevice->setEditable(true);
    CbDevice->setInsertPolicy(QComboBox::NoInsert);
    CbDevice->setMinimumWidth(260);
    CbDevice->setToolTip(QStringLiteral("Sélectionner le scanner "));
    EdDPI = new QSpinBox(GrpScanner);
    EdDPI->setObjectName(QStringLiteral("EdDPI"));
    EdDPI->setRange(0, 600);
    EdDPI->setFixedWidth(90);
    lbResBed = new QLabel(GrpScanner);
    lbResBed->setObjectName(QStringLiteral("lbResBed"));
    lbResBed->setMinimumWidth(120);
    RgGrayScale =
        new TRadioGroup(QStringLiteral("RgGrayScale"), QStringLiteral("Couleur / Niveau de gris"),
                        {QStringLiteral("Couleur"), QStringLiteral("Niveau de gris")}, GrpScanner, 2);
    RgGrayScale->SetItemIndex(0);
    auto* grille = new QGridLayout(GrpScanner);
    const auto ligne = [&](int r, const QString& texte, QWidget* w) {
        auto* l = new QLabel(texte, GrpScanner);
        l->setObjectName(QStringLiteral("Lbl") + w->objectName().mid(2));
        l->setBuddy(w);
        grille->addWidget(l, r, 0);
        grille->addWidget(w, r, 1, Qt::AlignLeft);
    };
    ligne(0, QStringLiteral("Scanner"), CbDevice);
    ligne(1, QStringLiteral("Résolution DPI"), EdDPI);
    ligne(2, QStringLiteral("Résolution Image"), lbResBed);
    int r = 3;
    if (partielle) {
        RgPartial = new TRadioGroup(QStringLiteral("RgPartial"), QStringLiteral("Zone de numérisation"),
                                    {QStringLiteral("Entière"), QStringLiteral("Partielle")}, GrpScanner, 2);
        RgPartial->SetItemIndex(0);
        grille->addWidget(RgPartial, r++, 0, 1, 2);
    }
    grille->addWidget(RgGrayScale, r, 0, 1, 2);
    grille->setColumnStretch(1, 1);

    connect(CbDevice, &QComboBox::currentIndexChanged, this,
            [this] { Garde([this] { CbDeviceChange(); })(); });
    connect(CbDevice, &QComboBox::editTextChanged, this, [this] {
        // text typed that is no scanner of the list: nothing connected
        if (CbDevice->findText(CbDevice->currentText()) < 0)
            Garde([this] { CbDeviceChange(); })();
    });
}

TControlesScanner::~TControlesScanner() = default;

void TControlesScanner::AppliquerParametres(int dpi, int intent, int scanArea) {
    EdDPI->setValue(dpi);
    RgGrayScale->SetItemIndex(intent);
    if (RgPartial)
        RgPartial->SetItemIndex(scanArea);
}

void TControlesScanner::RemplirListe() {
    const QSignalBlocker bloque(CbDevice);
    CbDevice->clear();
    CbDevice->addItems(WIAScan->Peripheriques());
    CbDevice->setCurrentIndex(-1);
    CbDevice->setEditText(QString());
    lbResBed->clear();
    if (Activer)
        Activer(false);
}

void TControlesScanner::Rafraichir() {
    WIAScan->SetOpen(false);
    WIAScan->SetOpen(true);
    RemplirListe();
}

bool TControlesScanner::ScannerChoisi() const {
    return CbDevice->currentIndex() >= 0 && CbDevice->findText(CbDevice->currentText()) >= 0;
}

void TControlesScanner::CbDeviceChange() {
    if (!ScannerChoisi()) {
        lbResBed->clear();
        if (Activer)
            Activer(false);
        return;
    }
    WIAScan->SetSelectedDevice(CbDevice->currentText());
    lbResBed->setText(
        QStringLiteral("%1 x %2").arg(WIAScan->ResolutionOptiqueY()).arg(WIAScan->ResolutionOptiqueX()));
    if (Activer)
        Activer(true);
}

bool TControlesScanner::Numeriser() {
    WIAScan->SetDPI(EdDPI->value());
    if (ScannerChoisi())
        WIAScan->SetSelectedDevice(CbDevice->currentText());
    WIAScan->SetIntent(RgGrayScale->ItemIndex() > 0 ? TWIAIntent::wiGrayscale : TWIAIntent::wiColor);
    WIAScan->SetScanArea(RgPartial && RgPartial->ItemIndex() > 0 ? TWIAScanArea::wsaPartial
                                                                 : TWIAScanArea::wsaFull);
    WIAScan->SetOpen(true);

    // The transfer runs on this thread: between two reads the waiting window takes its events, so
    // that "Abandonner" (its own or the window's) stops the scan at the next read.
    std::unique_ptr<TFrmAttenteScan> attente(new TFrmAttenteScan);
    attente_ = attente.get();
    struct Fin {
        TControlesScanner* c;
        ~Fin() {
            c->attente_ = nullptr;
            c->WIAScan->Progression = nullptr;
            if (c->BtnAbandon)
                c->BtnAbandon->setEnabled(false);
        }
    } fin{this};
    QMetaObject::Connection abandon;
    if (BtnAbandon) {
        BtnAbandon->setEnabled(true);
        abandon = connect(BtnAbandon, &QPushButton::clicked, attente.get(), &TFrmAttenteScan::Abandonner);
    }
    WIAScan->Progression = [this](int pourcent) {
        if (!attente_)
            return true;
        if (!attente_->isVisible()) {
            attente_->show();
            attente_->raise();
        }
        attente_->Progression->setValue(pourcent);
        QCoreApplication::processEvents();
        return !attente_->Abandonne();
    };
    const bool ok = WIAScan->Numeriser();
    disconnect(abandon);
    return ok;
}

// --- the PDF and the row

bool EnregistrerScanPDF(TMdDocumentsBase& md, const QImage& image, const QString& texteAttente,
                        QLabel* lbResBed) {
    TDataSet& ds = *md.QrDocuments;
    std::unique_ptr<TFrmAttenteChrg> attente(new TFrmAttenteChrg);
    attente->setTexte(texteAttente);
    attente->show();
    attente->repaint();
    TFrmResultScan resultat(image);
    if (lbResBed)
        lbResBed->setText(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height()));

    const QString chemin = TexteChamp(ds, "CHEMIN");
    const QString dossier = QDir::fromNativeSeparators(chemin);
    if (!QDir(dossier).exists() && !QDir().mkpath(dossier))
        throw rpt::EReportError(QStringLiteral("Impossible de créer le dossier %1").arg(chemin));
    QString fichier = TexteChamp(ds, "FICHIER");
    const QFileInfo existant(QDir(dossier).filePath(fichier));
    const bool pris = existant.exists() || existant.isSymLink();
    if (pris && !MessageDlgInfoAsk(QStringLiteral("Le fichier existe"),
                                   QStringLiteral("Pour écraser le fichier cliquez sur \"Oui\"")))
        // "Non" keeps the file that is there: the scan takes a name of its own.
        fichier = QFileInfo(NomFichierUnique(dossier, fichier, false)).fileName();
    const bool nouveau = !QFileInfo(QDir(dossier).filePath(fichier)).exists();
    ExporterPDF(*resultat.QuickRep, dossier, fichier);
    try {
        if (ds.State() == TDataSetState::dsBrowse)
            ds.Edit();
        ds.FieldByName(QStringLiteral("FICHIER")).SetAsString(fichier);
        md.Enregistrer();
    } catch (...) {
        // A file no row names is not left behind; one that replaced another stays, as the
        // other's rows name it.
        if (nouveau)
            QFile::remove(QDir(dossier).filePath(fichier));
        throw;
    }
    attente.reset();
    MessageDlgInfo(QStringLiteral("Votre document a été numérisé"));
    return true;
}
