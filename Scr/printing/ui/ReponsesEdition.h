#pragma once
#include "common/core/ServicesBanques.h"

#include <QString>
#include <optional>

// The questions the layouts ask while they are built or before their first preparation: the
// print language of a document of the company's own, the account a transfer invoice names. A run
// that makes many documents at once (the batch of a year) asks each at most once: while a
// TReponsesUniques lives, the first answer (a cancel included) serves every layout after it.
class TReponsesUniques {
public:
    TReponsesUniques();
    ~TReponsesUniques();
    TReponsesUniques(const TReponsesUniques&) = delete;
    TReponsesUniques& operator=(const TReponsesUniques&) = delete;

private:
    TReponsesUniques* precedentes_;
};

// The language dialog (SelectLangue, FSelLangue.h): true and the code chosen, false for French.
bool ChoixLangueEdition(QString& codeLangue);
// The account pickers of the payments (ServicesBanques()).
std::optional<CompteBancaireRIB> ChoixCompteRIB();
std::optional<CompteBancaireIBAN> ChoixCompteIBAN();
