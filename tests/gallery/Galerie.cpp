#include "gallery/Galerie.h"

#include <algorithm>

namespace {
std::vector<EntreeGalerie>& gaEntrees() {
    static std::vector<EntreeGalerie> entrees;
    return entrees;
}
} // namespace

bool EnregistrerGalerie(EntreeGalerie entree) {
    gaEntrees().push_back(std::move(entree));
    return true;
}

std::vector<EntreeGalerie> FenetresGalerie() {
    std::vector<EntreeGalerie> r = gaEntrees();
    std::stable_sort(r.begin(), r.end(),
                     [](const EntreeGalerie& a, const EntreeGalerie& b) { return a.classe < b.classe; });
    return r;
}
