#include "catalogue/core/ProceduresTarif.h"

#include "common/core/UPaiCom1.h"
#include "db/procedures/Catalogue.h"

namespace {
// The outputs the three procedures share, and the gross margin (ART_CALCUL_PRIX names it
// MARGE_BRUTE, the two others MARGE_BRUT).
template <class R> ElementsTarif communs(const R& r, double margeBrute) {
    ElementsTarif s;
    s.margeBrute = margeBrute;
    s.margeNette = r.MARGE_NETTE;
    s.margeNetteEuros = r.MARGE_NETTE_EUROS;
    s.cotis = r.MNT_COTIS;
    s.contForm = r.MNT_CONT_FORM;
    s.fcBiens = r.MNT_FC_BIENS;
    s.fcServ = r.MNT_FC_SERV;
    return s;
}
} // namespace

ElementsTarif CalculPrixTarif(const EntreesTarif& e, double pxBrut, double margeBrut) {
    const auto r = Bdd::ART_CALCUL_PRIX({.BIENS = e.biens,
                                         .EXERCICE = e.exercice,
                                         .MARGE_BRUT = margeBrut,
                                         .MNT_ECO_PART = e.mntEcoPart,
                                         .PRIX_UNIT = e.prixUnit,
                                         .PX_BRUT = pxBrut});
    ElementsTarif s = communs(r, r.MARGE_BRUTE);
    s.prixNet = r.PRIX_NET;
    s.prixBrut = r.PRIX_BRUT;
    return s;
}

ElementsTarif CalculMargeTarif(const EntreesTarif& e, double prixBrut) {
    const auto r = Bdd::ART_CALCUL_MARGE({.BIENS = e.biens,
                                          .EXERCICE = e.exercice,
                                          .MNT_ECO_PART = e.mntEcoPart,
                                          .PRIX_BRUT = prixBrut,
                                          .PRIX_UNIT = e.prixUnit});
    ElementsTarif s = communs(r, r.MARGE_BRUT);
    s.prixNet = r.PRIX_NET;
    s.prixBrut = prixBrut;
    return s;
}

ElementsTarif CalculMargeBruteTarif(const EntreesTarif& e, double prixNet) {
    const auto r = Bdd::ART_MARGE_BRUTE({.BIENS = e.biens,
                                         .EXERCICE = e.exercice,
                                         .MNT_ECO_PART = e.mntEcoPart,
                                         .PRIX_NET = prixNet,
                                         .PRIX_UNIT = e.prixUnit});
    ElementsTarif s = communs(r, r.MARGE_BRUT);
    s.prixNet = prixNet;
    s.prixBrut = r.PRIX_BRUT;
    return s;
}

CotisationsTarif CotisationsDuNet(double prixBrut, double ecoPart, double prixNet, const ElementsTarif& s) {
    CotisationsTarif c;
    c.contForm = arrondi(s.contForm, 2);
    c.chambre = arrondi(s.fcBiens + s.fcServ, 2);
    c.total = arrondi(prixBrut - ecoPart - prixNet, 2);
    c.cotis = arrondi(c.total - c.contForm - c.chambre, 2);
    return c;
}
