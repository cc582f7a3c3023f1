#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QString>

// An article's code: whether it is taken, and its change.

// True when an article carries exactly that code.
bool CodeArticleExiste(const QString& code);

// The component of the code-change dialog a refusal focuses.
inline const QString kEdNouveauCode = QStringLiteral("EdNouveauCode");

// The checks of a new article code, trimmed: not empty, not an existing article's code.
Controle ControlerNouveauCodeArticle(const QString& nouveau);
// Gives the article ancien the code nouveau (trimmed) in every table that carries it, then says
// so. The checks above come first.
void RemplacerCodeArticle(const QString& ancien, const QString& nouveau);
