#include "contributions/core/ChiffresAnnuels.h"

#include "platform/data/DbTypes.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

const char* const kFichier = ":/db/chiffres/chiffres_annuels.json";

[[noreturn]] void chiffresErreur(const QString& quoi) {
    throw EDatabaseError(QStringLiteral("Fichier des chiffres annuels : ") + quoi);
}

std::pair<int, int> chiffresPlage(const QString& cle) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})?(?:(-)(\\d{4})?)?$"));
    const auto m = re.match(cle);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty()))
        chiffresErreur(QStringLiteral("année « %1 » illisible").arg(cle));
    const int debut = m.captured(1).isEmpty() ? std::numeric_limits<int>::min() : m.captured(1).toInt();
    int fin = debut;
    if (!m.captured(2).isEmpty())
        fin = m.captured(3).isEmpty() ? std::numeric_limits<int>::max() : m.captured(3).toInt();
    return {debut, fin};
}

template <class T, class Lire> TableAnnuelle<T> chiffresTable(const QJsonObject& o, Lire lire) {
    TableAnnuelle<T> t;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const auto [debut, fin] = chiffresPlage(it.key());
        t.plages.push_back({debut, fin, lire(it.value())});
    }
    return t;
}

template <size_t N> std::array<double, N> chiffresNombres(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    if (a.size() != qsizetype(N))
        chiffresErreur(QStringLiteral("%1 nombres attendus").arg(N));
    std::array<double, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = a[qsizetype(i)].toDouble();
    return out;
}

ChiffreProfil chiffresProfil(const QJsonValue& v) {
    if (v.isString())
        return {v.toString(), 0};
    if (!v.isDouble())
        chiffresErreur(QStringLiteral("taux de profil illisible"));
    return {QString(), v.toDouble()};
}

struct Chiffres {
    int premiere = 0;
    int derniere = 0;
    TableAnnuelle<std::array<double, 2>> plafonds;
    QHash<QString, TableAnnuelle<double>> series;
    QHash<QString, double> impots;
    std::vector<ProfilTaux> profils;
    TableAnnuelle<std::array<double, 4>> seuilsTva;
    TableAnnuelle<std::array<double, 4>> seuilsTvaMgr;
    QHash<QString, double> abattements;
    QHash<int, QJsonObject> retraite;
    TauxFormation formation;
    QHash<QString, std::vector<std::pair<QDate, double>>> changements;
    QDate debutAcre2020;
};

Chiffres chiffresLire() {
    QFile f(QString::fromLatin1(kFichier));
    if (!f.open(QIODevice::ReadOnly))
        chiffresErreur(QStringLiteral("introuvable"));
    QJsonParseError erreur;
    const QJsonObject d = QJsonDocument::fromJson(f.readAll(), &erreur).object();
    if (erreur.error != QJsonParseError::NoError)
        chiffresErreur(erreur.errorString());
    Chiffres c;
    const QJsonArray annees = d.value(QStringLiteral("annees")).toArray();
    c.premiere = annees.at(0).toInt();
    c.derniere = annees.at(1).toInt();
    const auto nombre = [](const QJsonValue& v) { return v.toDouble(); };
    c.plafonds = chiffresTable<std::array<double, 2>>(d.value(QStringLiteral("plafonds")).toObject(),
                                                      chiffresNombres<2>);
    const QJsonObject series = d.value(QStringLiteral("series")).toObject();
    for (auto it = series.begin(); it != series.end(); ++it)
        c.series.insert(it.key(), chiffresTable<double>(it.value().toObject(), nombre));
    const QJsonObject impots = d.value(QStringLiteral("impots")).toObject();
    for (auto it = impots.begin(); it != impots.end(); ++it)
        c.impots.insert(it.key(), it.value().toDouble());
    for (const QJsonValue& v : d.value(QStringLiteral("profils")).toArray()) {
        const QJsonObject o = v.toObject();
        ProfilTaux p;
        p.groupe = o.value(QStringLiteral("groupe")).toInt();
        for (const QJsonValue& code : o.value(QStringLiteral("codes")).toArray())
            p.codes.append(code.toInt());
        p.outreMer = o.value(QStringLiteral("outre_mer")).toBool();
        p.biensCotis = chiffresProfil(o.value(QStringLiteral("BIENS_COTIS")));
        p.biensImpots = chiffresProfil(o.value(QStringLiteral("BIENS_IMPOTS")));
        p.servCotis = chiffresProfil(o.value(QStringLiteral("SERV_COTIS")));
        p.servImpots = chiffresProfil(o.value(QStringLiteral("SERV_IMPOTS")));
        if (o.contains(QStringLiteral("BIENS_COTIS_CIPAV")))
            p.biensCotisCipav = chiffresProfil(o.value(QStringLiteral("BIENS_COTIS_CIPAV")));
        p.nbExo = o.value(QStringLiteral("NB_EXO")).toInt();
        p.nbTrimPremPer = o.value(QStringLiteral("NB_TRIM_PREM_PER")).toInt();
        const QJsonObject periodes = o.value(QStringLiteral("periodes")).toObject();
        for (auto it = periodes.begin(); it != periodes.end(); ++it)
            p.periodes.emplace_back(it.key(), chiffresProfil(it.value()));
        p.tauxDom = chiffresTable<std::array<double, 6>>(o.value(QStringLiteral("taux_dom")).toObject(),
                                                         chiffresNombres<6>);
        c.profils.push_back(std::move(p));
    }
    c.seuilsTva = chiffresTable<std::array<double, 4>>(d.value(QStringLiteral("seuils_tva")).toObject(),
                                                       chiffresNombres<4>);
    c.seuilsTvaMgr = chiffresTable<std::array<double, 4>>(
        d.value(QStringLiteral("seuils_tva_mgr")).toObject(), chiffresNombres<4>);
    const QJsonObject abattements = d.value(QStringLiteral("retraite_abattements")).toObject();
    for (auto it = abattements.begin(); it != abattements.end(); ++it)
        c.abattements.insert(it.key(), it.value().toDouble());
    const QJsonObject retraite = d.value(QStringLiteral("retraite")).toObject();
    for (auto it = retraite.begin(); it != retraite.end(); ++it)
        c.retraite.insert(it.key().toInt(), it.value().toObject());
    const QJsonObject f2 = d.value(QStringLiteral("formation")).toObject();
    c.formation.premiereAnnee = f2.value(QStringLiteral("premiere_annee")).toInt();
    c.formation.artisan = f2.value(QStringLiteral("artisan")).toDouble();
    c.formation.artisanAlsace =
        chiffresTable<double>(f2.value(QStringLiteral("artisan_alsace")).toObject(), nombre);
    c.formation.commercant = f2.value(QStringLiteral("commercant")).toDouble();
    c.formation.liberal = f2.value(QStringLiteral("liberal")).toDouble();
    c.formation.liberalReduit = f2.value(QStringLiteral("liberal_reduit")).toDouble();
    const QJsonObject changements = d.value(QStringLiteral("changements")).toObject();
    for (auto it = changements.begin(); it != changements.end(); ++it) {
        auto& liste = c.changements[it.key()];
        const QJsonObject dates = it.value().toObject();
        for (auto jt = dates.begin(); jt != dates.end(); ++jt) {
            const QDate effet = QDate::fromString(jt.key(), Qt::ISODate);
            if (!effet.isValid())
                chiffresErreur(QStringLiteral("date « %1 » illisible").arg(jt.key()));
            liste.emplace_back(effet, jt.value().toDouble());
        }
        std::sort(liste.begin(), liste.end());
    }
    const QString debut = d.value(QStringLiteral("acre"))
                              .toObject()
                              .value(QStringLiteral("depuis_2020"))
                              .toObject()
                              .value(QStringLiteral("debut"))
                              .toString();
    c.debutAcre2020 = QDate::fromString(debut, Qt::ISODate);
    if (!c.debutAcre2020.isValid())
        chiffresErreur(QStringLiteral("date « %1 » illisible").arg(debut));
    return c;
}

