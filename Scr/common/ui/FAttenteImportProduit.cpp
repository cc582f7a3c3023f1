#include "common/ui/FAttenteImportProduit.h"

#include "platform/core/NumberPicture.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TFrmAttenteImportProduit::TFrmAttenteImportProduit(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmAttenteImportProduit"));
    setWindowTitle(QStringLiteral("Veuillez patienter quelques instants..."));
    resize(480, 230);
    auto* grille = new QGridLayout(this);
    grille->setContentsMargins(16, 12, 16, 12);
    LblTitre = new QLabel(QStringLiteral("Traitement du fichier Articles/Prestations"), this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setAlignment(Qt::AlignCenter);
    QFont gras = LblTitre->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 1);
    LblTitre->setFont(gras);
    PbAvancement = new QProgressBar(this);
    PbAvancement->setObjectName(QStringLiteral("PbAvancement"));
    PbAvancement->setRange(0, 100);
    grille->addWidget(LblTitre, 0, 0, 1, 4);
    grille->addWidget(PbAvancement, 1, 0, 1, 4);
    int ligne = 2;
    const auto compteur = [&](QLabel*& libelle, QLabel*& valeur, const char* nomLibelle, const char* nom,
                              const QString& texte) {
        libelle = new QLabel(texte, this);
        libelle->setObjectName(QString::fromLatin1(nomLibelle));
        valeur = new QLabel(QStringLiteral("0"), this);
        valeur->setObjectName(QString::fromLatin1(nom));
        valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valeur->setMinimumWidth(60);
        grille->addWidget(libelle, ligne, 0);
        grille->addWidget(valeur, ligne++, 1);
    };
    compteur(LblLibInsert, LblInsert, "LblLibInsert", "LblInsert",
             QStringLiteral("Articles/Prestations créés"));
    compteur(LblLibUpdate, LblUpdate, "LblLibUpdate", "LblUpdate",
             QStringLiteral("Articles/Prestations mis à jour"));
    compteur(LblLibErrors, LblErrors, "LblLibErrors", "LblErrors",
             QStringLiteral("Erreurs dans le fichier importé"));
    compteur(LblLibInfos, LblInfos, "LblLibInfos", "LblInfos",
             QStringLiteral("Articles/Prestations en erreur"));
    MontrerInfos(false);
    LblLibelle = new QLabel(QStringLiteral("Nombre de lignes du fichier traitées"), this);
    LblLibelle->setObjectName(QStringLiteral("LblLibelle"));
    LblAvancement = new QLabel(QStringLiteral("0"), this);
    LblAvancement->setObjectName(QStringLiteral("LblAvancement"));
    LblAvancement->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblAvancement->setMinimumWidth(60);
    auto* barre = new QLabel(QStringLiteral("/"), this);
    barre->setObjectName(QStringLiteral("LblSeparateur"));
    LblTotal = new QLabel(QStringLiteral("0"), this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setMinimumWidth(60);
    grille->addWidget(LblLibelle, ligne, 0);
    grille->addWidget(LblAvancement, ligne, 1);
    grille->addWidget(barre, ligne, 2);
    grille->addWidget(LblTotal, ligne, 3);
    grille->setColumnStretch(0, 1);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrmAttenteImportProduit::Progress() {
    PbAvancement->setValue(0);
    show();
    repaint();
}

void TFrmAttenteImportProduit::StepProgress(int position) {
    PbAvancement->setValue(std::clamp(position, 0, 100));
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmAttenteImportProduit::SetupProgress() {
    PbAvancement->setMaximum(100);
    PbAvancement->setValue(0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmAttenteImportProduit::MontrerInfos(bool montrer) {
    LblLibInfos->setVisible(montrer);
    LblInfos->setVisible(montrer);
}

QString TFrmAttenteImportProduit::Nombre(int n) {
    static const QString format = QStringLiteral("### ##0;### ##0;0");
    return core::formatFloat(format, n);
}
