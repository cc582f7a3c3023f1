#include "mail/ui/FAttEnvoiMessage.h"

#include "common/ui/Bouton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAttEnvoiMessage::TFrmAttEnvoiMessage(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAttEnvoiMessage"));
    setWindowTitle(QStringLiteral("Veuillez patienter quelques instants"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    resize(380, 130);
    EchapAppelle([this] { BtnArreterClick(); });

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    BtnArreter = Bouton(this, "BtnArreter", QStringLiteral("Arrêter"))
                     .bulle(QStringLiteral("Stopper l'envoi des messages"))
                     .taille(110, 32)
                     .accent();
    connect(BtnArreter, &QPushButton::clicked, this, &TFrmAttEnvoiMessage::BtnArreterClick);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnArreter);
    bas->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->addWidget(lblMessage);
    layout->addWidget(ProgressBar);
    layout->addLayout(bas);
}

void TFrmAttEnvoiMessage::montrer(const QString& texte) {
    lblMessage->setText(texte);
    ProgressBar->setValue(0);
    show();
    raise();
    QApplication::processEvents();
}

void TFrmAttEnvoiMessage::AfficherReception(int n) {
    montrer(n < 2 ? QStringLiteral("Réception du message") : QStringLiteral("Réception des messages"));
}

void TFrmAttEnvoiMessage::AfficherEnvoi(int n) {
    montrer(n < 2 ? QStringLiteral("Envoi du message") : QStringLiteral("Envoi des messages"));
}

void TFrmAttEnvoiMessage::Progression(int pourcent) {
    ProgressBar->setValue(pourcent);
    QApplication::processEvents();
}

void TFrmAttEnvoiMessage::Reinitialiser() {
    Progression(0);
}

void TFrmAttEnvoiMessage::Masquer() {
    hide();
}

void TFrmAttEnvoiMessage::BtnArreterClick() {
    if (OnStop)
        OnStop();
}
