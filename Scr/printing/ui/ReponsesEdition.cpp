#include "printing/ui/ReponsesEdition.h"

#include "printing/ui/FSelLangue.h"

namespace {

struct ReMemoire {
    std::optional<std::optional<QString>> langue;
    std::optional<std::optional<CompteBancaireRIB>> rib;
    std::optional<std::optional<CompteBancaireIBAN>> iban;
};

// The answers of the run under way; none outside a run.
TReponsesUniques*& reCourantes() {
    static TReponsesUniques* courantes = nullptr;
    return courantes;
}
ReMemoire*& reMemoire() {
    static ReMemoire* memoire = nullptr;
    return memoire;
}

// The answer remembered, or the question asked (and remembered during a run).
template <class T, class F> T reDemander(std::optional<T> ReMemoire::*champ, F demander) {
    ReMemoire* m = reMemoire();
    if (m && (m->*champ))
        return *(m->*champ);
    T reponse = demander();
    if (m)
        m->*champ = reponse;
    return reponse;
}

} // namespace

TReponsesUniques::TReponsesUniques() : precedentes_(reCourantes()) {
    // An inner run shares the answers of the outer one.
    if (!precedentes_)
        reMemoire() = new ReMemoire;
    reCourantes() = this;
}

TReponsesUniques::~TReponsesUniques() {
    reCourantes() = precedentes_;
    if (!precedentes_) {
        delete reMemoire();
        reMemoire() = nullptr;
    }
}

bool ChoixLangueEdition(QString& codeLangue) {
    const std::optional<QString> choisie = reDemander(&ReMemoire::langue, [&]() -> std::optional<QString> {
        QString code = codeLangue;
        if (SelectLangue(code))
            return code;
        return std::nullopt;
    });
    if (!choisie)
        return false;
    codeLangue = *choisie;
    return true;
}

std::optional<CompteBancaireRIB> ChoixCompteRIB() {
    return reDemander(&ReMemoire::rib, [] { return ServicesBanques().SelectBanque(); });
}

std::optional<CompteBancaireIBAN> ChoixCompteIBAN() {
    return reDemander(&ReMemoire::iban, [] { return ServicesBanques().SelectBanqueIBAN(); });
}
