#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QString>

class TDataSet;

// The rules of the comment and options dialogs of a document.

// The comment typed (rich text) into the document record, put in edit when it is not: a comment
// with no visible text is stored as none.
void EcrireCommentaire(TDataSet& document, const QString& texteRiche);

// The component the options dialog focuses on a refusal.
inline const QString kEdEscompte = QStringLiteral("EdEscompte");
// "Valider" of the options: the discount rate for early payment is at most 100 %.
Controle ControleOptionsDocument(const TDataSet& options);
// Carriage and file fees are offered for this activity profile (goods only have none).
bool FraisOffertsActivite(int activite);
