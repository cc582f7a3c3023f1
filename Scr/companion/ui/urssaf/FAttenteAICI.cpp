#include "companion/ui/urssaf/FAttenteAICI.h"

#include "companion/ui/StyleCompagnon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace sap {

TFrmAttenteAICI::TFrmAttenteAICI(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAttenteAICI"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Obtention des informations sur le statut de mes clients..."));
    setFixedSize(640, 154);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setStyleSheet(QStringLiteral("QWidget#FrmAttenteAICI { border: 1px solid #CB7575; }"));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 18, 24, 18);
    l->setSpacing(12);
    LblTitre = new QLabel(QStringLiteral("Obtention des informations sur le statut de mes clients..."), this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    QFont f = LblTitre->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    LblTitre->setFont(f);
    l->addWidget(LblTitre);
    auto* ligne = new QHBoxLayout;
    auto* texte = new QLabel(QStringLiteral("Nombre de lignes du fichier traitées"), this);
    texte->setObjectName(QStringLiteral("LblNombreLignes"));
    LblAvancement = new QLabel(QStringLiteral("-"), this);
    LblAvancement->setObjectName(QStringLiteral("LblAvancement"));
    auto* barre = new QLabel(QStringLiteral("/"), this);
    barre->setObjectName(QStringLiteral("LblSur"));
    LblTotal = new QLabel(QStringLiteral("-"), this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    ligne->addWidget(texte);
    ligne->addSpacing(8);
    ligne->addWidget(LblAvancement);
    ligne->addWidget(barre);
    ligne->addWidget(LblTotal);
    ligne->addStretch();
    l->addLayout(ligne);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setFormat(QStringLiteral("%p%"));
    ProgressBar->setTextVisible(true);
    l->addWidget(ProgressBar);
    l->addStretch();
}

void TFrmAttenteAICI::Progress(int total) {
    SetupProgress(total);
    if (const QScreen* ecran = screen())
        move(ecran->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    QApplication::processEvents();
}

void TFrmAttenteAICI::SetupProgress(int total) {
    (void)total;
    ProgressBar->setMaximum(100);
    ProgressBar->setValue(0);
    QApplication::processEvents();
}

void TFrmAttenteAICI::StepProgress(int position) {
    ProgressBar->setValue(std::clamp(position, 0, 100));
    QApplication::processEvents();
}

void TFrmAttenteAICI::Avancement(const QString& traites, const QString& total) {
    LblAvancement->setText(traites);
    LblTotal->setText(total);
    repaint();
}

void TFrmAttenteAICI::showEvent(QShowEvent* e) {
    InitComposant(this);
    TForm::showEvent(e);
}

} // namespace sap
