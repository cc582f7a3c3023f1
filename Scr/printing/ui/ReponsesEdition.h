#pragma once
#include "common/core/ServicesBanques.h"

#include <QString>

class TMdBaseFactDev;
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

// The bank account a transfer document prints.
struct CompteEdition {
    QString banque, codeBanque, guichet, compte, cle, domiciliation, iban, bic;
};
// The account of a transfer document: the one the document names (banqueDocument, may be empty)
// or the company's default; without a default, the only account, or the one the user picks among
// several (the document's own when it names one). None without any account, or when the user
// cancelled the pick.
std::optional<CompteEdition> CompteVirementDocument(TMdBaseFactDev& central, const QString& banqueDocument);

// The language dialog (SelectLangue, FSelLangue.h): true and the code chosen, false for French.
bool ChoixLangueEdition(QString& codeLangue);
// The account pickers of the payments (ServicesBanques()).
std::optional<CompteBancaireRIB> ChoixCompteRIB();
std::optional<CompteBancaireIBAN> ChoixCompteIBAN();
