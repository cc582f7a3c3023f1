#include "contributions/core/ActivitePrincipale.h"

#include <iterator>

namespace {
struct ActivitePrincipale {
    const char* lettre;
    const char* libelle;
};
const ActivitePrincipale kActivites[] = {
    {"C", "Activité commerciale, y compris hébergement et restauration"},
    {"A", "Prestation de services commerciale ou artisanale BIC"},
    {"L", "Prestation de services commerciale ou artisanale et prof. libérales non réglementées (BNC)"},
    {"R", "Profession libérale réglementée"},
};
} // namespace

const QStringList& LibellesActivitePrincipale() {
    static const QStringList libelles = [] {
        QStringList l;
        for (const auto& a : kActivites)
            l << QString::fromUtf8(a.libelle);
        return l;
    }();
    return libelles;
}

QString LettreActivitePrincipale(int index) {
    if (index < 0 || index >= int(std::size(kActivites)))
        return {};
    return QString::fromLatin1(kActivites[index].lettre);
}
