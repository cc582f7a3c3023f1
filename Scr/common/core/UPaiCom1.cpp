#include "common/core/UPaiCom1.h"

#include <QRegularExpression>

#include "common/core/MessageDlg.h"
#include "platform/core/Rounding.h"
#include "platform/data/Dataset.h"

#include <cfenv>
#include <cmath>

qint64 CorrectionRound(double x) {
    return core::roundToInteger(x);
}

double arrondi(double e, int p) {
    try {
        return core::roundHalfAway(e, p);
    } catch (const core::ECoreError&) {
        MessageDlgErreur(QStringLiteral("Opération impossible, nombre trop grand"));
        return e;
    }
}

double ArrondiEntierPair(double valeur) {
    const int ancien = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(valeur);
    std::fesetround(ancien);
    return r;
}

QString LibelleMois(int mois) {
    static const char* const noms[12] = {"Janvier",   "Février", "Mars",     "Avril",
                                         "Mai",       "Juin",    "Juillet",  "Aout",
                                         "Septembre", "Octobre", "Novembre", "Décembre"};
    if (mois < 1 || mois > 12)
        return {};
    return QString::fromUtf8(noms[mois - 1]);
}

QString LibelleMoisDate(const QDate& d) {
    return LibelleMois(d.month());
}

QString StrFill(const QString& texte, int longueur) {
    QString t = texte.trimmed();
    if (t.size() < longueur)
        t.prepend(QString(longueur - t.size(), QLatin1Char('0')));
    return t;
}

QString StrFillEntier(qint64 valeur, int longueur) {
    return StrFill(QString::number(valeur), longueur);
}

bool EmailValide(const QString& t) {
    // One "@" after a name, a domain of names joined by dots (at least two, none empty, the last
    // of two characters at least), and no blank: "a@b.fr" is an address, "a@b", "a@.fr" and
    // "a@b.f" are not.
    static const QRegularExpression adresse(
        QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)*\\.[^@\\s.]{2,}$"));
    return adresse.match(t).hasMatch();
}

QString SupprimerEspaces(const QString& texte) {
    QString t = texte;
    t.remove(QLatin1Char(' '));
    return t;
}

QString RemplacerVirgules(const QString& texte) {
    QString t = texte;
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    return t;
}

QString ConvIntHH(qint64 s) {
    const qint64 h = s / 3600;
    const qint64 n = (s % 3600) / 60;
    if (h < 0)
        return {};
    if (h == 0)
        return QString::number(n) + QStringLiteral(" min");
    if (n == 0)
        return h == 1 ? QStringLiteral("1 h") : QString::number(h) + QStringLiteral(" heures");
    return QString::number(h) + QStringLiteral(" h et ") + QString::number(n) + QStringLiteral(" min");
}

namespace {
// Puts the trimmed text back into the field when the dataset is being edited.
void champRemettreTexte(TField& champ, const QString& texte) {
    const TDataSetState etat = champ.DataSet().State();
    if (etat == TDataSetState::dsEdit || etat == TDataSetState::dsInsert)
        champ.SetText(texte);
}
} // namespace

QString MessageChampObligatoire(const TField& champ) {
    return QStringLiteral("Le champ \"%1\" est obligatoire")
        .arg(QStringLiteral("<B>") + champ.DisplayLabel() + QStringLiteral("</B>"));
}

bool SaisieLongueurMax(const TField& champ, const QString& saisie) {
    const int taille = champ.Size();
    // Positions count characters, as the field's size does: an emoji is one.
    const QString texte = CutToWidth(saisie, taille);
    return taille > 0 && TextWidth(texte) == taille && texte.back() != QLatin1Char(' ');
}

bool ChampAlphaNonRenseigne(TField& champ) {
    const QString texte = champ.Text().trimmed();
    if (!texte.isEmpty())
        return false;
    champRemettreTexte(champ, texte);
    return true;
}

bool ChampNumNonRenseigne(TField& champ) {
    const QString texte = champ.Text().trimmed();
    if (!texte.isEmpty() && champ.AsFloat() != 0)
        return false;
    champRemettreTexte(champ, texte);
    return true;
}

bool ErreurChampAlphaNonRenseigne(TField& champ) {
    if (!ChampAlphaNonRenseigne(champ))
        return false;
    MessageDlgErreur(MessageChampObligatoire(champ));
    return true;
}

bool ErreurChampNumNonRenseigne(TField& champ) {
    if (!ChampNumNonRenseigne(champ))
        return false;
    MessageDlgErreur(MessageChampObligatoire(champ));
    return true;
}
