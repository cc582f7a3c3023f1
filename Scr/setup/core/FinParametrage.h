#pragma once
#include <QString>

// The end-of-set-up notice, sent once when the first-run wizard ends: the company's e-mail and
// name (from the company settings) and the wizard's answers (GlobalesFinParametrage.h) go to the
// maker's web shop through the vendor library. Whatever becomes of the notice, the user is then
// told that the set-up is saved.
void EnvoiFinParametrage(const QString& entMail, const QString& entRaisoc);

// The notice text: "<e-mail>;<name>;Altora +;2024-Update-3.08;-- Informations client : ;<postal
// code>;<contact e-mail>;<how found>;<sector>;BrvME_P+".
QString TexteFinParametrage(const QString& entMail, const QString& entRaisoc);

// Loads the vendor library and calls its export FinParametrageKelvost with the text. A missing
// library shows the missing-system-file error and asks the application to terminate; a missing
// export is skipped silently; the export's answer is not used.
void NotifierFinParametrage(const QString& texte);
