#include "common/core/Sablier.h"

#include "platform/context/ApplicationContext.h"

HourglassGuard::HourglassGuard() : attente_(AppContext.waiting) {
    if (attente_)
        attente_->DebutSablier();
}

HourglassGuard::~HourglassGuard() {
    if (attente_)
        attente_->FinSablier();
}

AttenteGuard::AttenteGuard(TFenetreAttente fenetre, const QString& texte) : attente_(AppContext.waiting) {
    if (!attente_)
        return;
    fenetre_ = attente_->OuvrirFenetre(fenetre, texte);
    attente_->DebutSablier();
}

AttenteGuard::~AttenteGuard() {
    if (!attente_)
        return;
    fenetre_.reset();
    attente_->FinSablier();
}

void AttenteGuard::setTexte(const QString& texte) {
    if (fenetre_)
        fenetre_->SetTexte(texte);
}

void RepeindreFenetreActive() {
    if (AppContext.waiting)
        AppContext.waiting->RepeindreFenetreActive();
}
