#include "common/core/UCommun.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UStdDate.h"
#include "platform/core/CoreError.h"
#include "platform/data/Dataset.h"
#include "platform/os/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
bool toutChiffres(const QString& t) {
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Luhn sum over the digits of t; doubledOdd doubles the digits at odd positions (from 1).
int sommeLuhn(const QString& t, bool doubledOdd) {
    int somme = 0;
    for (int i = 0; i < t.size(); ++i) {
        int d = t.at(i).digitValue();
        const bool impair = (i + 1) % 2 == 1;
        if (impair == doubledOdd) {
            d *= 2;
            if (d >= 9)
                d -= 9;
        }
        somme += d;
    }
    return somme;
}
} // namespace

bool SIRENValide(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return true;
    if (t.size() != 9 || !toutChiffres(t))
        return false;
    return sommeLuhn(t, false) % 10 == 0;
}

bool SIRETValide(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return true;
    if (texte.size() <= 13 || texte == QLatin1String("00000000000000"))
        return false;
    const QString quatorze = texte.left(14);
    if (!toutChiffres(quatorze))
        return false;
    return sommeLuhn(quatorze, true) % 10 == 0;
}

bool NumTVAIntraValide(const QString& texte) {
    if (texte.trimmed().isEmpty())
        return true;
    if (texte.size() <= 12 || texte == QLatin1String("00000000000000"))
        return false;
    const QString siren = texte.mid(4, 9);
    if (siren.isEmpty() || !toutChiffres(siren))
        return false;
    const qint64 n = siren.toLongLong();
    const int cle = int((12 + 3 * (n % 97)) % 97);
    return texte.mid(2, 2) == QStringLiteral("%1").arg(cle, 2, 10, QLatin1Char('0'));
}

QDate CalculDateEcheance(const QString& finMois, int nbJours, int terme, const QDate& d) {
    switch (terme) {
    case 0:
        return d;
    case 1:
        return AdditionJoursDate(30, d);
    case 2:
        return AdditionJoursDate(60, d);
    case 3:
        return AdditionJoursDate(90, d);
    default:
        if (finMois == QLatin1String("T"))
            return AdditionJoursDate(nbJours,
                                     QDate(d.year(), d.month(), NbrJoursDansMois(d.month(), d.year())));
        return AdditionJoursDate(nbJours, d);
    }
}

bool PeriodesChevauchent(const QDate& s1, const QDate& e1, const QDate& s2, const QDate& e2) {
    const bool dedans = s2 <= s1 && s2 <= e1 && e1 <= e2 && s1 <= e2;
    const bool debutDedans = s1 >= s2 && s2 <= e1 && e1 >= e2 && s1 <= e2;
    const bool couvre = s1 <= s2 && s2 <= e1 && e1 >= e2 && s1 <= e2;
    const bool finDedans = s1 <= s2 && s2 <= e1 && e1 <= e2;
    return dedans || debutDedans || couvre || finDedans;
}

TColor CouleurTexteSurFond(TColor fond) {
    // Black on a light colour, white on a dark one, by the colour's perceived lightness: the
    // program's own light document colours (blue $FFE8D0, green $D6F0D6, grey $E4E3E2) take black.
    const int r = int(fond & 0xFF);
    const int g = int((fond >> 8) & 0xFF);
    const int b = int((fond >> 16) & 0xFF);
    if (299 * r + 587 * g + 114 * b >= 150 * 1000)
        return 0x000000; // window text
    return 0xFFFFFF;
}

namespace {

double luminanceRelative(TColor c) {
    auto canal = [](unsigned v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c & 0xFF) + 0.7152 * canal((c >> 8) & 0xFF) + 0.0722 * canal((c >> 16) & 0xFF);
}

} // namespace

