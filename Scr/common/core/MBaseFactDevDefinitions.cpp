// The index of the central data module's queries and in-memory datasets over their domains.
#include "common/core/MBaseFactDevDefinitions.h"

#include <QHash>

namespace {
// Every domain, in the order the module's names are listed.
DomaineMd (*const kDomainesMd[])() = {
    DomaineExercicesMd,   DomaineParametresMd,  DomaineDocumentsMd, DomaineClientsMd,
    DomaineReglementsMd,  DomaineCatalogueMd,   DomaineContratsMd,  DomaineCotisationsMd,
    DomaineTableauBordMd, DomaineSauvegardesMd, DomaineCompagnonMd,
};

template <class Def> using IndexMd = QHash<QString, const Def*>;

// Every definition of one kind, by name, in domain order; the first of two equal names wins
// (the module's tests refuse a name given twice).
template <class Def, class Liste> std::pair<IndexMd<Def>, QStringList> indexerMd(Liste liste) {
    std::pair<IndexMd<Def>, QStringList> r;
    for (const auto domaine : kDomainesMd) {
        for (const Def& d : liste(domaine())) {
            const QString nom = QString::fromLatin1(d.nom);
            r.second << nom;
            if (!r.first.contains(nom))
                r.first.insert(nom, &d);
        }
    }
    return r;
}

const std::pair<IndexMd<DefRequeteMd>, QStringList>& requetesMd() {
    static const auto index = indexerMd<DefRequeteMd>([](const DomaineMd& d) { return d.requetes; });
    return index;
}

const std::pair<IndexMd<DefCdsMd>, QStringList>& cdsMd() {
    static const auto index = indexerMd<DefCdsMd>([](const DomaineMd& d) { return d.cds; });
    return index;
}
} // namespace

const DefRequeteMd* DefinitionRequeteMd(const QString& nom) {
    return requetesMd().first.value(nom, nullptr);
}

QStringList NomsRequetesMd() {
    return requetesMd().second;
}

const DefCdsMd* DefinitionCdsMd(const QString& nom) {
    return cdsMd().first.value(nom, nullptr);
}

QStringList NomsCdsMd() {
    return cdsMd().second;
}
