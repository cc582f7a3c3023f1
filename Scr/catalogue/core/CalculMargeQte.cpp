#include "catalogue/core/CalculMargeQte.h"

#include "catalogue/core/MArticles.h"
#include "catalogue/core/ProceduresTarif.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"
#include "settings/objects/TParamGeneraux.h"

#include <QLocale>

namespace {
const QString kA = QStringLiteral("A");

TField& Article(TMdArticles& md, const char* nom) {
    return md.TblArticles->FieldByName(QString::fromLatin1(nom));
}
TField& Tarif(TMdArticles& md, const char* nom) {
    return md.TblArtTarif->FieldByName(QString::fromLatin1(nom));
}

// A typed number, with a comma or a point as decimal separator.
bool LireNombre(const QString& texte, double& valeur) {
    QString t = texte.trimmed();
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    valeur = t.toDouble(&ok);
    return ok && !t.isEmpty();
}

int DecimalesPrix() {
    return ParamGene && ParamGene->Get3Dec() ? 3 : 2;
}

} // namespace

QString LibelleDe(ModeCalculMarge mode) {
    switch (mode) {
    case ModeCalculMarge::Quantite:
        return QStringLiteral("Quantité de");
    case ModeCalculMarge::PrixBrut:
        return QStringLiteral("Prix de vente brut de");
    case ModeCalculMarge::PrixNet:
        return QStringLiteral("Prix de vente net de");
    case ModeCalculMarge::MargeBrute:
        return QStringLiteral("Marge brute de");
    }
    return {};
}

double CoutCalculMarge(TMdArticles& md) {
    return ParamGene && ParamGene->ArtPuUnique() ? Article(md, "ART_PRIX_ACHAT").AsFloat()
                                                 : Tarif(md, "PRIX_REVIENT").AsFloat();
}

// The article's prices of the presets are those of the tariff being edited: the article row only
// carries a copy of whichever tariff its join put beside it.
PresetCalculMarge PresetMode(TMdArticles& md, ModeCalculMarge mode) {
    PresetCalculMarge p;
    p.libelleDe = LibelleDe(mode);
    p.pasMax = mode == ModeCalculMarge::Quantite ? 1 : 10;
    const double brut = Tarif(md, "ART_PRIX_BRUT").AsFloat();
    const double marge = Tarif(md, "ART_MARGE_BRUT").AsFloat();
    switch (mode) {
    case ModeCalculMarge::Quantite:
        p.de = 1;
        p.a = 10;
        break;
    case ModeCalculMarge::PrixBrut:
        if (brut > 0) {
            p.de = brut * 0.95;
            p.a = brut * 1.05;
        } else if (const double achat = Article(md, "ART_PRIX_ACHAT").AsFloat(); achat > 0) {
            p.de = achat * 1.35;
            p.a = achat * 1.45;
        }
        break;
    case ModeCalculMarge::PrixNet:
        if (marge > 0) {
            p.de = brut * 0.9;
            p.a = brut * 1.1;
        }
        break;
    case ModeCalculMarge::MargeBrute:
        if (marge > 0) {
            p.de = marge * 0.95;
            p.a = marge * 1.05;
        }
        break;
    }
    const int dec = DecimalesPrix();
    p.de = arrondi(p.de, mode == ModeCalculMarge::MargeBrute ? 2 : dec);
    p.a = arrondi(p.a, mode == ModeCalculMarge::MargeBrute ? 2 : dec);
    return p;
}

