#include "common/ui/FAttenteExportProduit.h"

#include "common/core/MessageDlg.h"
#include "common/ui/FMemoImport.h"
#include "platform/core/NumberPicture.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TFrmAttenteExportProduit::TFrmAttenteExportProduit(QWidget* parent)
    : TFrmAttenteExportProduit(QStringLiteral("Traitement de l'export Articles/Prestations"),
                               QStringLiteral("Nombre de lignes du fichier traitées"), parent) {}

TFrmAttenteExportProduit::TFrmAttenteExportProduit(const QString& titre, const QString& libelle,
                                                   QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmAttenteExportProduit"));
    setWindowTitle(QStringLiteral("Veuillez patienter quelques instants..."));
    setFixedSize(460, 150);
    auto* grille = new QGridLayout(this);
    grille->setContentsMargins(16, 12, 16, 12);
    LblTitre = new QLabel(titre, this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setAlignment(Qt::AlignCenter);
    QFont gras = LblTitre->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 1);
    LblTitre->setFont(gras);
    PbAvancement = new QProgressBar(this);
    PbAvancement->setObjectName(QStringLiteral("PbAvancement"));
    PbAvancement->setRange(0, 100);
    LblLibelle = new QLabel(libelle, this);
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
    grille->addWidget(LblTitre, 0, 0, 1, 4);
    grille->addWidget(PbAvancement, 1, 0, 1, 4);
    grille->addWidget(LblLibelle, 2, 0);
    grille->addWidget(LblAvancement, 2, 1);
    grille->addWidget(barre, 2, 2);
    grille->addWidget(LblTotal, 2, 3);
    grille->setColumnStretch(0, 1);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrmAttenteExportProduit::Progress() {
    PbAvancement->setValue(0);
    show();
    repaint();
}

void TFrmAttenteExportProduit::StepProgress(int position) {
    PbAvancement->setValue(std::clamp(position, 0, 100));
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmAttenteExportProduit::SetupProgress() {
    PbAvancement->setMaximum(100);
    PbAvancement->setValue(0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmAttenteExportProduit::Compteurs(int faits, int total) {
    static const QString format = QStringLiteral("### ##0;### ##0;0");
    LblAvancement->setText(core::formatFloat(format, faits));
    LblTotal->setText(core::formatFloat(format, total));
}

TFrmAttenteExportCalculTarif::TFrmAttenteExportCalculTarif(QWidget* parent)
    : TFrmAttenteExportProduit(QStringLiteral("Traitement de l'export Calcul Tarifs"),
                               QStringLiteral("Nombre de tarifs traités"), parent) {
    setObjectName(QStringLiteral("FrmAttenteExportCalculTarif"));
}

TFrmAttenteExportOrigine::TFrmAttenteExportOrigine(QWidget* parent)
    : TFrmAttenteExportProduit(QStringLiteral("Traitement de l'export des origines clients"),
                               QStringLiteral("Nombre de lignes du fichier traitées"), parent) {
    setObjectName(QStringLiteral("FrmAttenteExportOrigine"));
}

TFrmAttenteExportProspect::TFrmAttenteExportProspect(QWidget* parent)
    : TFrmAttenteExportProduit(QStringLiteral("Traitement de l'export  des prospects"),
                               QStringLiteral("Nombre de lignes du fichier traitées"), parent) {
    setObjectName(QStringLiteral("FrmAttenteExportProspect"));
}

TResultatExport ExporterAvecAttente(std::unique_ptr<TFrmAttenteExportProduit> attente,
                                    const TravailExport& travail, const QString& titreResultat,
                                    QWidget* parent) {
    attente->SetupProgress();
    attente->Progress();
    const TResultatExport r = travail([&](int faits, int total) {
        attente->Compteurs(faits, total);
        attente->StepProgress(total <= 1 ? 100 : faits * 100 / total);
    });
    if (MessageDlgInfoAsk(
            QStringLiteral("Traitement Terminé avec succès") + MentionCellulesCoupees(r.cellulesCoupees),
            QStringLiteral("Cliquez sur Oui pour visualiser le résultat du traitement d'exportation")))
        AfficherMemoImport(parent, titreResultat, r.log);
    return r;
}
