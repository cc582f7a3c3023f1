#include "printing/core/MiseEnPageDocument.h"

#include <cmath>

namespace {

PlaceColonne mpAbsente() {
    return PlaceColonne{false, 0, std::nullopt};
}
PlaceColonne mp(int gauche, std::optional<int> largeur = std::nullopt) {
    return PlaceColonne{true, gauche, largeur};
}
ColonneLignes mpMeme(int gauche, int largeur) {
    return {mp(gauche, largeur), mp(gauche, largeur)};
}
ColonneLignes mpAucune() {
    return {mpAbsente(), mpAbsente()};
}

} // namespace

DispositionLignes DispositionColonnes(bool codes, bool unites, bool remises) {
    DispositionLignes d;
    // The quantity caption reads "Quantité" beside a unit column, "Qté / Hr." otherwise.
    d.legendeQuantite = unites;
    // The four cases: 0 no codes no units, 1 no codes with units, 2 codes and units, 3 codes no units.
    const int cas = codes ? (unites ? 2 : 3) : (unites ? 1 : 0);
    if (!remises) {
        d.remise = mpAucune();
        d.montantNet = {mp(650), mp(650, 73)};
        switch (cas) {
        case 0:
            d.reference = mpAucune();
            d.designation = {mp(0, 425), mp(5, 420)};
            d.quantite = mpMeme(430, 80);
            d.unite = mpAucune();
            d.prixUnitaire = {mp(510), mp(510, 70)};
            d.totalBrut = {mp(580), mp(580, 70)};
            break;
        case 1:
            d.reference = mpAucune();
            d.designation = {mp(0, 345), mp(5, 340)};
            d.quantite = mpMeme(350, 80);
            d.unite = mpMeme(430, 60);
            d.prixUnitaire = {mp(490), mp(490, 70)};
            d.totalBrut = {mp(565), mp(565, 70)};
            break;
        case 2:
            d.reference = {mp(6, 144), mp(0, 150)};
            d.designation = mpMeme(155, 280);
            d.quantite = {mp(440), mp(440, 80)};
            d.unite = mpMeme(520, 60);
            d.prixUnitaire = {mp(580), mp(580, 70)};
            d.totalBrut = mpAucune();
            break;
        default:
            d.reference = {mp(6, 144), mp(0, 150)};
            d.designation = mpMeme(155, 320);
            d.quantite = {mp(480), mp(480, 80)};
            d.unite = mpAucune();
            d.prixUnitaire = {mp(560), mp(560, 70)};
            d.totalBrut = mpAucune();
            break;
        }
        return d;
    }
    switch (cas) {
    case 0:
        d.reference = mpAucune();
        d.designation = {mp(0, 320), mp(5, 320)};
        d.quantite = mpMeme(330, 80);
        d.unite = mpAucune();
        d.prixUnitaire = {mp(410), mp(410, 70)};
        d.totalBrut = {mp(480), mp(480, 70)};
        d.remise = mpMeme(560, 64);
        d.montantNet = {mp(650), mp(650, 73)};
        break;
    case 1:
        d.reference = mpAucune();
        d.designation = {mp(0, 300), mp(5, 300)};
        d.quantite = mpMeme(310, 80);
        d.unite = mpMeme(390, 60);
        d.prixUnitaire = {mp(450), mp(450, 70)};
        d.totalBrut = {mp(520), mp(520, 70)};
        d.remise = mpMeme(590, 64);
        d.montantNet = {mp(655), mp(655, 70)};
        break;
    case 2:
        d.reference = {mp(6, 104), mp(0, 110)};
        d.designation = mpMeme(115, 260);
        d.quantite = mpMeme(375, 80);
        d.unite = mpMeme(455, 60);
        d.prixUnitaire = {mp(515), mp(515, 70)};
        d.totalBrut = mpAucune();
        d.remise = mpMeme(585, 64);
        d.montantNet = {mp(650), mp(650, 73)};
        break;
    default:
        d.reference = {mp(6, 124), mp(0, 130)};
        d.designation = mpMeme(135, 280);
        d.quantite = mpMeme(415, 80);
        d.unite = mpAucune();
        d.prixUnitaire = {mp(495), mp(495, 70)};
        d.totalBrut = mpAucune();
        d.remise = mpMeme(575, 65);
        d.montantNet = {mp(650), mp(650, 73)};
        break;
    }
    return d;
}

int HautRaisonSocialeAvecLogo(int hautLogo, int hauteurLogo, int nbLignesEntete) {
    const double milieu = (hauteurLogo - (15 + 15 * nbLignesEntete)) / 2.0;
    return hautLogo + int(std::nearbyint(milieu)); // the default rounding mode: halves to even
}