double RapportContraste(TColor a, TColor b) {
    const double la = luminanceRelative(a), lb = luminanceRelative(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor CouleurTitreSurFond(TColor couleur, TColor fond) {
    return RapportContraste(couleur, fond) >= 3.0 ? couleur : CouleurTexteSurFond(fond);
}

QString FormatageAdresseChaine(const QString& adr1, const QString& adr2, const QString& lieuDit,
                               const QString& bp, const QString& cp, const QString& ville) {
    QString s = adr1.trimmed() + QLatin1Char('.') + adr2.trimmed() + QLatin1Char('.') + lieuDit.trimmed() +
                QLatin1Char('.') + bp.trimmed() + QStringLiteral(".- ") + cp.trimmed() + QLatin1Char(' ') +
                ville.trimmed();
    for (const char* motif : {"....", "...", "..", "."})
        s.replace(QLatin1String(motif), QStringLiteral(" "));
    return s;
}

int min2Entiers(int a, int b) {
    return a < b ? a : b;
}

int RemplacerPremiere(QString& texte, const QString& cherche, const QString& remplacement) {
    const qsizetype pos = texte.indexOf(cherche, 0, Qt::CaseSensitive);
    if (pos < 0 || cherche.isEmpty())
        return 0;
    texte.replace(pos, cherche.size(), remplacement);
    return int(pos) + 1;
}

void Refreshe(TDataSet& q, const QStringList& champsCles) {
    QVariantList valeurs;
    for (const QString& c : champsCles)
        valeurs << q.FieldByName(c).Value();
    q.DisableControls();
    try {
        q.Close();
        q.Open();
        if (!champsCles.isEmpty())
            q.Locate(champsCles.join(QLatin1Char(';')),
                     champsCles.size() == 1 ? valeurs.first() : QVariant(valeurs));
    } catch (...) {
        q.EnableControls();
        throw;
    }
    q.EnableControls();
}

int NbLignesEnteteFact() {
    // Read again each time: the settings window may have changed the header lines since; the
    // query stays open for the layouts that print those lines.
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrPrefixe2"));
    q.Close();
    q.Open();
    int n = 0;
    if (!q.IsEmpty())
        for (const char* c : {"ENTETE_FACT_LIG1", "ENTETE_FACT_LIG2", "ENTETE_FACT_LIG3"})
            if (!q.FieldByName(QString::fromLatin1(c)).AsString().isEmpty())
                ++n;
    return n;
}

QString NomFichierSur(const QString& nom) {
    static const QString interdits = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(nom.size());
    for (QChar c : nom) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format || interdits.contains(c))
            out += u'_';
        else
            out += c;
    }
    // ".." in any run of dots, and a leading dot (a hidden file)
    static const QRegularExpression points(QStringLiteral("\\.{2,}"));
    out.replace(points, QStringLiteral("_"));
    if (out.startsWith(u'.'))
        out[0] = u'_';
    return out;
}

QString CheminLogoEntite(const QString& raisonSociale) {
    const QString logo = WorkFolder::file(QStringLiteral("logo.jpg"));
    if (raisonSociale.isEmpty())
        return logo;
    const QDir dossier = QFileInfo(logo).absoluteDir();
    const QString nom = QStringLiteral("logo_") + NomFichierSur(raisonSociale) + QStringLiteral(".jpg");
    const QString chemin = QDir::cleanPath(dossier.absoluteFilePath(nom));
    // NomFichierSur leaves no separator: the file is the folder's own child, or nothing.
    if (QFileInfo(chemin).absolutePath() != QDir::cleanPath(dossier.absolutePath()))
        return {};
    return chemin;
}

QString NomFichierUnique(const QString& dossier, const QString& nom, bool ecraser) {
    const QDir dir(dossier);
    // A symbolic link takes its name, even one that leads nowhere.
    auto pris = [](const QString& p) {
        const QFileInfo f(p);
        return f.exists() || f.isSymLink();
    };
    const QString chemin = dir.absoluteFilePath(nom);
    if (ecraser || !pris(chemin))
        return chemin;
    const int point = int(nom.lastIndexOf(u'.'));
    const QString base = point > 0 ? nom.left(point) : nom;
    const QString ext = point > 0 ? nom.mid(point) : QString();
    for (int n = 1; n < 100000; ++n) {
        const QString essai = dir.absoluteFilePath(QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(ext));
        if (!pris(essai))
            return essai;
    }
    throw core::ECoreError(QStringLiteral("Impossible de trouver un nom libre pour le fichier %1").arg(nom));
}

bool ErreurZoneNonRenseignee(TField& champ) {
    const QString texte = champ.AsString().trimmed();
    if (!texte.isEmpty())
        return false;
    MessageDlgErreur(QStringLiteral("La zone \"") + champ.DisplayLabel() +
                     QStringLiteral("\" n'a pas été renseignée"));
    champ.SetAsString(texte);
    return true;
}

namespace {
QString ucRemplir(const QString& valeur, int longueur, const QString& car, bool devant) {
    QString t = valeur.trimmed();
    if (car.isEmpty())
        return t;
    while (t.length() < longueur)
        t = devant ? car + t : t + car;
    return t;
}
} // namespace

QString StrFillCar(const QString& valeur, int longueur, const QString& car) {
    return ucRemplir(valeur, longueur, car, true);
}

QString StrFillCarDroite(const QString& valeur, int longueur, const QString& car) {
    return ucRemplir(valeur, longueur, car, false);
}

QString SupprimerCotesChaine(const QString& chaine) {
    return QString(chaine).remove(QLatin1Char('"'));
}
