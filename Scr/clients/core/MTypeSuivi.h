#pragma once
#include "settings/core/MReference.h"

// The box of the follow-up type entry that a refused check focuses.
inline const QString kEdTypeSuivi = QStringLiteral("EdSuivi");

// The follow-up types (SUIVI): a new type takes the next identifier of ID_SUIVI and a label that
// no type has yet; a type a follow-up uses cannot be deleted. Each change is written at once.
class TMdTypeSuivi : public TMdReference {
    Q_OBJECT
public:
    explicit TMdTypeSuivi(QObject* parent = nullptr);

    TSQuery* QrTypeSuivi; // every type by label
    TSQuery* QrTestsuivi; // the types of :SUIVI

    Controle Controler(TDataSet& ds) override;
    // A new type's identifier is drawn again as it is written: another workstation may have
    // taken the one drawn at its creation meanwhile.
    void ControleAccepte(TDataSet& ds) override;
    // Deletes the current type unless SUPP_SUIVI says a follow-up uses it (then says so); the
    // confirmation under OPE_CONF_SUPP is the window's. False when refused.
    bool Supprimer();
};