const Chiffres& chiffres() {
    static const Chiffres c = chiffresLire();
    return c;
}

} // namespace

int PremiereAnneeChiffres() {
    return chiffres().premiere;
}

int DerniereAnneeChiffres() {
    return chiffres().derniere;
}

std::optional<PlafondsCA> PlafondsCADefaut(int annee) {
    const auto p = chiffres().plafonds.valeur(annee);
    if (!p)
        return std::nullopt;
    return PlafondsCA{(*p)[0], (*p)[1]};
}

std::optional<SeuilsTvaAnnee> SeuilsTvaDefautAnnee(int annee, bool entMgr) {
    std::optional<std::array<double, 4>> s;
    if (entMgr)
        s = chiffres().seuilsTvaMgr.valeur(annee);
    if (!s)
        s = chiffres().seuilsTva.valeur(annee);
    if (!s)
        return std::nullopt;
    return SeuilsTvaAnnee{(*s)[0], (*s)[1], (*s)[2], (*s)[3]};
}

std::optional<BasesRetraite> BasesRetraiteDefaut(int annee) {
    const auto it = chiffres().retraite.constFind(annee);
    if (it == chiffres().retraite.constEnd())
        return std::nullopt;
    BasesRetraite b;
    b.bases = chiffresNombres<4>(it->value(QStringLiteral("bases")));
    b.smicHoraireBrut = it->value(QStringLiteral("smic")).toDouble();
    b.coefficient = it->value(QStringLiteral("coefficient")).toInt();
    return b;
}

std::optional<MontantsRetraite> MontantsRetraiteDefaut(int annee, const QString& lettre) {
    const auto it = chiffres().retraite.constFind(annee);
    if (it == chiffres().retraite.constEnd() || !it->contains(lettre) ||
        !chiffres().abattements.contains(lettre))
        return std::nullopt;
    return MontantsRetraite{chiffres().abattements.value(lettre), chiffresNombres<4>(it->value(lettre))};
}

std::optional<double> ValeurChiffre(const ChiffreProfil& chiffre, int annee) {
    if (chiffre.nom.isEmpty())
        return chiffre.constante;
    if (const auto s = chiffres().series.constFind(chiffre.nom); s != chiffres().series.constEnd())
        return s->valeur(annee);
    if (const auto i = chiffres().impots.constFind(chiffre.nom); i != chiffres().impots.constEnd())
        return *i;
    chiffresErreur(QStringLiteral("chiffre « %1 » inconnu").arg(chiffre.nom));
}

const ProfilTaux* ProfilTauxDe(int activite) {
    for (const ProfilTaux& p : chiffres().profils)
        if (p.codes.contains(activite))
            return &p;
    return nullptr;
}

const TauxFormation& ChiffresFormation() {
    return chiffres().formation;
}

std::vector<std::pair<QDate, double>> ChangementsSerie(const QString& serie, int annee) {
    std::vector<std::pair<QDate, double>> out;
    for (const auto& c : chiffres().changements.value(serie))
        if (c.first.year() == annee)
            out.push_back(c);
    return out;
}

QDate DebutAcre2020() {
    return chiffres().debutAcre2020;
}
