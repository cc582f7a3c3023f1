#include "import/ui/FAttenteImportBrvME.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

const struct {
    const char* libelle;
    const char* barre;
    const char* image;
} kGroupes[kNbGroupesImport] = {
    {"Import \"Paramétrage\"", "PBParam", "ImageParamOK"},
    {"Import des données \"Articles/Prestations\"", "PBArticles", "ImageArticlesOK"},
    {"Import des données \"Clients\"", "PBClients", "ImageClientsOK"},
    {"Import des données \"Fournisseurs\"", "PBFournisseurs", "ImageFournisseursOK"},
    {"Import des données \"Devis/BdC/Factures...\"", "PBFactures", "ImageFacturesOK"},
    {"Import des données \"EMonetic\"", "PBEMonetic", "ImageEMoneticOK"},
    {"Import des données \"Comptables\"", "PBCompta", "ImageComptaOK"},
};

// The "OK" picture: a white tick on a green disc.
QPixmap imageOK() {
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x2E, 0x9D, 0x4F));
    g.drawEllipse(1, 1, 22, 22);
    QPen trait(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(trait);
    QPainterPath coche;
    coche.moveTo(6.5, 12.5);
    coche.lineTo(10.5, 16.5);
    coche.lineTo(17.5, 8);
    g.drawPath(coche);
    return p;
}

} // namespace

TFrmAttenteImportBrvME::TFrmAttenteImportBrvME(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAttenteImportBrvME"));
    setWindowTitle(QStringLiteral("Import des données - Veuillez patienter quelques instants"));
    // A title and nothing to close or minimise it with.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Qt::white);
    setPalette(fond);
    setFixedSize(594, 381);

    auto* lignes = new QGridLayout;
    lignes->setHorizontalSpacing(12);
    lignes->setVerticalSpacing(14);
    const QPixmap ok = imageOK();
    for (int g = 0; g < kNbGroupesImport; ++g) {
        auto* libelle = new QLabel(QString::fromUtf8(kGroupes[g].libelle), this);
        auto* barre = new QProgressBar(this);
        barre->setObjectName(QLatin1String(kGroupes[g].barre));
        barre->setRange(0, 100);
        barre->setValue(0);
        barre->setFixedHeight(20);
        auto* image = new QLabel(this);
        image->setObjectName(QLatin1String(kGroupes[g].image));
        image->setPixmap(ok);
        image->setFixedSize(24, 24);
        image->hide();
        // the picture keeps its place while hidden
        QSizePolicy garde = image->sizePolicy();
        garde.setRetainSizeWhenHidden(true);
        image->setSizePolicy(garde);
        lignes->addWidget(libelle, g, 0);
        lignes->addWidget(barre, g, 1);
        lignes->addWidget(image, g, 2);
        Barres[size_t(g)] = barre;
        ImagesOK[size_t(g)] = image;
    }
    lignes->setColumnStretch(1, 1);

    auto* enCours = new QHBoxLayout;
    auto* fixe = new QLabel(QStringLiteral("Import en cours : "), this);
    QFont gras = fixe->font();
    gras.setBold(true);
    fixe->setFont(gras);
    LblImportEnCours = new QLabel(this);
    LblImportEnCours->setObjectName(QStringLiteral("LblImportEnCours"));
    LblImportEnCours->setFixedWidth(260);
    LblNbEnreg = new QLabel(this);
    LblNbEnreg->setObjectName(QStringLiteral("LblNbEnreg"));
    enCours->addWidget(fixe);
    enCours->addWidget(LblImportEnCours);
    enCours->addWidget(LblNbEnreg, 1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 22, 24, 22);
    l->addLayout(lignes);
    l->addStretch();
    l->addLayout(enCours);
}

void TFrmAttenteImportBrvME::MasquerImagesOK() {
    for (QLabel* i : ImagesOK)
        i->hide();
}

void TFrmAttenteImportBrvME::ImportEnCours(const QString& etape) {
    LblImportEnCours->setText(etape);
}

void TFrmAttenteImportBrvME::NbEnreg(const QString& compteur) {
    LblNbEnreg->setText(compteur);
}

void TFrmAttenteImportBrvME::Barre(GroupeImport groupe, int position) {
    Barres[size_t(groupe)]->setValue(qBound(0, position, 100));
}

void TFrmAttenteImportBrvME::GroupeTermine(GroupeImport groupe) {
    ImagesOK[size_t(groupe)]->show();
}

void TFrmAttenteImportBrvME::Repeindre() {
    // The windows' own events (their first showing, their painting), none of the user's.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void TFrmAttenteImportBrvME::closeEvent(QCloseEvent* e) {
    // Only its end closes it: the copy runs to its end.
    e->ignore();
}
