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

AttenteGuard::AttenteGuard(TFenetreAttente fenetre, const QString& texte,
                           const TProgressionAttente& progression)
    : attente_(AppContext.waiting) {
    if (!attente_)
        return;
    fenetre_ = attente_->OuvrirFenetre(fenetre, texte, progression);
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

void AttenteGuard::setProgression(int fait) {
    if (fenetre_)
        fenetre_->SetProgression(fait);
}

bool AttenteGuard::annulee() const {
    return fenetre_ && fenetre_->Annulee();
}

void RepeindreFenetreActive() {
    if (AppContext.waiting)
        AppContext.waiting->RepeindreFenetreActive();
}
