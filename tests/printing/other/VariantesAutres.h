#pragma once
#include "EditionFixture.h"
#include "printing/other/SortiesAutresDocuments.h"
#include "settings/objects/TParamGeneraux.h"

#include <functional>

// A layout of the other documents in each of its variants: printed and as a PDF, in colour and in
// black and white, with the colour its type has in the settings (lire, ecrire) and with a pale
// one. `preparer` makes the layout of a variant and hands its preparation to the check given; each
// is checked for the name with its "EI" once, the amounts the French way and a title legible on
// the paper, then by `verifier` on its text.
using PreparationAutre = std::function<void(SortieAutre sortie, bool noirEtBlanc,
                                            const std::function<void(const rpt::PreparedReport&)>&)>;
inline void VerifierVariantes(TColor (TParamGeneraux::*lire)() const, void (TParamGeneraux::*ecrire)(TColor),
                              const PreparationAutre& preparer,
                              const std::function<void(const QString&)>& verifier) {
    for (const TColor couleur : {(ParamGene->*lire)(), kCouleurPale}) {
        (ParamGene->*ecrire)(couleur);
        for (const SortieAutre sortie : {SortieAutre::Impression, SortieAutre::Pdf})
            for (const bool noirEtBlanc : {false, true}) {
                SCOPED_TRACE(testing::Message() << std::hex << couleur << " sortie " << int(sortie)
                                                << (noirEtBlanc ? " noir et blanc" : ""));
                preparer(sortie, noirEtBlanc, [&](const rpt::PreparedReport& r) {
                    const QString texte = TextePreparation(r);
                    VerifierNomEtMontants(texte, QStringLiteral("Atelier Lune EI"));
                    VerifierTitreLisible(r);
                    verifier(texte);
                });
            }
    }
}
