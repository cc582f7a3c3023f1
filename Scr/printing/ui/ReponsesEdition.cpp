/*
 * Asks the questions a layout needs answered, the print language and the bank account, and repeats
 * the first answer while a TReponsesUniques exists. The choice functions go through reDemander,
 * which looks in the shared ReMemoire before asking. CompteVirementDocument asks only when neither
 * a default bank, a single account nor the document's bank decides.
 */
#include "printing/ui/ReponsesEdition.h"

#include "printing/ui/FSelLangue.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"

namespace {

struct ReMemoire {
    // The outer optional tells whether the question was asked, the inner one what was answered. A
    // cancelled dialog is thus remembered too and not shown again in the same run.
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
    // If the question throws, nothing is stored and the next call asks again.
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
    // Instances must be destroyed in the reverse order of creation, since each puts its
    // predecessor back; the outermost one owns the memory.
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
        // The dialog works on a copy, so a cancel leaves the caller's code alone.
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

std::optional<CompteEdition> CompteVirementDocument(TMdBaseFactDev& central, const QString& banqueDocument) {
    auto lire = [](const TDataSet& q) {
        auto t = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
        return CompteEdition{t("BANQUE"),     t("RBA_BANQUE"), t("RBA_GUICHET"), t("RBA_COMPTE"),
                             t("RBA_CLERIB"), t("RBA_DOMICI"), t("RBA_IBAN"),    t("RBA_BIC")};
    };
    auto parNom = [&](const QString& nom) {
        TSQuery& q = central.Requete(QStringLiteral("QrBanqueEdt"));
        q.Close();
        q.ParamByName(QStringLiteral("RBA_NOM")).SetAsString(nom);
        q.Open();
        // a post without its row prints empty values
        return q.IsEmpty() ? CompteEdition{} : lire(q);
    };
    const QString defaut = ParamEnt ? ParamEnt->BanqueDefaut() : QString();
    // With a default bank no question is asked, and the bank named by the document comes before
    // it.
    if (!defaut.isEmpty())
        return parNom(banqueDocument.isEmpty() ? defaut : banqueDocument);
    TSQuery& q = central.Requete(QStringLiteral("QrBanqueEdt_2"));
    q.Close();
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    q.First();
    // Copied before Next moves the cursor. If Next reaches the end there is a single account, and
    // it is used without asking.
    const CompteEdition premier = lire(q);
    q.Next();
    if (q.Eof())
        return premier;
    if (!banqueDocument.isEmpty())
        return parNom(banqueDocument);
    if (ParamEdt->ImpRibIban()) {
        // A RIB answer leaves the IBAN and BIC empty; the IBAN answer below leaves the branch,
        // account number, key and domiciliation empty.
        if (const std::optional<CompteBancaireRIB> c = ChoixCompteRIB())
            return CompteEdition{c->Banque, c->CodeBanque, c->CodeGuichet, c->NumeroCompte, c->CleRIB,
                                 c->Domiciliation, {},         {}};
        return std::nullopt;
    }
    if (const std::optional<CompteBancaireIBAN> c = ChoixCompteIBAN())
        return CompteEdition{c->Banque, c->CodeBanque, {}, {}, {}, {}, c->IBAN, c->BIC};
    return std::nullopt;
}