std::optional<TaillePolice> TailleRaisonSociale(int longueur) {
    if (longueur <= 0)
        return std::nullopt;
    if (longueur <= 5)
        return TaillePolice{15, 25};
    if (longueur <= 10)
        return TaillePolice{14, 24};
    if (longueur <= 15)
        return TaillePolice{13, 23};
    if (longueur <= 20)
        return TaillePolice{12, 22};
    if (longueur <= 25)
        return TaillePolice{11, 21};
    return TaillePolice{10, 20};
}

std::optional<int> TaillePoliceClient(int longueur) {
    if (longueur <= 0)
        return std::nullopt;
    if (longueur <= 5)
        return 13;
    if (longueur <= 10)
        return 12;
    if (longueur <= 15)
        return 11;
    if (longueur <= 20)
        return 10;
    if (longueur <= 25)
        return 9;
    return 8;
}

std::optional<int> LargeurCodePostal(int longueur) {
    if (longueur <= 6)
        return 57;
    if (longueur <= 10)
        return 57 + 5 * (longueur - 6);
    return std::nullopt;
}

int TaillePoliceTitre(int longueur) {
    if (longueur >= 30)
        return 13;
    if (longueur >= 21)
        return 15;
    return 17;
}

std::optional<double> HauteurEntete(int mepChoix, const BasControlesEntete& b) {
    auto premier = [](std::initializer_list<std::optional<double>> liste) -> std::optional<double> {
        for (const std::optional<double>& v : liste)
            if (v)
                return v;
        return std::nullopt;
    };
    if (mepChoix == 0) {
        std::optional<double> bas = premier({b.texteLibre, b.refContrat, b.dfRef});
        if (!bas)
            bas = b.valeursReferences;
        const double h = bas ? *bas + 17 : 0;
        return h < 340 ? 340 : h;
    }
    if (mepChoix == 1) {
        if (const std::optional<double> bas =
                premier({b.texteLibre, b.refContrat, b.dfRef, b.shapeImg, b.cpSiege}))
            return *bas + 17;
        if (b.dateObtention)
            return std::max(340.0, *b.dateObtention + 17);
        return 340;
    }
    return std::nullopt;
}

CasesReferences CasesReferencesBloc(bool reglement, bool echeance, bool bdcClient) {
    CasesReferences c;
    int haut = 65; // Code client, the last of the three fixed rows
    for (auto [present, cible] : {std::pair{reglement, &c.reglement}, std::pair{echeance, &c.echeance},
                                  std::pair{bdcClient, &c.bdcClient}}) {
        if (!present)
            continue;
        haut += 15;
        *cible = haut;
    }
    c.hauteurCadre = haut + 15 + 3;
    return c;
}

PositionsPied PositionsMentionsPied(bool assurance, bool papillon, bool enregistre) {
    PositionsPied p;
    if (!enregistre)
        p.rcs = PositionPied{};
    if (assurance && papillon) {
        p.titreAssurance = PositionPied{217, 23};
        p.assurance = PositionPied{240, 37};
        p.numeroContrat = PositionPied{240, 52};
        p.tvaNonApplicable = {217, 73};
        p.membreCga = {428, 73};
        if (p.rcs)
            p.rcs = PositionPied{217, 86};
        p.rcsPetit = true;
        p.siret = {5, 105};
    } else if (assurance) {
        p.titreAssurance = PositionPied{0, 0};
        p.assurance = PositionPied{0, 0};
        p.assuranceApresTitre = true;
        p.numeroContrat = PositionPied{0, 15};
        p.tvaNonApplicable = {0, 29};
        p.membreCga = {428, 29};
        if (p.rcs)
            p.rcs = PositionPied{0, 45};
        p.siret = enregistre ? PositionPied{5, 45} : PositionPied{5, 60};
        p.petitesPolices = true;
    } else if (papillon) {
        p.tvaNonApplicable = enregistre ? PositionPied{217, 86} : PositionPied{217, 67};
        p.membreCga = enregistre ? PositionPied{428, 86} : PositionPied{428, 67};
        if (p.rcs)
            p.rcs = PositionPied{217, 86};
        p.rcsPetit = true;
        p.siret = {5, 105};
    } else {
        p.tvaNonApplicable = {0, 0};
        p.membreCga = {319, 0};
        if (p.rcs)
            p.rcs = PositionPied{0, 15};
        p.siret = enregistre ? PositionPied{5, 15} : PositionPied{5, 30};
        p.petitesPolices = true;
    }
    return p;
}
