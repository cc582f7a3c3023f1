/*
 * Builds small fixed-size windows with one centred bold label and ties their display, and the
 * application's wait cursor, to the life of a guard object. The guard owns the window it is given,
 * and the derived classes supply only captions, texts and object names.
 */
#include "common/Attente.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TFrmAttenteBase::TFrmAttenteBase(const QString& caption, const QString& texte, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    setFixedSize(379, 81);
    auto* layout = new QVBoxLayout(this);
    lblAttente_ = new QLabel(texte, this);
    lblAttente_->setObjectName(QStringLiteral("LblAttente"));
    lblAttente_->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    lblAttente_->setFont(f);
    layout->addWidget(lblAttente_);
    // With no screen the window stays where Qt puts it; otherwise its middle lands on the middle
    // of the usable area.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrmAttenteBase::setTexte(const QString& texte) {
    lblAttente_->setText(texte);
}

TFrmAttenteValidation::TFrmAttenteValidation(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants ..."), QString(), parent) {
    setObjectName(QStringLiteral("FrmAttenteValidation"));
}

TFrmAttParam::TFrmAttParam(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants..."),
                      QStringLiteral("Enregistrement de votre paramétrage..."), parent) {
    setObjectName(QStringLiteral("FrmAttParam"));
}

TFrmAttenteMaj::TFrmAttenteMaj(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Vérification mise à jour..."),
                      QStringLiteral("Vérification mise à jour..."), parent) {
    setObjectName(QStringLiteral("FrmAttenteMaj"));
}

AttenteGuard::AttenteGuard(std::unique_ptr<TFrmAttenteBase> fenetre, const QString& texte)
    : fenetre_(std::move(fenetre)) {
    // An empty text keeps the label the window was built with.
    if (!texte.isEmpty())
        fenetre_->setTexte(texte);
    fenetre_->show();
    // Draws at once, since a queued paint would wait for an event loop that the long step keeps
    // busy.
    fenetre_->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

AttenteGuard::~AttenteGuard() {
    fenetre_.reset();
    // Override cursors form a stack: this removes one level, so nested guards keep the hourglass
    // until the outermost ends.
    QApplication::restoreOverrideCursor();
}

void AttenteGuard::setTexte(const QString& texte) {
    fenetre_->setTexte(texte);
    fenetre_->repaint();
}
