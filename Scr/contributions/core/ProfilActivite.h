#pragma once
#include "common/core/ServicesCotisations.h"

#include <QString>

// The activity profile code: one integer that folds what the company declared (its letter, what
// it sells, overseas, a regulated liberal profession, attached to the self-employed scheme):
//   0 to 4     artisan ("A"): goods, goods and BIC services, goods and BNC, BIC services, BNC;
//   20 to 24   trader ("T"), the same;
//   5, 6, 7    liberal profession ("C"), not regulated, attached to the SSI: goods, goods and
//              BNC, BNC; 45 to 47 regulated; 65 to 67 neither regulated nor attached;
//   +10        overseas (liberal professions overseas: 15 to 17, regulated 55 to 57);
//   -1         no profile (nothing declared yet, or a combination without a code).

// The code of a letter ("A", "T" or "C") and the ticks of its group: goods, BIC services and BNC
// for "A" and "T"; goods and BNC of the liberal group for "C"; overseas, regulated and SSI for
// all. The other group's ticks play no part; -1 for any other letter or combination.
int ProfilActivite(const QString& lettre, const EtatsActivite& etats);
// The same for the letters "A" and "T" only (the artisan-or-trader choice); -1 for any other.
int ProfilActiviteSimple(const QString& lettre, bool biens, bool services, bool liberal, bool dom,
                         bool profReglementee);
// The letter of a code: "A" for 0 to 4 and 10 to 14, "T" for 20 to 24 and 30 to 34, "C" for the
// liberal codes; any other code leaves lettre as it is.
void LettreProfilActivite(int activite, QString& lettre);