Controle ControleCalculMarge(ModeCalculMarge mode, const QString& de, const QString& a, const QString& pas) {
    const QString x =
        mode == ModeCalculMarge::MargeBrute ? QStringLiteral("marge brute de") : LibelleDe(mode);
    double vDe = 0, vA = 0, vPas = 0;
    if (!LireNombre(de, vDe))
        return Refus(QStringLiteral("Vous devez renseigner le champ \"%1\" avec une valeur numérique").arg(x),
                     {}, kEdDe);
    if (!LireNombre(a, vA))
        return Refus(
            QStringLiteral("Vous devez renseigner le champ \"%1\" avec une valeur numérique").arg(kA), {},
            kEdA);
    if (vDe <= 0)
        return Refus(QStringLiteral("La valeur du champ \"%1\" doit être supérieure à 0").arg(x), {}, kEdDe);
    if (vA <= 0)
        return Refus(QStringLiteral("La valeur du champ \"%1\" doit être supérieure à 0").arg(kA), {}, kEdA);
    if (vDe > vA)
        return Refus(QStringLiteral(
                         "La valeur du champ \"%1\" doit être supérieure au champ \"%2\", veuillez vérifier "
                         "votre saisie")
                         .arg(kA, x),
                     {}, kEdDe);
    // A step outside its range would never reach the end of the loop.
    const double pasMax = mode == ModeCalculMarge::Quantite ? 1 : 10;
    if (!LireNombre(pas, vPas) || arrondi(vPas, 1) < 0.1 || vPas > pasMax)
        return Refus(QStringLiteral("La valeur du champ \"Variation\" doit être comprise entre 0,1 et ") +
                         QLocale(QLocale::French).toString(pasMax, 'g', 3),
                     {}, kEdVariation);
    return std::nullopt;
}

void CalculerMarges(TMdArticles& md, ModeCalculMarge mode, double de, double a, double pas) {
    TClientDataSet& table = *md.CdsCalculMarge;
    table.EmptyDataSet();
    const double cout = CoutCalculMarge(md);
    const double brutTarif = Tarif(md, "ART_PRIX_BRUT").AsFloat();
    const QVariant eco = Article(md, "MNT_ECO_PART").Value();
    const double ecoPart = eco.isNull() ? 0 : eco.toDouble();
    const QString biens = Article(md, "TYPE_ART").AsString() == QLatin1String("Biens") ? QStringLiteral("T")
                                                                                       : QStringLiteral("F");
    const int dec = DecimalesPrix();

    double v = de;
    do {
        ElementsTarif s;
        double qte = 1;
        double achat = cout;
        double brut = 0;
        double net = 0;
        const EntreesTarif e{.biens = biens, .exercice = WExercice, .mntEcoPart = ecoPart, .prixUnit = cout};
        switch (mode) {
        case ModeCalculMarge::Quantite:
            s = CalculMargeTarif(
                {.biens = biens, .exercice = WExercice, .mntEcoPart = v * ecoPart, .prixUnit = v * cout},
                v * brutTarif);
            qte = v;
            achat = v * cout;
            brut = arrondi(v * brutTarif, dec);
            net = arrondi(s.prixNet, dec);
            break;
        case ModeCalculMarge::PrixBrut:
            s = CalculMargeTarif(e, v);
            brut = arrondi(v, dec);
            net = arrondi(s.prixNet, dec);
            break;
        case ModeCalculMarge::PrixNet:
            s = CalculMargeBruteTarif(e, v);
            brut = arrondi(s.prixBrut, dec);
            net = arrondi(v, dec);
            break;
        case ModeCalculMarge::MargeBrute:
            s = CalculPrixTarif(e, brutTarif, v);
            brut = arrondi(s.prixBrut, dec);
            net = arrondi(s.prixNet, dec);
            break;
        }
        table.Append();
        const auto ecrire = [&](const char* nom, double valeur) {
            table.FieldByName(QString::fromLatin1(nom)).SetAsFloat(valeur);
        };
        ecrire("ART_QTE", qte);
        ecrire("ART_PRIX_ACHAT", achat);
        ecrire("ART_PRIX_BRUT", brut);
        ecrire("MARGE_BRUT", arrondi(s.margeBrute, 2));
        const CotisationsTarif c =
            CotisationsDuNet(brut, mode == ModeCalculMarge::Quantite ? v * ecoPart : ecoPart, net, s);
        ecrire("MNT_CHARGES_SOC", c.cotis);
        ecrire("MNT_CONT_FORM", c.contForm);
        ecrire("MNT_FRAIS_CHAMBRE", c.chambre);
        ecrire("ART_PRIX_VENTE", net);
        ecrire("MARGE_NETTE", arrondi(s.margeNette, 2));
        ecrire("MARGE_NET_EUROS", arrondi(s.margeNetteEuros, 2));
        table.Post();
        v += pas;
    } while (!(a < v));
    table.First();
}
