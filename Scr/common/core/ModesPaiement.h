#pragma once
#include <QString>

// A payment mode is stored by its code (TYPE_PAIEMENT.CODE) and shown or printed by its label
// (TYPE_PAIEMENT.LIBELLE). The one rule of that label is the database's LIBELLE_MODE_PAIEMENT,
// which the lists and books select; this is its call for one value.

// The label of a stored mode: its LIBELLE; a value no mode has as its code (a mode deleted
// since, a text of an older edition) as it is; empty for an empty value.
QString LibelleModePaiement(const QString& mode);
