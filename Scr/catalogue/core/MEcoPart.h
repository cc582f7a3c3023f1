#pragma once
#include "settings/core/MReference.h"

// The code of the articles without eco-participation, written when an article stops being goods:
// it is neither modified nor deleted.
inline const QString kEcoPartAucun = QStringLiteral("AUCUN");

// The eco-participation codes (ECO_PART), by code, filtered by the list's search.
class TMdEcoPart : public TMdReference {
    Q_OBJECT
public:
    explicit TMdEcoPart(QObject* parent = nullptr);
    TSQuery* TblEcoPart;

    // Reopens the list on its first row under the conditions given (bound by the parameters).
    void Filtrer(const QStringList& conditions = {}, const QVariantMap& parametres = {});
    // Code, label and a non-zero amount required, then, for a new code, no code already so.
    Controle Controler(TDataSet& ds) override;
    // The reserved code in any case.
    static bool Reserve(const QString& code);
    // Deletes the current code unless it is reserved or used (then says so); false when refused.
    bool Supprimer();

private:
    QString modele_;
};
